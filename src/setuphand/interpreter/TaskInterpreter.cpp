#include "setuphand/interpreter/TaskInterpreter.h"

#include "platform/Prompts.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zanvo {
namespace {

constexpr int kMaxPieces = 1000;
constexpr int kMaxLine = 1999;
constexpr int kMaxArguments = 98;
// The error numbers that the registry messages report.
constexpr int kNotFound = 2;
constexpr int kAccessDenied = 5;
// The value type that the messages report for bytes.
constexpr int kBinaryValue = 3;

// What %sysdir% and %windir% stand for.
constexpr Option<QString> kSystemFolderSetting{u"Setuphand", u"SystemFolder", u"/usr/lib"};
constexpr Option<QString> kWindowsFolderSetting{u"Setuphand", u"WindowsFolder", u"/usr"};

constexpr struct {
    QStringView abbreviation;
} kRoots[] = {{u"HKCR"}, {u"HKCU"}, {u"HKLM"}, {u"HKU"}, {u"HKCC"}};

int Number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QStringList CTaskInterpreter::Split(const QString& text, QChar separator)
{
    QStringList pieces;
    QString piece;
    const auto finish = [&](bool atSeparator) {
        if (atSeparator) {
            while (!piece.isEmpty() && IsBlank(piece.back()))
                piece.chop(1);
        }
        pieces.append(piece);
        piece.clear();
    };
    for (const QChar c : text) {
        if (c == separator && pieces.size() < kMaxPieces - 1) {
            finish(true);
        } else if (!(piece.isEmpty() && IsBlank(c))) {
            piece += c;
        }
    }
    finish(false);
    return pieces;
}

QString CTaskInterpreter::Join(const QString& base, const QString& name)
{
    QString path = base;
    if (!path.isEmpty() && !path.endsWith(u'\\') && !path.endsWith(u'/'))
        path += u'/';
    path += name.startsWith(u'\\') || name.startsWith(u'/') ? name.mid(1) : name;
    return path.replace(u'\\', u'/');
}

QString CTaskInterpreter::RegistrySection(const QString& root, const QString& key)
{
    for (const auto& known : kRoots) {
        if (root == known.abbreviation)
            return key.isEmpty() ? root : root + u'\\' + key;
    }
    return {};
}

uint32_t CTaskInterpreter::Entry(uint32_t messageMask, const QString& commands)
{
    m_messageMask = messageMask;
    // An Exit ends its own run only; a pending Goto count carries over.
    if (m_skipCounter < 0)
        m_skipCounter = 0;
    Push(u"./"_qs);
    return RunList(commands);
}

void CTaskInterpreter::Push(const QString& path)
{
    if (m_pathStack.size() < kPathStackCapacity)
        m_pathStack.append(path);
}

void CTaskInterpreter::ShowBox(BoxKind kind, const QString& text, const QString& caption) const
{
    if (!(m_messageMask & kind))
        return;
    const MessageIcon icon = kind == kErrorBox      ? MessageIcon::Error
                             : kind == kWarningBox  ? MessageIcon::Warning
                             : kind == kQuestionBox ? MessageIcon::Question
                             : kind == kInfoBox     ? MessageIcon::Information
                                                    : MessageIcon::None;
    ShowMessageBox({.text = text, .icon = icon, .caption = caption});
}

uint32_t CTaskInterpreter::RunList(const QString& text)
{
    uint32_t result = 0;
    for (const QString& piece : Split(text, u']')) {
        if (m_skipCounter < 0)
            break;
        const auto open = piece.indexOf(u'[');
        if (open < 0)
            break;
        if (m_skipCounter > 0) {
            --m_skipCounter;
            continue;
        }
        result |= ProcessCmd(piece.mid(open + 1));
    }
    return result;
}

uint32_t CTaskInterpreter::ProcessCmd(const QString& text)
{
    const QStringList fields = Split(text, u',');
    const QString& name = fields.front();
    ShowBox(kInfoBox, name, u"ProcessCmd"_qs);
    using Handler = uint32_t (CTaskInterpreter::*)(const QStringList&);
    static constexpr struct {
        QStringView name;
        Handler handler;
    } kCommands[] = {
        {u"SetPath", &CTaskInterpreter::SetPath},
        {u"PopPath", &CTaskInterpreter::PopPath},
        {u"CmdsFromFile", &CTaskInterpreter::CmdsFromFile},
        {u"DeleteFiles", &CTaskInterpreter::DeleteFiles},
        {u"Chmod", &CTaskInterpreter::Chmod},
        {u"RegString", &CTaskInterpreter::RegString},
        {u"DeleteReg", &CTaskInterpreter::DeleteReg},
        {u"Message", &CTaskInterpreter::MessageCommand},
        {u"System", &CTaskInterpreter::System},
        {u"Goto", &CTaskInterpreter::Goto},
    };
    for (const auto& command : kCommands) {
        if (name.compare(command.name, Qt::CaseInsensitive) == 0)
            return (this->*command.handler)(fields);
    }
    if (name.compare(u"Exit", Qt::CaseInsensitive) == 0) {
        m_skipCounter = -1;
        return 0;
    }
    return kUnknownCommand;
}

uint32_t CTaskInterpreter::SetPath(const QStringList& fields)
{
    if (fields.size() != 2) {
        ShowBox(kErrorBox, u"Incorrect Parameters"_qs, u"SetPath"_qs);
        return kSetPathArguments;
    }
    const QString& path = fields[1];
    ShowBox(kInfoBox, path, u"SetPath"_qs);
    QString result;
    if (path.compare(u"%sysdir%", Qt::CaseInsensitive) == 0 || path.compare(u"%windir%", Qt::CaseInsensitive) == 0) {
        result = path.compare(u"%sysdir%", Qt::CaseInsensitive) == 0 ? kSystemFolderSetting.Get()
                                                                     : kWindowsFolderSetting.Get();
        if (result.isEmpty())
            return kSystemFolder;
    } else if (path.startsWith(u'\\') || path.startsWith(u'/') || path.contains(u':')) {
        result = path;
    } else {
        result = Join(CurrentPath(), path);
    }
    Push(result);
    return 0;
}

uint32_t CTaskInterpreter::PopPath(const QStringList& fields)
{
    if (fields.size() != 1) {
        ShowBox(kErrorBox, u"Incorrect Parameters"_qs, u"PopPath"_qs);
        return kPopPathArgument;
    }
    if (!m_pathStack.isEmpty())
        m_pathStack.removeLast();
    ShowBox(kInfoBox, u"Done"_qs, u"PopPath"_qs);
    return 0;
}

uint32_t CTaskInterpreter::CmdsFromFile(const QStringList& fields)
{
    if (fields.size() != 2) {
        ShowBox(kErrorBox, u"Incorrect Parameters"_qs, u"CmdsFromFile"_qs);
        return kCmdsFromFileArguments;
    }
    const QString path = Join(CurrentPath(), fields[1]);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QFile file(path);
    // A file that is already running, directly or through others, is not run again inside itself.
    if (m_runningFiles.contains(canonical) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowBox(kErrorBox, path, u"CmdsFromFile:Can't open file"_qs);
        return kCmdsFromFileOpen;
    }
    m_runningFiles.insert(canonical);
    uint32_t result = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine(kMaxLine + 1);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        result |= RunList(QString::fromLocal8Bit(line));
    }
    m_runningFiles.remove(canonical);
    return result;
}

bool CTaskInterpreter::ReadList(const QString& path, QStringList& names) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromLocal8Bit(file.readLine()).remove(u'\n').remove(u'\r');
        // A blank line would name the current folder itself.
        if (!line.trimmed().isEmpty())
            names.append(line);
    }
    return true;
}

std::optional<uint32_t> CTaskInterpreter::NamesOf(const QStringList& fields, int first, QStringView command,
                                                  uint32_t listFailure, QStringList& names) const
{
    const int mode = Number(fields[1]);
    if (mode == 1) {
        names = fields.mid(first);
        return std::nullopt;
    }
    if (mode != 0) {
        ShowBox(kErrorBox, fields[1], command.toString() + u":Bad Mode"_qs);
        return 0;
    }
    const QString list = Join(CurrentPath(), fields[first]);
    if (!ReadList(list, names)) {
        ShowBox(kErrorBox, list, command.toString() + u":Can't open file"_qs);
        return listFailure;
    }
    return std::nullopt;
}

uint32_t CTaskInterpreter::DeleteFiles(const QStringList& fields)
{
    if (fields.size() < 3) {
        ShowBox(kErrorBox, u"Incorrect parameters"_qs, u"DeleteFiles"_qs);
        return kDeleteFilesArguments;
    }
    QStringList names;
    if (const auto failed = NamesOf(fields, 2, u"DeleteFiles", kDeleteFilesList, names))
        return *failed;
    for (const QString& name : names) {
        if (name.trimmed().isEmpty())
            continue;
        const QString path = Join(CurrentPath(), name);
        ShowBox(kInfoBox, path, u"DeleteFiles:Del"_qs);
        QFile::remove(path);
        QDir().rmdir(path);
    }
    return 0;
}

uint32_t CTaskInterpreter::Chmod(const QStringList& fields)
{
    if (fields.size() < 4) {
        ShowBox(kErrorBox, u"Incorrect parameters"_qs, u"Chmod"_qs);
        return kChmodArgumentsOrDeleteRegRoot;
    }
    const bool writable = (Number(fields[2]) & 2) != 0;
    QStringList names;
    if (const auto failed = NamesOf(fields, 3, u"Chmod", kChmodList, names))
        return *failed;
    for (const QString& name : names) {
        if (name.trimmed().isEmpty())
            continue;
        const QString path = Join(CurrentPath(), name);
        constexpr auto kWrite = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        QFile file(path);
        auto permissions = file.permissions();
        if (writable)
            permissions |= QFile::WriteOwner | QFile::WriteUser;
        else
            permissions &= ~kWrite;
        file.setPermissions(permissions);
        ShowBox(kInfoBox, path, u"Chmod:Changed"_qs);
    }
    return 0;
}

uint32_t CTaskInterpreter::RegString(const QStringList& fields)
{
    if (fields.size() != 5) {
        ShowBox(kErrorBox, u"Incorrect parameters"_qs, u"RegString"_qs);
        return kRegStringArguments;
    }
    const QString& root = fields[2];
    if (RegistrySection(root, {}).isEmpty()) {
        ShowBox(kErrorBox, u"hkey abbreviation [%1] not recognised"_qs.arg(root), u"RegString"_qs);
        return kRegStringRoot;
    }
    const QString& item = fields[3];
    const auto slash = item.lastIndexOf(u'\\');
    if (slash < 0) {
        ShowBox(kErrorBox, u"Could not find reg item in [%1]"_qs.arg(item), u"RegString"_qs);
        return kRegStringValue;
    }
    const QString section = RegistrySection(root, item.left(slash));
    const QString valueName = item.mid(slash + 1);
    if (ListProfileEntries(section).isEmpty() && ListProfileSubsections(section).isEmpty()) {
        ShowBox(kErrorBox, u"Key Open Fail, error=%1"_qs.arg(kNotFound), u"RegString"_qs);
        return kRegStringValue;
    }
    if (!HasProfileEntry(section, valueName)) {
        ShowBox(kErrorBox, u"Reg Key Read Fail, error=%1"_qs.arg(kNotFound), u"RegString"_qs);
        return kRegStringValue;
    }
    // Bytes rewritten as text would be lost.
    if (IsProfileBinary(section, valueName)) {
        ShowBox(kErrorBox, u"Reg Key not a string type, type=%1"_qs.arg(kBinaryValue), u"RegString"_qs);
        return kRegStringValue;
    }
    const QString value = GetProfileString(section, valueName);
    const QString& substring = fields[4];
    const int mode = Number(fields[1]);
    if (mode == 0 || mode == 1) {
        const bool fold = mode == 1;
        const QString shownValue = fold ? value.toUpper() : value;
        const QString shownSub = fold ? substring.toUpper() : substring;
        const bool found = shownValue.contains(shownSub);
        ShowBox(kInfoBox,
                u"substring [%1] %2found in [%3]"_qs.arg(shownSub, found ? QString() : u"not "_qs, shownValue),
                u"RegString"_qs);
        return found ? 0 : kRegStringNotFound;
    }
    if (mode != 2 && mode != 3)
        return 0;
    const auto at = mode == 2 ? value.indexOf(substring) : value.toUpper().indexOf(substring.toUpper());
    if (at < 0 || substring.isEmpty())
        return 0;
    const QString rewritten = QString(value).remove(at, substring.size());
    WriteProfileString(section, valueName, rewritten);
    ShowBox(kInfoBox, u"rewriting [%1]"_qs.arg(rewritten), u"RegString"_qs);
    // The value counts as written once it is in the settings file; a file that cannot be written is access denied.
    if (!FlushSettings()) {
        ShowBox(kErrorBox, u"Reg Key Write Fail, error=%1"_qs.arg(kAccessDenied), u"RegString"_qs);
        return kRegStringValue;
    }
    return 0;
}

uint32_t CTaskInterpreter::DeleteReg(const QStringList& fields)
{
    if (fields.size() != 4) {
        ShowBox(kErrorBox, u"Incorrect parameters"_qs, u"DeleteReg"_qs);
        return kDeleteRegArguments;
    }
    const QString& root = fields[2];
    const QString& key = fields[3];
    if (RegistrySection(root, {}).isEmpty()) {
        ShowBox(kErrorBox, u"hkey abbreviation [%1] not recognised"_qs.arg(root), u"DeleteReg"_qs);
        return kChmodArgumentsOrDeleteRegRoot;
    }
    const QString section = RegistrySection(root, key);
    if (key.isEmpty() || (ListProfileEntries(section).isEmpty() && ListProfileSubsections(section).isEmpty())) {
        ShowBox(kWarningBox, u"Failed to delete [%1\\%2]"_qs.arg(root, key), u"DeleteReg"_qs);
        return kDeleteRegFailed;
    }
    DeleteProfileSection(section);
    ShowBox(kInfoBox, u"Deleted [%1\\%2]"_qs.arg(root, key), u"DeleteReg"_qs);
    return 0;
}

uint32_t CTaskInterpreter::MessageCommand(const QStringList& fields)
{
    if (fields.size() != 4) {
        ShowBox(kErrorBox, u"Incorrect parameters"_qs, u"Message"_qs);
        return kMessageArguments;
    }
    const int type = Number(fields[1]);
    constexpr MessageIcon kIcons[] = {MessageIcon::None,    MessageIcon::Error,       MessageIcon::Question,
                                      MessageIcon::Warning, MessageIcon::Information, MessageIcon::None,
                                      MessageIcon::None,    MessageIcon::None};
    const MessageIcon icon = kIcons[type & 7];
    if (type >= 0 && type <= 15) {
        ShowMessageBox({.text = fields[2], .icon = icon, .caption = fields[3]});
        return 0;
    }
    const Answer answer =
        ShowMessageBox({.text = fields[2], .buttons = MessageButtons::YesNo, .icon = icon, .caption = fields[3]});
    const int group = type >> 4;
    m_skipCounter = (group == 1 && answer == Answer::Yes) || (group == 2 && answer == Answer::No) ? 1 : 0;
    return 0;
}

uint32_t CTaskInterpreter::System(const QStringList& fields)
{
    if (fields.size() < 3) {
        ShowBox(kErrorBox, u"Incorrect parameters"_qs, u"System"_qs);
        return kSystemArguments;
    }
    const QString& program = fields[2];
    QString path = Number(fields[1]) == 1 ? CurrentPath() + u'/' + program : program;
    ShowBox(kPlainBox, path, u"System Command"_qs);
    if (!QFileInfo(path).isFile() && !path.contains(u'/') && !path.contains(u'\\'))
        path = QStandardPaths::findExecutable(path);
    if (path.isEmpty())
        return kSystemStart;
    // The program is what the installer asked to run; its arguments go to it as they are, through no shell.
    QProcess process;
    process.setProgram(path);
    process.setArguments(fields.mid(3, kMaxArguments));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted())
        return kSystemStart;
    process.waitForFinished(-1);
    return 0;
}

uint32_t CTaskInterpreter::Goto(const QStringList& fields)
{
    if (fields.size() != 2) {
        ShowBox(kErrorBox, u"Incorrect parameters"_qs, u"Goto"_qs);
        return kGotoArguments;
    }
    m_skipCounter = Number(fields[1]);
    return 0;
}

} // namespace zanvo
