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

// How every script field indents as one types. Enter: a line feed at the caret with the indentation of the caret's
// line, one unit more behind a "{".
TextReplacement IndentForEditorNewLine(const QString& script, qsizetype caret, const ScriptEditorSettings& settings);
// Tab without a selection: one indent unit at the caret, a tab character in keep-tabs mode.
TextReplacement IndentForEditorTab(qsizetype caret, const ScriptEditorSettings& settings);
// A "}" typed where only blanks precede it on its line takes the indentation of the line of its "{".
TextReplacement IndentForEditorClosingBrace(const QString& script, qsizetype caret,
                                            const ScriptEditorSettings& settings);

// What a caption of the insert menu puts into a script, and where in that the caret belongs.
TextReplacement InsertionForMenuText(const QString& caption);

} // namespace zanvo
