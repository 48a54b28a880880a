/*
 * Works out the edits for typing into a script. Each entry point changes nothing itself: it takes
 * the text and a caret and returns a TextReplacement for the caller to carry out.
 * IndentForClosingBrace looks up its partner with FindOpenBrace, while the other key handlers look
 * only at the text near the caret.
 */
#include "framework/script/ScriptIndent.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace zanvo {

namespace {

constexpr int kTabColumns = 8;

bool IsBlank(QChar character)
{
    return character == u' ' || character == u'\t';
}

qsizetype LineStart(const QString& script, qsizetype position)
{
    // A start of -1 makes lastIndexOf search from the end of the text, so position 0 needs its own
    // case.
    return position == 0 ? 0 : script.lastIndexOf(u'\n', position - 1) + 1;
}

qsizetype SkipBlanks(const QString& script, qsizetype position)
{
    while (position < script.size() && IsBlank(script[position]))
        ++position;
    return position;
}

// Only the blanks before `position` count.
int IndentationAt(const QString& script, qsizetype position)
{
    int columns = 0;
    // A tab runs to the next multiple of 8: after 3 blanks it adds 8 - 3 = 5 columns.
    for (qsizetype i = LineStart(script, position); i < position && IsBlank(script[i]); ++i)
        columns += script[i] == u'\t' ? kTabColumns - columns % kTabColumns : 1;
    return columns;
}

QString Blanks(qsizetype count)
{
    return QString(std::max<qsizetype>(count, 0), u' ');
}

// Returns the index of the closing quote, or of the line break that cuts an unclosed string short.
// A backslash takes the next character with it, so the result can lie beyond the end of the text.
qsizetype EndOfString(QStringView script, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < script.size() && script[i] != script[start] && script[i] != u'\n')
        i += script[i] == u'\\' ? 2 : 1;
    return i;
}

TextReplacement Replacing(qsizetype from, qsizetype to, const QString& text)
{
    return {from, to, text, from + text.size()};
}

} // namespace

qsizetype FindOpenBrace(QStringView script)
{
    // Holds the positions of the braces not yet closed, innermost last. A "}" without a partner is
    // ignored.
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QStringView rest = script.mid(i);
        if (rest.startsWith(u"//") || rest.startsWith(u"/*")) {
            const QStringView end = rest[1] == u'/' ? QStringView(u"\n") : QStringView(u"*/");
            i = script.indexOf(end, i + 2);
            if (i < 0)
                return -1;
            // Stops on the last character of the comment's end, as the loop's own ++i steps past
            // it.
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

TextReplacement IndentForNewLine(const QString& script, qsizetype caret, int indentWidth)
{
    const qsizetype lineStart = LineStart(script, caret);
    const bool opensBlock = QStringView(script).mid(lineStart, caret - lineStart).trimmed().endsWith(u'{');
    const int indentation = IndentationAt(script, caret) + (opensBlock ? indentWidth : 0);
    TextReplacement replacement = Replacing(caret, caret, u'\n' + Blanks(indentation));

    const qsizetype next = SkipBlanks(script, caret);
    // With width 4 and the caret between the braces of "{}", the text becomes a line break, 4
    // blanks, and a second line break before the "}". The caret was fixed before this second part
    // was added, so it stays on the indented line.
    if (indentation > 0 && QStringView(script).mid(next).startsWith(u'}')) {
        replacement.to = next;
        replacement.text += u'\n' + Blanks(indentation - indentWidth);
    }
    return replacement;
}

TextReplacement IndentForTab(const QString& script, qsizetype caret, int indentWidth)
{
    const int width = std::max(indentWidth, 1);
    // With width 4, a caret 6 characters into its line gets 4 - 6 % 4 = 2 blanks, and one at 8
    // gets 4.
    return Replacing(caret, caret, Blanks(width - (caret - LineStart(script, caret)) % width));
}

TextReplacement IndentForClosingBrace(const QString& script, qsizetype caret)
{
    const qsizetype lineStart = LineStart(script, caret);
    const bool beginsLine = SkipBlanks(script, lineStart) >= caret;
    const qsizetype open = beginsLine ? FindOpenBrace(QStringView(script).left(lineStart)) : -1;
    if (open < 0)
        return Replacing(caret, caret, u"}"_qs);
    // Replaces the blanks before the caret too, so the brace can move left.
    return Replacing(lineStart, caret, Blanks(IndentationAt(script, open)) + u'}');
}

TextReplacement InsertionForMenuText(const QString& caption)
{
    static const QRegularExpression blanksAndPlaceholders(uR"(\s|\{[^}]*\})"_qs);
    static const QRegularExpression opening(u"[(?]"_qs);
    // "{string}.substr({number},{number})" becomes ".substr(,)" with the caret at 8, just after
    // the bracket. Without "(" or "?" the caret goes to the end.
    const QString text = QString(caption).replace(u"&&"_qs, u"&"_qs).remove(blanksAndPlaceholders);
    const qsizetype firstOpening = text.indexOf(opening);
    return {0, 0, text, firstOpening < 0 ? text.size() : firstOpening + 1};
}

} // namespace zanvo
