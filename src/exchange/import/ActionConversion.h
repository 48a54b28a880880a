#pragma once

#include <QString>
#include <QStringList>

namespace zanvo {

class CActionRecords;
class CZanvoObj;

// Turns the actions of an imported movie back into statements, in one forward pass with a stack of expression texts.
// Control flow is not rebuilt: a branch becomes a comment that shows its condition, and jumps are dropped. The one
// structure that survives is the frame-loaded test, which holds the records that it skips.
class ActionConverter {
public:
    // From SWF 6 on, strings are UTF-8; before, they are in the system's code page.
    explicit ActionConverter(int swfVersion) : m_utf8(swfVersion >= kFirstUtf8Version) {}

    // Appends the statements to `parent`, which takes statements as children.
    void ConvertToStatements(const CActionRecords& records, CZanvoObj& parent);
    // The statements as script text, one line each.
    QString ConvertToScript(const CActionRecords& records);

private:
    static constexpr int kFirstUtf8Version = 6;

    friend class RecordConversion;

    QString DecodeString(const char* bytes, qsizetype length) const;

    bool m_utf8;
    // A constant pool stays in force for the later lists of the movie that bring none of their own.
    QStringList m_constants;
};

} // namespace zanvo
