#pragma once

#include <Qsci/qscilexercustom.h>

#include <QStringList>

namespace zanvo {

class ScriptEditCtrl;

// The kinds of text that the script editor colours.
enum class ScriptStyle { Default, Keyword, Comment, String, Number, Operator, Backquote, kCount };

// One stretch of text of one kind, in UTF-16 offsets.
struct ScriptStyleRun {
    int start = 0;
    int end = 0;
    ScriptStyle style = ScriptStyle::Default;
};

// Reads the text with the script lexer. A word is a keyword when the language reserves it, when it is a word
// operator (in any case) or when it is one of the user's keywords exactly.
std::vector<ScriptStyleRun> ColourScriptText(const QString& text, const QStringList& userKeywords);
bool IsColouredAsKeyword(const QString& word, const QStringList& userKeywords);
// The change of brace depth that each run brings, for folding: braces and block comments over several lines.
int BraceDepthChange(const QString& text, const ScriptStyleRun& run);

// The lexer of the script editor: it gives every character a ScriptStyle and every line its fold level.
class ScriptColouring : public QsciLexerCustom {
public:
    explicit ScriptColouring(ScriptEditCtrl& editor);

    const char* language() const override { return "Script"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

private:
    ScriptEditCtrl& m_editor;
};

} // namespace zanvo
