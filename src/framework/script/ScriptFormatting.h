#pragma once

#include <QString>

namespace zanvo {

struct ScriptEditorSettings;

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

// Each blank counts one column, and a tab moves to the next multiple of the indent width.
int IndentationWidth(QStringView blanks, int indentWidth);

// The whole text built anew: tabs inside lines follow the keep-tabs mode and, when re-indenting, every line is
// indented by the depth of the braces around it. Braces in strings and comments do not count.
QString ReformatScriptText(const QString& text, const ScriptEditorSettings& settings, bool reindent);

// How the script editor indents as one types. Enter: a line feed at the caret with the indentation of the caret's
// line, one unit more behind a "{".
TextReplacement IndentForEditorNewLine(const QString& script, qsizetype caret, const ScriptEditorSettings& settings);
// Tab without a selection: one indent unit at the caret, a tab character in keep-tabs mode.
TextReplacement IndentForEditorTab(qsizetype caret, const ScriptEditorSettings& settings);
// A "}" typed where only blanks precede it on its line takes the indentation of the line of its "{".
TextReplacement IndentForEditorClosingBrace(const QString& script, qsizetype caret,
                                            const ScriptEditorSettings& settings);

// How a short script field indents, always with blanks. Enter: the indentation of the line of the character before the
// caret, with tabs reaching the next multiple of 8 columns, and one unit more behind a "{" ending the text before the
// caret on that line; a "}" that follows the caret then goes to a line of its own, one unit less indented.
TextReplacement IndentForFieldNewLine(const QString& script, qsizetype caret, int indentWidth);
// Tab: blanks up to the next column that is a multiple of the indent width.
TextReplacement IndentForFieldTab(const QString& script, qsizetype caret, int indentWidth);
// A "}" typed where only blanks precede it on its line takes the indentation of the line of its "{".
TextReplacement IndentForFieldClosingBrace(const QString& script, qsizetype caret);

// Word movement in a line of a short script field. Letters, digits and "_" make words; everything else, blanks
// included, lies between them. Both answer the start of a word, or an end of the line.
qsizetype NextScriptWordStart(QStringView line, qsizetype position);
qsizetype PreviousScriptWordStart(QStringView line, qsizetype position);

// What a caption of the insert menu puts into a script, and where in that the caret belongs.
TextReplacement InsertionForMenuText(const QString& caption);

} // namespace zanvo
