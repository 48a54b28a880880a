/*
 * Replaces the include directives of a script by the text of their files and builds the table that
 * leads from the result back to files and script. Preprocess first lists the lines of the text as
 * written with BuildLineTable. ExpandIncludes then walks the tokens, while an Expansion collects
 * stretches of script and whole files with their line records. Included files go through the same
 * steps, and one list of names is shared by all levels.
 */
#include "script/lexer/ScriptSource.h"

#include "script/lexer/IncludeFiles.h"
#include "script/lexer/ScriptTokenStream.h"

namespace zanvo {

// Assembles an expanded text and its line table from stretches of the script and from included files.
class CScriptSource::Expansion {
public:
    explicit Expansion(const CScriptSource& script) : m_script(script) {}

    // Continues the script at `from`, up to the offset `to`.
    void AppendScript(const CScriptPositionInfo& from, int to)
    {
        // Moves offsets of the script to where the stretch now lands: if it starts at 20 and 50
        // characters are already collected, the shift is 30, and a line at 25 goes to 55.
        const int shift = static_cast<int>(text.size()) - from.expandedOffset;
        const int lineShift = m_line - from.expandedLine;
        AppendRecord(from, shift, lineShift);
        const std::vector<CScriptPositionInfo>& records = m_script.m_lines;
        // Lines count from 1 and the table from 0, so the line number of the start is the index of
        // the line after it. The closing record is left out, as Close adds it once at the end.
        for (std::size_t next = from.expandedLine; next + 1 < records.size() && records[next].expandedOffset <= to;
             ++next)
            AppendRecord(records[next], shift, lineShift);
        text += m_script.GetExpandedText(from.expandedOffset, to);
    }

    void AppendFile(const CScriptSource& file, const CScriptPositionInfo& place)
    {
        const int lineShift = m_line - 1;
        for (std::size_t index = 0; index + 1 < file.m_lines.size(); ++index) {
            CScriptPositionInfo record = file.m_lines[index];
            // The record keeps its own file name and line, but in the script each line of the file
            // points to the one place of the directive.
            record.scriptLine = place.scriptLine;
            record.scriptOffset = place.scriptOffset;
            record.fixedColumn = true;
            AppendRecord(record, static_cast<int>(text.size()), lineShift);
        }
        text += file.m_expandedText;
    }

    void Close()
    {
        const CScriptPositionInfo& closing = m_script.m_lines.back();
        // The shifts cancel the record's own values, so it lands at the end of the collected text,
        // on the last line.
        AppendRecord(closing, static_cast<int>(text.size()) - closing.expandedOffset, m_line - closing.expandedLine);
    }

    QString text;
    std::vector<CScriptPositionInfo> lines;

private:
    void AppendRecord(CScriptPositionInfo record, int shift, int lineShift)
    {
        record.expandedOffset += shift;
        record.expandedLine += lineShift;
        m_line = record.expandedLine;
        lines.push_back(std::move(record));
    }

    const CScriptSource& m_script;
    // The expanded line of the last record added, from which the next stretch goes on counting.
    int m_line = 1;
};

void CScriptSource::SetText(const QString& text)
{
    if (text == m_text)
        return;
    // The line table still describes the former text until it is built again.
    m_text = m_expandedText = text;
    m_needsPreprocessing = true;
}

void CScriptSource::SetExpandedText(const QString& text)
{
    if (text != m_expandedText)
        m_expandedText = text;
}

QString CScriptSource::GetExpandedText(int from, int to) const
{
    // A negative start counts as 0, and an empty or reversed range gives an empty string.
    from = std::max(from, 0);
    return from < to ? m_expandedText.mid(from, to - from) : QString();
}

const CScriptPositionInfo& CScriptSource::GetLine(int index) const
{
    static const CScriptPositionInfo kNone;
    // An index outside the table gives a record whose numbers are all -1.
    return index >= 0 && index < std::ssize(m_lines) ? m_lines[index] : kNone;
}

void CScriptSource::BuildLineTable(const QString& name)
{
    m_lines.clear();
    int line = 0;
    const auto append = [&](qsizetype position) {
        const int offset = static_cast<int>(position);
        m_lines.push_back({name, line, offset, name, line, offset, name, line, offset});
    };
    qsizetype start = 0;
    do {
        ++line;
        append(start);
        // Without a further line feed indexOf gives -1, so start becomes 0 and the loop ends. For
        // a, line feed, b the records stand at 0 and 2, with the closing one at 3. An empty text
        // still gets one line.
        start = m_text.indexOf(u'\n', start) + 1;
    } while (start > 0);
    append(m_text.size());
}

void CScriptSource::Preprocess(const QString& name)
{
    QStringList includedFiles;
    if (m_needsPreprocessing)
        Preprocess(name, includedFiles);
}

void CScriptSource::Preprocess(const QString& name, QStringList& includedFiles)
{
    m_needsPreprocessing = false;
    BuildLineTable(name);
    // Spares texts without the word a pass through the tokens.
    if (m_text.contains(u"include", Qt::CaseInsensitive))
        ExpandIncludes(includedFiles);
}

void CScriptSource::ExpandIncludes(QStringList& includedFiles)
{
    Expansion expansion(*this);
    // Where copying of the script goes on; text before it has been copied or cut out.
    CScriptPositionInfo resume = m_lines.front();
    // Where included text stands in the script as written: the end of the last ordinary token, or the place that
    // the text inserted after it was given; unknown before the first token.
    int placeLine = -1;
    int placeOffset = -1;
    bool afterOrdinaryToken = false;
    bool started = false;
    CScriptTokenStream stream(this);
    for (stream.Reset(); !stream.GetToken().IsEnd(); stream.NextToken()) {
        if (afterOrdinaryToken) {
            placeLine = stream.GetPreviousEnd().scriptLine;
            placeOffset = stream.GetPreviousEnd().scriptOffset;
        }
        // The directive is recognized in upper and lower case, the bare word only in lower case.
        afterOrdinaryToken = !stream.GetToken().IsDirective(u"include") && !stream.GetToken().IsWord(u"include");
        if (afterOrdinaryToken) {
            started = true;
            // Ordinary tokens are not copied one by one: the next include, or the end, copies the
            // whole stretch with its blanks and comments.
            continue;
        }
        CScriptPositionInfo place;
        if (started && stream.GetToken().precededByNewline) {
            // A line break before the directive may be all that ends a statement or a comment, so it stays, and
            // the included text stands at the directive.
            place = stream.GetTokenStart();
            placeLine = place.scriptLine;
            placeOffset = place.scriptOffset;
        } else {
            // Everything from the previous token on is replaced; before the first one, from the start of the text.
            place = started ? stream.GetPreviousEnd() : m_lines.front();
            place.scriptLine = placeLine;
            place.scriptOffset = placeOffset;
        }
        started = true;
        expansion.AppendScript(resume, place.expandedOffset);

        stream.NextToken();
        const QString fileName = stream.GetToken().kind == TokenString ? stream.GetToken().GetText() : QString();
        // The script goes on right behind the file name, so the directive is cut out even if its
        // file is not inserted again.
        resume = stream.GetCursorPosition();
        if (includedFiles.contains(fileName))
            continue;
        // The name is listed before the file is expanded, so a file that includes itself, or two
        // that include each other, come to an end.
        includedFiles.append(fileName);
        CScriptSource file(ReadIncludeFile(fileName));
        file.Preprocess(fileName, includedFiles);
        expansion.AppendFile(file, place);
    }
    expansion.AppendScript(resume, static_cast<int>(m_text.size()));
    expansion.Close();
    // The stream reads this text and this table during the loop, so they may be replaced only
    // after it.
    SetExpandedText(expansion.text);
    m_lines = std::move(expansion.lines);
}

} // namespace zanvo
