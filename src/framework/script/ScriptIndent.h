#pragma once

#include <QString>

namespace zanvo {

// What a key does to a script: [from, to) is replaced by `text`, and the caret ends at `caret`.
struct TextReplacement {
    qsizetype from = 0;
    qsizetype to = 0;
    QString text;
    qsizetype caret = 0;
};

// The innermost "{" still open at the end of the text; -1 when there is none, or the end lies in a comment. Strings in
// either quote and comments are skipped.
qsizetype FindOpenBrace(QStringView script);

// Keeps the line's indentation, adds a level after "{", and gives a following "}" a line of its own.
TextReplacement IndentForNewLine(const QString& script, qsizetype caret, int indentWidth);
// Blanks up to the next indent column.
TextReplacement IndentForTab(const QString& script, qsizetype caret, int indentWidth);
// A "}" that begins its line lines up with the line of its "{".
TextReplacement IndentForClosingBrace(const QString& script, qsizetype caret);

// What a caption of the insert menu puts into a script, and where in that the caret belongs.
TextReplacement InsertionForMenuText(const QString& caption);

} // namespace zanvo
