#pragma once

#include "framework/script/ScriptIndent.h"

namespace zanvo {

struct ScriptEditorSettings;

// Each blank counts one column, and a tab moves to the next multiple of the indent width.
int IndentationWidth(QStringView blanks, int indentWidth);

// The whole text built anew: tabs inside lines follow the keep-tabs mode and, when re-indenting, every line is
// indented by the depth of the braces around it. Braces in strings and comments do not count.
QString ReformatScriptText(const QString& text, const ScriptEditorSettings& settings, bool reindent);

// A line feed at the caret with the indentation of the caret's line, one unit more behind a "{".
TextReplacement IndentForEditorNewLine(const QString& script, qsizetype caret, const ScriptEditorSettings& settings);
// A "}" typed where only blanks precede it on its line takes the indentation of the line of its "{".
TextReplacement IndentForEditorClosingBrace(const QString& script, qsizetype caret,
                                            const ScriptEditorSettings& settings);

} // namespace zanvo
