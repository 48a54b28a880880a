/*
 * Works out, as plain text calculations, how scripts are indented, reformatted and navigated by
 * word. The functions for keys leave the script alone and answer a TextReplacement, which the
 * caller applies, including the new caret. The editor and the short fields have separate variants:
 * the editor follows the shared settings for tabs and width, while fields insert blanks and read
 * existing tabs as 8 columns wide. Both find the partner of a typed "}" through FindOpenBrace()
 * and measure indentation in columns through IndentationWidth(), so that tabs and blanks can be
 * compared.
 */
#include "framework/script/ScriptFormatting.h"

#include "framework/script/ScriptEditorSettings.h"

#include <QRegularExpression>

#include <vector>

namespace zanvo {

namespace {

bool IsBlank(QChar character)
{
    return character == u' ' || character == u'\t';
}

// Searching from `position - 1` keeps a line feed at `position` itself with the line it ends.
// Position 0 needs its own case, because a start of -1 would make lastIndexOf() search from the
// end of the script.
qsizetype LineStart(QStringView script, qsizetype position)
{
    return position == 0 ? 0 : script.lastIndexOf(u'\n', position - 1) + 1;
}

QStringView LeadingBlanks(QStringView script, qsizetype lineStart)
{
    qsizetype end = lineStart;
    while (end < script.size() && IsBlank(script[end]))
        ++end;
    return script.mid(lineStart, end - lineStart);
}

// Appends a tab as the settings want it, at the column.
void AppendTab(QString& out, int& column, const ScriptEditorSettings& settings)
{
    const int width = std::max(settings.indentWidth, 1);
    const int next = (column / width + 1) * width;
    out += settings.keepTabs ? QString(u'\t') : QString(next - column, u' ');
    column = next;
}

// Answers the index of the closing quote, or of the line feed that cuts an unclosed string short.
// A backslash skips the character after it, so the result may lie past the end of the script;
// callers must compare it with the size before indexing.
qsizetype EndOfString(QStringView script, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < script.size() && script[i] != script[start] && script[i] != u'\n')
        i += script[i] == u'\\' ? 2 : 1;
    return i;
}

} // namespace

// Keeps a stack of open braces; each "}" removes the innermost, and one without a partner is
// ignored. For "{ a { b }" the second brace is pushed and popped again, so the answer is 0.
qsizetype FindOpenBrace(QStringView script)
{
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QStringView rest = script.mid(i);
        if (rest.startsWith(u"//") || rest.startsWith(u"/*")) {
            const QStringView end = rest[1] == u'/' ? QStringView(u"\n") : QStringView(u"*/");
            i = script.indexOf(end, i + 2);
            if (i < 0)
                return -1;
            // Stops on the last character of the terminator, since the loop itself steps past it.
            i += end.size() - 1;
        } else if (rest[0] == u'"' || rest[0] == u'\'') {
            i = EndOfString(script, i);
        } else if (rest[0] == u'{') {
            open.push_back(i);
        } else if (rest[0] == u'}' && !open.empty()) {
            open.pop_back();
        }
    }
    return open.empty() ? -1 : open.back();
}

// With an indent width of 4, two blanks, a tab and a blank measure 2, 4 and then 5 columns.
int IndentationWidth(QStringView blanks, int indentWidth)
{
    const int width = std::max(indentWidth, 1);
    int columns = 0;
    for (const QChar character : blanks)
        columns = character == u'\t' ? (columns / width + 1) * width : columns + 1;
    return columns;
}

// One pass over the characters with a few state flags. `column` follows the output rather than the
// input, so tab stops fit the new indentation. With re-indenting, blanks mode and a width of 4,
// "{\na\n}" becomes "{\n    a\n}": the "a" is met at depth 1, and the "}" takes one level off for
// its own line.
QString ReformatScriptText(const QString& text, const ScriptEditorSettings& settings, bool reindent)
{
    QString out;
    out.reserve(text.size());
    int depth = 0;
    int column = 0;
    bool inLineComment = false;
    bool inBlockComment = false;
    bool inString = false;
    bool atLineStart = true;
    bool firstLine = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (character == u'\n') {
            // Line comments and strings end with the line; a block comment and the brace depth
            // carry over.
            inLineComment = inString = false;
            out += character;
            column = 0;
            atLineStart = true;
            firstLine = false;
            continue;
        }
        if (atLineStart) {
            // When re-indenting, old leading blanks are dropped here and new ones are written only
            // once a visible character turns up, so lines of blanks come out empty. The first line
            // loses its leading blanks in either mode.
            if (IsBlank(character)) {
                if (!reindent && !firstLine) {
                    if (character == u'\t')
                        AppendTab(out, column, settings);
                    else
                        out += character, ++column;
                }
                continue;
            }
            atLineStart = false;
            // `depth` is above 0 here, so `levels` cannot fall below 0 for a "}".
            if (reindent && !inBlockComment && depth > 0) {
                const int levels = depth - (character == u'}' ? 1 : 0);
                const QString indent = settings.keepTabs ? QString(levels, u'\t')
                                                         : QString(levels * std::max(settings.indentWidth, 1), u' ');
                out += indent;
                column = levels * std::max(settings.indentWidth, 1);
            }
        }
        // Comes before the tests for comments and strings, so tabs inside those are converted too.
        if (character == u'\t') {
            AppendTab(out, column, settings);
            continue;
        }
        if (inBlockComment) {
            if (character == u'*' && next == u'/') {
                inBlockComment = false;
                out += u"*/";
                column += 2;
                ++i;
                continue;
            }
        } else if (inString) {
            if (character == u'"' && text[i - 1] != u'\\')
                inString = false;
        } else if (!inLineComment) {
            if (character == u'/' && (next == u'/' || next == u'*')) {
                (next == u'/' ? inLineComment : inBlockComment) = true;
                out += character;
                out += next;
                column += 2;
                ++i;
                continue;
            }
            if (character == u'"' && i > 0 && text[i - 1] != u'\\')
                inString = true;
            else if (reindent && character == u'{')
                ++depth;
            else if (reindent && character == u'}')
                depth = std::max(depth - 1, 0);
        }
        out += character;
        ++column;
    }
    return out;
}

// Only blanks left of the caret count, so Enter within the indentation carries over just that
// part. With blanks mode and a width of 4, Enter at the end of "if (a) {" replaces [8, 8) with a
// line feed and four blanks and puts the caret at 13.
TextReplacement IndentForEditorNewLine(const QString& script, qsizetype caret, const ScriptEditorSettings& settings)
{
    const qsizetype lineStart = LineStart(script, caret);
    const QStringView blanks = LeadingBlanks(QStringView(script).left(caret), lineStart);
    int columns = IndentationWidth(blanks, settings.indentWidth);
    qsizetype before = caret;
    while (before > 0 && (IsBlank(script[before - 1]) || script[before - 1] == u'\n'))
        --before;
    // Without this test, Enter on a line of blanks below a "{" would add another unit each time,
    // since the backward search crosses line feeds.
    const bool hasTextBeforeCaret = lineStart + blanks.size() < caret;
    if (before > 0 && script[before - 1] == u'{' && (hasTextBeforeCaret || lineStart == 0))
        columns += settings.indentWidth;
    const QString text = u'\n' + settings.MakeIndent(columns);
    return {caret, caret, text, caret + text.size()};
}

TextReplacement IndentForEditorTab(qsizetype caret, const ScriptEditorSettings& settings)
{
    const QString indent = settings.keepTabs ? u"\t"_qs : QString(settings.indentWidth, u' ');
    return {caret, caret, indent, caret + indent.size()};
}

TextReplacement IndentForEditorClosingBrace(const QString& script, qsizetype caret,
                                            const ScriptEditorSettings& settings)
{
    const qsizetype lineStart = LineStart(script, caret);
    const QStringView blanks = LeadingBlanks(QStringView(script).left(caret), lineStart);
    // The search ends at the start of the caret's line, which holds nothing but blanks before the
    // caret. With other text there, or no open brace, a plain "}" is inserted.
    const qsizetype open = lineStart + blanks.size() == caret ? FindOpenBrace(QStringView(script).left(lineStart)) : -1;
    if (open < 0)
        return {caret, caret, u"}"_qs, caret + 1};
    const int wanted = IndentationWidth(LeadingBlanks(script, LineStart(script, open)), settings.indentWidth);
    const int have = IndentationWidth(blanks, settings.indentWidth);
    if (wanted >= have) {
        // Tabs are added only behind an indentation made purely of tabs and ending on a whole
        // unit; otherwise the gap is filled with blanks, which have the same width at any column.
        const QString missing = settings.keepTabs && blanks.count(u' ') == 0 && have % settings.indentWidth == 0
                                    ? settings.MakeIndent(wanted - have)
                                    : QString(wanted - have, u' ');
        return {caret, caret, missing + u'}', caret + missing.size() + 1};
    }
    // Excess blanks go from the end; in keep-tabs mode whole tabs count as indent units.
    qsizetype keep = blanks.size();
    // Shortens the old indentation until it fits, then fills up with blanks. With tabs 4 wide, two
    // tabs and 6 wanted columns, one tab is kept and two blanks follow.
    while (keep > 0 && IndentationWidth(blanks.left(keep), settings.indentWidth) > wanted)
        --keep;
    const QString kept = blanks.left(keep).toString() +
                         QString(wanted - IndentationWidth(blanks.left(keep), settings.indentWidth), u' ');
    return {lineStart, caret, kept + u'}', lineStart + kept.size() + 1};
}

namespace {

// A tab of a short script field reaches the next multiple of 8 columns, as in a plain edit.
constexpr int kFieldTabWidth = 8;

} // namespace

TextReplacement IndentForFieldNewLine(const QString& script, qsizetype caret, int indentWidth)
{
    // Starts from the character before the caret, so at the very start of a line the line above
    // gives the indentation.
    const qsizetype lineStart = caret > 0 ? LineStart(script, caret - 1) : 0;
    const QStringView line = QStringView(script).mid(lineStart, caret - lineStart);
    int columns = IndentationWidth(LeadingBlanks(line, 0), kFieldTabWidth);
    qsizetype last = line.size();
    while (last > 0 && (IsBlank(line[last - 1]) || line[last - 1] == u'\n'))
        --last;
    if (last > 0 && line[last - 1] == u'{')
        columns += indentWidth;
    const QString indent(columns, u' ');
    qsizetype rest = caret;
    while (rest < script.size() && IsBlank(script[rest]))
        ++rest;
    // Enter between the braces of "{}" with a unit of 4 gives an indented empty line holding the
    // caret, and the "}" on a third line. Blanks between caret and brace are swallowed, because
    // the replaced range runs to `rest`.
    if (columns > 0 && rest < script.size() && script[rest] == u'}') {
        const QString text = u'\n' + indent + u'\n' + QString(std::max(columns - indentWidth, 0), u' ');
        return {caret, rest, text, caret + 1 + indent.size()};
    }
    return {caret, caret, u'\n' + indent, caret + 1 + indent.size()};
}

TextReplacement IndentForFieldTab(const QString& script, qsizetype caret, int indentWidth)
{
    const int width = std::max(indentWidth, 1);
    const int column = static_cast<int>(caret - LineStart(script, caret));
    // At column 5 with a width of 4 this gives three blanks; on a stop it gives a full unit, never
    // zero.
    const QString blanks(width - column % width, u' ');
    return {caret, caret, blanks, caret + blanks.size()};
}

TextReplacement IndentForFieldClosingBrace(const QString& script, qsizetype caret)
{
    const qsizetype lineStart = LineStart(script, caret);
    const QStringView blanks = LeadingBlanks(QStringView(script).left(caret), lineStart);
    const qsizetype open = lineStart + blanks.size() == caret ? FindOpenBrace(QStringView(script).left(lineStart)) : -1;
    if (open < 0)
        return {caret, caret, u"}"_qs, caret + 1};
    const int wanted = IndentationWidth(LeadingBlanks(script, LineStart(script, open)), kFieldTabWidth);
    const QString text = QString(wanted, u' ') + u'}';
    // Replaces the whole indentation, so tabs before the caret turn into blanks, whereas the
    // editor's variant keeps what fits.
    return {lineStart, caret, text, lineStart + text.size()};
}

namespace {

bool IsScriptWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == u'_';
}

} // namespace

// Leaves the current word first, then skips what lies between: in "foo + bar", 0 leads to 6. After
// the last word the answer is the line's length.
qsizetype NextScriptWordStart(QStringView line, qsizetype position)
{
    while (position < line.size() && IsScriptWordCharacter(line[position]))
        ++position;
    while (position < line.size() && !IsScriptWordCharacter(line[position]))
        ++position;
    return position;
}

// Steps back once before looking, so from the start of a word it reaches the word before: in "foo
// + bar", 6 leads to 0. From inside a word it reaches that word's own start, so 8 leads to 6.
// `position` must not exceed the line's length.
qsizetype PreviousScriptWordStart(QStringView line, qsizetype position)
{
    if (position <= 0)
        return 0;
    --position;
    while (position > 0 && !IsScriptWordCharacter(line[position]))
        --position;
    while (position > 0 && IsScriptWordCharacter(line[position - 1]))
        --position;
    return position;
}

// Drops white space and placeholders in braces, and puts the caret behind the first "(" or "?":
// "sin({angle})" becomes "sin()" with the caret at 4. Without either, the caret goes to the end.
// Offsets count from the start of the inserted text, so the caller must add the place of
// insertion.
TextReplacement InsertionForMenuText(const QString& caption)
{
    static const QRegularExpression blanksAndPlaceholders(uR"(\s|\{[^}]*\})"_qs);
    static const QRegularExpression opening(u"[(?]"_qs);
    const QString text = QString(caption).trimmed().replace(u"&&"_qs, u"&"_qs).remove(blanksAndPlaceholders);
    const qsizetype firstOpening = text.indexOf(opening);
    return {0, 0, text, firstOpening < 0 ? text.size() : firstOpening + 1};
}

} // namespace zanvo
