#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zanvo {

// The installer's command language: bracketed commands such as [SetPath,%sysdir%][DeleteFiles,1,old.dll] that
// delete files, change their attributes, edit the registry, ask questions and start programs. Its state lasts for
// the process, so one run can prepare the next.
class CTaskInterpreter {
public:
    // Which kinds of box are shown; those of the Message command always are.
    enum BoxKind : uint32_t {
        kErrorBox = 0x01,
        kWarningBox = 0x02,
        kQuestionBox = 0x04,
        kInfoBox = 0x08,
        kPlainBox = 0x10
    };

    // Result bits, combined over a run.
    enum ResultBit : uint32_t {
        kUnknownCommand = 0x2,
        kSetPathArguments = 0x4,
        kPopPathArgument = 0x8,
        kCmdsFromFileArguments = 0x10,
        kCmdsFromFileOpen = 0x20,
        kDeleteFilesArguments = 0x40,
        kDeleteFilesList = 0x80,
        kMessageArguments = 0x100,
        kDeleteRegArguments = 0x200,
        kDeleteRegFailed = 0x400,
        kChmodArgumentsOrDeleteRegRoot = 0x800,
        kChmodList = 0x1000,
        kRegStringArguments = 0x2000,
        kRegStringRoot = 0x4000,
        kRegStringValue = 0x8000,
        kRegStringNotFound = 0x10000,
        kGotoArguments = 0x20000,
        kSystemArguments = 0x40000,
        kSystemStart = 0x80000,
        kSystemFolder = 0x100000,
    };

    static constexpr int kPathStackCapacity = 100;

    // One call of the host: the mask, then a run of `commands` from the working folder.
    uint32_t Entry(uint32_t messageMask, const QString& commands);

    uint32_t RunList(const QString& text);
    QString CurrentPath() const { return m_pathStack.isEmpty() ? QString() : m_pathStack.back(); }

    // Cuts at each separator (at most 1000 pieces), dropping blanks at the start of each piece and before each
    // separator.
    static QStringList Split(const QString& text, QChar separator);
    // `name` below `base`; either slash separates, and "/" is written.
    static QString Join(const QString& base, const QString& name);

    // The settings section of a registry key, or empty for a root that is not one of the five.
    static QString RegistrySection(const QString& root, const QString& key);

private:
    uint32_t ProcessCmd(const QString& text);
    uint32_t SetPath(const QStringList& fields);
    uint32_t PopPath(const QStringList& fields);
    uint32_t CmdsFromFile(const QStringList& fields);
    uint32_t DeleteFiles(const QStringList& fields);
    uint32_t Chmod(const QStringList& fields);
    uint32_t RegString(const QStringList& fields);
    uint32_t DeleteReg(const QStringList& fields);
    uint32_t MessageCommand(const QStringList& fields);
    uint32_t System(const QStringList& fields);
    uint32_t Goto(const QStringList& fields);

    // The names of a list file, without blank lines; false when it cannot be opened.
    bool ReadList(const QString& path, QStringList& names) const;
    // The names that DeleteFiles and Chmod work on: in mode 1 the fields from `first` on, in mode 0 the lines of the
    // list file that field `first` names. For a bad mode or a list that cannot be read, the command's result after
    // its box.
    std::optional<uint32_t> NamesOf(const QStringList& fields, int first, QStringView command, uint32_t listFailure,
                                    QStringList& names) const;
    void ShowBox(BoxKind kind, const QString& text, const QString& caption) const;
    void Push(const QString& path);

    uint32_t m_messageMask = 0;
    QStringList m_pathStack;
    int m_skipCounter = 0;
    QSet<QString> m_runningFiles; // command files being run, so that none runs itself
};

} // namespace zanvo
