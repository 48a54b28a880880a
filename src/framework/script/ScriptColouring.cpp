/*
 * Colours the script editor's text and works out its fold levels from one pass of the script
 * lexer. ColourScriptText turns tokens into runs in UTF-16 offsets, and styleText converts these
 * to the UTF-8 byte lengths that Scintilla wants. The same runs then drive the brace depth of each
 * line. Styles and line states stored by an earlier call tell the next one where to start and at
 * which depth, so styling has to go on from the top of the text downwards.
 */
#include "framework/script/ScriptColouring.h"

#include "framework/script/ScriptEditCtrl.h"
#include "framework/script/ScriptEditorSettings.h"
#include "platform/names/ReservedWords.h"
#include "script/lexer/TextScanners.h"

namespace zanvo {

namespace {

constexpr int kFoldBase = QsciScintillaBase::SC_FOLDLEVELBASE;

ScriptStyle StyleOfToken(const CScriptToken& token, const QStringList& userKeywords)
{
    switch (token.kind) {
    case TokenNumber: return ScriptStyle::Number;
    case TokenString: return ScriptStyle::String;
    case TokenWord:
        return IsColouredAsKeyword(token.GetText(), userKeywords) ? ScriptStyle::Keyword : ScriptStyle::Default;
    case TokenOperator: return ScriptStyle::Operator;
    case TokenLineComment:
    case TokenBlockComment: return ScriptStyle::Comment;
    case TokenBackquoteText: return ScriptStyle::Backquote;
    case TokenDirective: return ScriptStyle::Keyword;
    default: return ScriptStyle::Default;
    }
}

} // namespace

bool IsColouredAsKeyword(const QString& word, const QStringList& userKeywords)
{
    return IsScriptReservedWord(word) || IsScriptOperatorOrFutureWord(word, false) || userKeywords.contains(word);
}

// Default text gets no run, so the runs are in order but leave gaps, which the caller has to fill.
std::vector<ScriptStyleRun> ColourScriptText(const QString& text, const QStringList& userKeywords)
{
    std::vector<ScriptStyleRun> runs;
    ScriptTextReader reader(text, true);
    CScriptTokenStream& stream = reader.stream;
    for (; !stream.GetToken().IsEnd(); stream.NextToken()) {
        const int start = stream.GetTokenStart().expandedOffset;
        const int end = stream.GetCursor();
        if (start < 0 || end <= start)
            continue;
        const ScriptStyle style = StyleOfToken(stream.GetToken(), userKeywords);
        if (style != ScriptStyle::Default)
            runs.push_back({start, std::min(end, static_cast<int>(text.size())), style});
    }
    return runs;
}

// Counts only a run of exactly one character, so a brace inside a string or a comment changes
// nothing.
int BraceDepthChange(const QString& text, const ScriptStyleRun& run)
{
    if (run.style == ScriptStyle::Operator && run.end - run.start == 1)
        return text[run.start] == u'{' ? 1 : text[run.start] == u'}' ? -1 : 0;
    return 0;
}

ScriptColouring::ScriptColouring(ScriptEditCtrl& editor) : QsciLexerCustom(&editor), m_editor(editor) {}

QString ScriptColouring::description(int style) const
{
    static const char* const kNames[] = {"Default", "Keyword", "Comment", "String", "Number", "Operator", "Backquote"};
    // The names stand in the order of ScriptStyle; a new style needs its name at the same place.
    return style >= 0 && style < static_cast<int>(ScriptStyle::kCount) ? QString::fromLatin1(kNames[style]) : QString();
}

void ScriptColouring::styleText(int start, int end)
{
    QsciScintilla& editor = m_editor;
    // Blocks that span lines are read from their beginning.
    int line = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    // The character before a line start is the line feed of the line above. If it has the style of
    // a comment or a backquote text, that piece may run on into this line, and lexing from here
    // would misread its rest as code.
    while (line > 0) {
        const long before = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line) - 1;
        const auto style = static_cast<ScriptStyle>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, before));
        if (style != ScriptStyle::Comment && style != ScriptStyle::Backquote)
            break;
        --line;
    }
    const int from = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    const QString text = editor.text(from, end);

    std::vector<ScriptStyleRun> runs;
    if (m_editor.ColoursWords())
        runs = ColourScriptText(text, GetScriptEditorSettings().userKeywords);
    // The runs are in order, so the byte count is carried along rather than counted from the start each time.
    int countedTo = 0;
    int bytes = 0;
    // Has to be called with offsets that do not go down. For "é{" offset 1 gives 2 bytes and
    // offset 2 gives 3, since the accented letter takes two bytes in UTF-8.
    const auto bytesBefore = [&](int offset) {
        bytes += static_cast<int>(QStringView(text).mid(countedTo, offset - countedTo).toUtf8().size());
        countedTo = offset;
        return bytes;
    };

    startStyling(from);
    int styled = 0;
    for (const ScriptStyleRun& run : runs) {
        const int runStart = bytesBefore(run.start);
        const int runEnd = bytesBefore(run.end);
        if (runStart > styled)
            setStyling(runStart - styled, static_cast<int>(ScriptStyle::Default));
        // Styling moves forward by lengths, so a run that began before the styled end gives only
        // its remainder.
        setStyling(runEnd - std::max(runStart, styled), static_cast<int>(run.style));
        styled = runEnd;
    }
    if (const int total = bytesBefore(static_cast<int>(text.size())); total > styled)
        setStyling(total - styled, static_cast<int>(ScriptStyle::Default));

    // Fold levels: a line stands at the lowest brace depth that it reaches and heads a block when it ends deeper; the
    // lines of a block comment lie one level below its first. Each line keeps the depth at its start as its state.
    const int lastLine = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    // The depth was stored when the lines above were styled; the first line starts at zero.
    int depth = line > 0 ? static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line)) : 0;
    auto run = runs.begin();
    int lineStart = 0;
    int commentEnd = -1;
    for (int current = line; current <= lastLine; ++current) {
        const qsizetype feed = text.indexOf(u'\n', lineStart);
        const int lineEnd = feed < 0 ? static_cast<int>(text.size()) : static_cast<int>(feed);
        editor.SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, current, depth);
        const bool insideComment = lineStart < commentEnd;
        int lowest = depth;
        bool commentOpens = false;
        // The iterator is carried from line to line, so each run changes the depth once. For "}
        // else {" at depth 1 the depth falls to 0 and returns to 1: the line stands at level 0
        // and, as it ends deeper than its lowest point, heads the next block.
        for (; run != runs.end() && run->start <= lineEnd; ++run) {
            // A comment that ends with this line's own feed does not reach the next line and opens
            // no block.
            if (run->style == ScriptStyle::Comment && run->end > lineEnd + 1 && text[run->start + 1] == u'*') {
                commentOpens = true;
                commentEnd = run->end;
            }
            // A closing brace without an opening one leaves the depth at zero instead of pulling
            // the following lines below the base level.
            depth = std::max(depth + BraceDepthChange(text, *run), 0);
            lowest = std::min(lowest, depth);
        }
        int level = kFoldBase + lowest + (insideComment ? 1 : 0);
        if (depth > lowest || commentOpens)
            level |= QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
        editor.SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, current, level);
        if (feed < 0)
            break;
        lineStart = lineEnd + 1;
    }
}

} // namespace zanvo
