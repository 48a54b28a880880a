#pragma once

#include <QStringList>

#include <vector>

namespace zanvo {

// A place in three views: the file that supplied the text, the script as written, and the expanded text.
struct CScriptPositionInfo {
    QString fileName;
    int fileLine = -1;
    int fileOffset = -1;
    QString scriptName;
    int scriptLine = -1;
    int scriptOffset = -1;
    QString expandedName;
    int expandedLine = -1;
    int expandedOffset = -1;
    // Set for included lines, which all stand at one place of the script.
    bool fixedColumn = false;

    bool operator==(const CScriptPositionInfo&) const = default;
};

// The statement around a caret.
struct StatementSpan {
    QString text;
    // Where the statement before ends.
    int statementStart = 0;
    int textStart = 0;
    int textEnd = 0;
    // Behind the terminator and the blanks that follow it.
    int selectionEnd = 0;
};

// Script text as written and with its include files inserted, with a table that leads from the one to the other.
class CScriptSource {
public:
    explicit CScriptSource(const QString& text = {}) : m_text(text), m_expandedText(text) {}

    void SetText(const QString& text);
    void SetExpandedText(const QString& text);
    const QString& GetText() const { return m_text; }
    const QString& GetExpandedText() const { return m_expandedText; }
    QString GetExpandedText(int from, int to) const;

    // Makes the source ready for a token stream, once per text. The name appears in error messages.
    void Preprocess(const QString& name = {});
    // Maps the text as written, line by line, leaving the expanded text as it is.
    void BuildLineTable(const QString& name = {});

    // One record for each line or piece of a line, ordered by expanded offset, then a closing one.
    const std::vector<CScriptPositionInfo>& GetLineTable() const { return m_lines; }
    const CScriptPositionInfo& GetLine(int index) const;

    // Searches of the text as written, by its tokens, for the script editor.
    // The offset of the partner of the delimiter at the offset, or -1.
    int FindMatchingDelimiter(const QString& open, const QString& close, int offset) const;
    StatementSpan FindStatementAt(int caret) const;

private:
    class Expansion;

    void Preprocess(const QString& name, QStringList& includedFiles);
    void ExpandIncludes(QStringList& includedFiles);

    bool m_needsPreprocessing = true;
    std::vector<CScriptPositionInfo> m_lines;
    QString m_text;
    QString m_expandedText;
};

} // namespace zanvo
