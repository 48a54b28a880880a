/*
 * Edits a script in a Scintilla control and adds indenting, folding, bracket matching, syntax
 * marks, snippets and a context menu. Callers speak in UTF-16 offsets, while Scintilla counts
 * UTF-8 bytes, so OffsetToPosition and PositionToOffset stand between the two. The control keeps
 * no undo steps: it emits Edited and StoreRequested and hands the undo keys to the program's
 * commands. The shared editor settings drive the look; when their notifier fires, ApplySettings
 * brings colours, margins, folding and marks back in line. Keys pass through keyPressEvent, which
 * tries its own shortcuts and the indent rules before Scintilla's handling and then refreshes the
 * bracket and error marks.
 */
#include "framework/script/ScriptEditCtrl.h"

#include "framework/commands/EditCommandIds.h"
#include "framework/commands/Menus.h"
#include "framework/script/ScriptColouring.h"
#include "framework/script/ScriptEditorSettings.h"
#include "framework/script/ScriptFormatting.h"
#include "framework/script/ScriptSnippets.h"
#include "platform/Settings.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParsing.h"
#include "script/lexer/TextScanners.h"

#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace zanvo {

namespace {

// The ids that snippets carry in the context menu; none of them is a command.
constexpr CommandId kFirstSnippet = 1;

enum Margin { kLineNumberMargin, kSymbolMargin, kFoldMargin };
enum Marker { kCurrentLineMarker = 0, kErrorLineMarker = 1 };
// Scintilla leaves the indicators below 8 to lexers, so the editor's own start there.
enum Indicator { kErrorTextIndicator = 8, kStatementIndicator = 9 };
constexpr int kSymbolMarginWidth = 20;

using Sci = QsciScintillaBase;

bool IsBracket(QChar character)
{
    return QStringView(u"()[]{}").contains(character);
}

// Expects one of the six brackets; whatever is not listed gets an opening brace.
QString Partner(QChar bracket)
{
    switch (bracket.unicode()) {
    case u'(': return u")"_qs;
    case u')': return u"("_qs;
    case u'[': return u"]"_qs;
    case u']': return u"["_qs;
    case u'{': return u"}"_qs;
    default: return u"{"_qs;
    }
}

// A word at the caret runs up to the delimiters of the colouring, so it may hold "_".
bool IsWordText(QStringView text)
{
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// Stricter than IsWordText: an underscore makes the text fail.
bool IsLettersAndDigits(QStringView text)
{
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

ScriptEditCtrl::ScriptEditCtrl(QWidget* parent) : QsciScintilla(parent), m_colouring(new ScriptColouring(*this))
{
    setUtf8(true);
    setEolMode(EolUnix);
    setFrameShape(QFrame::NoFrame);
    setLexer(m_colouring.get());
    // Scintilla records no steps of its own, so the two undo histories cannot drift apart.
    SendScintilla(SCI_SETUNDOCOLLECTION, false);
    // The document's undo serves the script; these keys go to the program.
    for (const QsciCommand::Command command : {QsciCommand::Undo, QsciCommand::Redo}) {
        if (QsciCommand* bound = standardCommands()->find(command)) {
            bound->setKey(0);
            bound->setAlternateKey(0);
        }
    }
    markerDefine(RightArrow, kCurrentLineMarker);
    markerDefine(Background, kErrorLineMarker);
    indicatorDefine(TextColorIndicator, kErrorTextIndicator);
    indicatorDefine(FullBoxIndicator, kStatementIndicator);
    // The statement box is opaque, so it has to be drawn beneath the text to leave it readable.
    SendScintilla(SCI_INDICSETUNDER, kStatementIndicator, true);
    SendScintilla(SCI_INDICSETALPHA, kStatementIndicator, 255);
    SendScintilla(SCI_SETCARETWIDTH, 1);
    setMarginType(kSymbolMargin, SymbolMargin);
    setMarginMarkerMask(kSymbolMargin, 1 << kCurrentLineMarker);
    setMarginWidth(kSymbolMargin, kSymbolMarginWidth);
    setMarginLineNumbers(kLineNumberMargin, true);
    // The error marker is in no margin's mask. Scintilla then shows it as the background of the
    // whole line; adding it to a mask would move it into that margin.
    setMarginMarkerMask(kLineNumberMargin, 0);
    setMarginMarkerMask(kFoldMargin, SC_MASK_FOLDERS);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, true);
    // A collapsed block shows what it hides behind its first line: three dots for braces, "/**/" for a comment.
    SendScintilla(SCI_FOLDDISPLAYTEXTSETSTYLE, SC_FOLDDISPLAYTEXT_BOXED);
    // QScintilla's own handler would fold without the display text that ToggleFold sets, and both
    // together would fold and unfold on one click.
    disconnect(this, SIGNAL(SCN_MARGINCLICK(int, int, int)), this, SLOT(handleMarginClick(int, int, int)));
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this, [this](int position, int modifiers, int margin) {
        const int line = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, position));
        if (margin != kFoldMargin || !GetScriptEditorSettings().outlining)
            emit marginClicked(margin, line, Qt::KeyboardModifiers(modifiers));
        else if (SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG)
            ToggleFold(line);
    });
    // The caret's place is shown again as the mouse moves over the text.
    viewport()->setMouseTracking(true);
    AddCommands();
    ApplySettings();
    ApplyFont();

    // Connected after the first settings and font are applied, so setting up the control raises no
    // Edited or CaretMoved.
    connect(this, &QsciScintilla::textChanged, this, &ScriptEditCtrl::OnTextChanged);
    connect(this, &QsciScintilla::cursorPositionChanged, this, &ScriptEditCtrl::OnCaretMoved);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_settingText)
            emit Scrolled();
    });
    connect(&ScriptEditorSettingsNotifier::Get(), &ScriptEditorSettingsNotifier::Changed, this,
            &ScriptEditCtrl::ApplySettings);
}

ScriptEditCtrl::~ScriptEditCtrl()
{
    // The colouring is a member and is destroyed before the QsciScintilla base, so it is detached
    // while both still exist.
    setLexer(nullptr);
}

void ScriptEditCtrl::AddCommands()
{
    const auto writable = [this] { return m_editable && !isReadOnly(); };
    m_commands.Add(ID_EDIT_CUT, [this] { cut(); }).EnabledIf([this] { return hasSelectedText(); }).EnabledIf(writable);
    m_commands.Add(ID_EDIT_COPY, [this] { copy(); }).EnabledIf([this] { return hasSelectedText(); });
    m_commands.Add(ID_EDIT_PASTE, [this] { paste(); }).EnabledIf(writable);
    m_commands.Add(ID_EDIT_CLEAR, [this] { removeSelectedText(); })
        .EnabledIf([this] { return hasSelectedText(); })
        .EnabledIf(writable);
    // With 10 characters the command is on for the selection 0 to 9 and off for 0 to 10, where it
    // would change nothing.
    m_commands.Add(ID_EDIT_SELECT_ALL, [this] { selectAll(); }).EnabledIf([this] {
        const EditorRange range = GetSelection();
        return range.start > 0 || range.end < Length();
    });
    m_commands.Add(ID_EDIT_DESELECT_ALL, [this] { SetSelection(GetCaret(), GetCaret()); }).EnabledIf([this] {
        return hasSelectedText();
    });
    // The switches of the menu write only themselves, and every editor follows.
    const auto addSwitch = [this](CommandId id, bool ScriptEditorSettings::*member, QStringView entry) {
        m_commands
            .Add(id,
                 [member, entry] {
                     ScriptEditorSettings& settings = GetScriptEditorSettings();
                     settings.*member = !(settings.*member);
                     WriteProfileInt(u"ScriptPanel", entry, settings.*member);
                     emit ScriptEditorSettingsNotifier::Get().Changed();
                 })
            .CheckedIf([member] { return GetScriptEditorSettings().*member; });
    };
    addSwitch(ID_SCRIPT_SHOW_OUTLINING, &ScriptEditorSettings::outlining, u"OutL");
    addSwitch(ID_SCRIPT_SHOW_LINE_NUMBERS, &ScriptEditorSettings::lineNumbers, u"LNum");
    // Collapsing is offered while at least one block is open, expanding while at least one is
    // closed.
    m_commands.Add(ID_SCRIPT_COLLAPSE_ALL, [this] { SetAllFolds(true); }).EnabledIf([this] {
        return GetScriptEditorSettings().outlining && AnyFold(false);
    });
    m_commands.Add(ID_SCRIPT_EXPAND_ALL, [this] { SetAllFolds(false); }).EnabledIf([this] {
        return GetScriptEditorSettings().outlining && AnyFold(true);
    });
    m_commands.Add(ID_SCRIPT_REFORMAT, [this] { ReformatText(true); }).EnabledIf(writable);
    m_commands.Add(ID_SCRIPT_ADD_KEYWORD, [this] { ChangeUserKeyword(true); }).EnabledIf([this] {
        const QString word = GetKeywordCandidate();
        return !word.isEmpty() && !GetScriptEditorSettings().HasUserKeyword(word);
    });
    m_commands.Add(ID_SCRIPT_REMOVE_KEYWORD, [this] { ChangeUserKeyword(false); }).EnabledIf([this] {
        return GetScriptEditorSettings().HasUserKeyword(GetKeywordCandidate());
    });
}

QString ScriptEditCtrl::Text() const
{
    return text();
}

void ScriptEditCtrl::SetText(const QString& text)
{
    // While this flag is set, OnTextChanged emits no Edited and the scroll bar no Scrolled, so a
    // text loaded by the program is not taken for typing.
    const QScopedValueRollback guard(m_settingText, true);
    // The blocks of the old text hide nothing of the new one.
    SendScintilla(SCI_FOLDALL, SC_FOLDACTION_EXPAND);
    setText(text);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

// Clamps to the text: offsets at or below zero give 0, and those at or past the end give the byte
// length. In "é{" offset 1 is position 2, because the first letter takes two bytes.
int ScriptEditCtrl::OffsetToPosition(int offset) const
{
    if (offset <= 0)
        return 0;
    if (offset >= Length())
        return static_cast<int>(SendScintilla(SCI_GETLENGTH));
    return static_cast<int>(SendScintilla(SCI_POSITIONRELATIVECODEUNITS, 0L, static_cast<long>(offset)));
}

// Counts from the start of the text on each call, so a loop over many places does better to count
// from one to the next, as GetCollapsedBlocks does.
int ScriptEditCtrl::PositionToOffset(int position) const
{
    return static_cast<int>(SendScintilla(SCI_COUNTCODEUNITS, 0L, static_cast<long>(std::max(position, 0))));
}

int ScriptEditCtrl::Length() const
{
    return PositionToOffset(static_cast<int>(SendScintilla(SCI_GETLENGTH)));
}

EditorRange ScriptEditCtrl::GetSelection() const
{
    const int start = PositionToOffset(static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART)));
    const int end = PositionToOffset(static_cast<int>(SendScintilla(SCI_GETSELECTIONEND)));
    return {std::min(start, end), std::max(start, end)};
}

// A caret placed while the editor was narrow scrolls it sideways, and widening it does not scroll back: the line
// starts would stay hidden although the caret now fits with them in view.
void ScriptEditCtrl::resizeEvent(QResizeEvent* event)
{
    QsciScintilla::resizeEvent(event);
    const long offset = SendScintilla(SCI_GETXOFFSET);
    if (offset <= 0)
        return;
    // Adding the scroll offset gives the caret's place in the unscrolled line. With an offset of
    // 40 and the caret at 100 it is 140, which fits a view 300 wide, so the view goes back to the
    // line start.
    const long caretX = SendScintilla(SCI_POINTXFROMPOSITION, 0, SendScintilla(SCI_GETCURRENTPOS)) + offset;
    if (caretX < viewport()->width())
        SendScintilla(SCI_SETXOFFSET, 0);
}

// An end before the start gives an empty selection at the start. The caret is left at the end of
// the range.
void ScriptEditCtrl::SetSelection(int start, int end)
{
    end = std::max(end, start);
    SendScintilla(SCI_SETSEL, OffsetToPosition(start), OffsetToPosition(end));
}

int ScriptEditCtrl::GetCaret() const
{
    return PositionToOffset(static_cast<int>(SendScintilla(SCI_GETCURRENTPOS)));
}

// Works on Scintilla's target instead of the selection. Both ends are converted before the text
// changes, since the offsets belong to the old text; the length passed on is in bytes.
int ScriptEditCtrl::ReplaceRange(int start, int end, const QString& text)
{
    const int from = OffsetToPosition(start);
    SendScintilla(SCI_SETTARGETRANGE, from, OffsetToPosition(std::max(end, start)));
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
    return start;
}

void ScriptEditCtrl::ScrollRangeIntoView(int start, int end)
{
    const int from = OffsetToPosition(start);
    const int to = OffsetToPosition(end);
    // Lines hidden in a fold are opened first, as a hidden line cannot be scrolled to. If the
    // range does not fit the view, its start has priority, and the caret ends up there without a
    // selection.
    SendScintilla(SCI_ENSUREVISIBLE, SendScintilla(SCI_LINEFROMPOSITION, from));
    SendScintilla(SCI_SCROLLRANGE, to, from);
    SendScintilla(SCI_GOTOPOS, from);
}

int ScriptEditCtrl::GetFirstVisibleLine() const
{
    return static_cast<int>(SendScintilla(SCI_GETFIRSTVISIBLELINE));
}

void ScriptEditCtrl::SetFirstVisibleLine(int line)
{
    SendScintilla(SCI_SETFIRSTVISIBLELINE, std::max(line, 0));
}

// Returns a block for each fold header, open ones included, with its state in `collapsed`. The end
// is that of the block's last line without its line feed. RestoreCollapsedBlocks compares these
// offsets, so the two have to count alike.
std::vector<EditorBlock> ScriptEditCtrl::GetCollapsedBlocks() const
{
    std::vector<EditorBlock> blocks;
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    // Styling is what sets the fold levels of lines that have not been shown yet.
    const_cast<ScriptEditCtrl*>(this)->SendScintilla(SCI_COLOURISE, 0, -1);
    // The offset of every line start, each counted from the one before.
    std::vector<int> lineOffsets(lines + 1, 0);
    long previous = 0;
    for (int line = 1; line <= lines; ++line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long position = start < 0 ? SendScintilla(SCI_GETLENGTH) : start;
        lineOffsets[line] =
            lineOffsets[line - 1] + static_cast<int>(SendScintilla(SCI_COUNTCODEUNITS, previous, position));
        previous = position;
    }
    for (int line = 0; line < lines; ++line) {
        if (!(SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG))
            continue;
        const int last = static_cast<int>(SendScintilla(SCI_GETLASTCHILD, line, -1));
        const long lastStart = SendScintilla(SCI_POSITIONFROMLINE, last);
        const int end =
            lineOffsets[last] +
            static_cast<int>(SendScintilla(SCI_COUNTCODEUNITS, lastStart, SendScintilla(SCI_GETLINEENDPOSITION, last)));
        blocks.push_back({lineOffsets[line], end, !SendScintilla(SCI_GETFOLDEXPANDED, line)});
    }
    return blocks;
}

// Applies the saved states only if the text still has the same blocks at the same offsets;
// otherwise it returns false before changing any fold. A true result means that the blocks
// matched, not that all are closed again: the caret's line is made visible at the end, which may
// reopen a block around it.
bool ScriptEditCtrl::RestoreCollapsedBlocks(const std::vector<EditorBlock>& blocks)
{
    const std::vector<EditorBlock> current = GetCollapsedBlocks();
    if (blocks.size() != current.size())
        return false;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].start != current[i].start || blocks[i].end != current[i].end)
            return false;
    }
    const int caretLine = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS)));
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].collapsed != current[i].collapsed && blocks[i].start < Length())
            ToggleFold(static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, OffsetToPosition(blocks[i].start))));
    }
    SendScintilla(SCI_ENSUREVISIBLE, caretLine);
    return true;
}

void ScriptEditCtrl::SetStatementRange(int start, int end)
{
    const int length = static_cast<int>(SendScintilla(SCI_GETLENGTH));
    // The current indicator is one setting for the whole control, shared with the error mark, so
    // it is chosen before each clear or fill.
    SendScintilla(SCI_SETINDICATORCURRENT, kStatementIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, length);
    // Remembered even when it is not painted, so that ApplySettings can paint it once highlighting
    // is switched on. A negative start or an empty range just clears the old highlight.
    m_statementRange = {start, end};
    if (start >= 0 && end > start && GetScriptEditorSettings().highlightStatement && ColoursWords()) {
        const int from = OffsetToPosition(start);
        SendScintilla(SCI_INDICATORFILLRANGE, from, OffsetToPosition(end) - from);
    }
}

void ScriptEditCtrl::SetObjectCheck(std::function<ScriptCheckResult(bool recheck)> check)
{
    m_objectCheck = std::move(check);
    m_checkMode = CheckMode::Object;
}

void ScriptEditCtrl::RecheckSyntax()
{
    // The first call asks the object to check anew and drops the answer; CheckSyntax then asks
    // again without the flag and shows what it gets.
    if (m_checkMode == CheckMode::Object && m_objectCheck)
        m_objectCheck(true);
    CheckSyntax();
}

// Checks at once in the current mode, shows the message if the editor has the focus and moves the
// error mark. With checking switched off it only clears the mark. An empty text is not parsed.
void ScriptEditCtrl::CheckSyntax()
{
    if (!GetScriptEditorSettings().checkWhileTyping) {
        RemoveErrorMark();
        return;
    }
    ScriptCheckResult result;
    const QString text = Text();
    if (!text.isEmpty()) {
        switch (m_checkMode) {
        case CheckMode::Object:
            if (m_objectCheck)
                result = m_objectCheck(false);
            break;
        case CheckMode::None:
            // Without a mode the text may be either kind. If it fails as statements it falls
            // through to the expression parse, and the error shown is that of the expression.
            if (ParseScriptText(text, ScriptSyntax::Statements))
                break;
            [[fallthrough]];
        case CheckMode::Expression:
        case CheckMode::Statements: {
            const ScriptSyntax syntax =
                m_checkMode == CheckMode::Statements ? ScriptSyntax::Statements : ScriptSyntax::Expression;
            if (!ParseScriptText(text, syntax))
                result = {false, GetScriptError().message, GetScriptError().script.offset};
            break;
        }
        }
    }
    // A valid text leaves no message, which takes that of an error just mended out of the status bar.
    if (hasFocus())
        Host().ShowStatus(result.message);
    MarkError(result);
}

void ScriptEditCtrl::MarkError(const ScriptCheckResult& result)
{
    RemoveErrorMark();
    if (result.valid || result.offset < 0)
        return;
    // For "a\n\n" with the error at offset 3, the last two lines are empty, so the position steps
    // back to 1 and the first line is marked.
    int position = OffsetToPosition(result.offset);
    // An error on an empty line is shown on the nearest line above that has text.
    while (position > 0) {
        const long line = SendScintilla(SCI_LINEFROMPOSITION, position);
        if (SendScintilla(SCI_POSITIONFROMLINE, line) != SendScintilla(SCI_GETLINEENDPOSITION, line))
            break;
        position = static_cast<int>(SendScintilla(SCI_POSITIONBEFORE, position));
    }
    m_errorLine = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, position));
    markerAdd(m_errorLine, kErrorLineMarker);
    const long from = SendScintilla(SCI_POSITIONFROMLINE, m_errorLine);
    SendScintilla(SCI_SETINDICATORCURRENT, kErrorTextIndicator);
    SendScintilla(SCI_INDICATORFILLRANGE, from, SendScintilla(SCI_GETLINEENDPOSITION, m_errorLine) - from);
    if (std::exchange(m_lastErrorState, true) != true)
        viewport()->update();
}

void ScriptEditCtrl::RemoveErrorMark()
{
    markerDeleteAll(kErrorLineMarker);
    SendScintilla(SCI_SETINDICATORCURRENT, kErrorTextIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
    m_errorLine = -1;
    if (std::exchange(m_lastErrorState, false))
        viewport()->update();
}

// When this is false, styleText finds no runs, the colours become plain and the statement
// highlight is left out. A change of what it depends on therefore needs ApplyColours and a
// recolour.
bool ScriptEditCtrl::ColoursWords() const
{
    return m_editable && !m_disabledLook && isEnabled();
}

void ScriptEditCtrl::ApplySettings()
{
    const ScriptEditorSettings& settings = GetScriptEditorSettings();
    setTabWidth(settings.indentWidth);
    setIndentationWidth(settings.indentWidth);
    // The old value is read before it is overwritten: tabs already in the text are converted only
    // when the setting changes from keeping them to not keeping them.
    const bool hadTabs = indentationsUseTabs();
    setIndentationsUseTabs(settings.keepTabs);
    ApplyColours();
    ApplyMargins();
    SetOutlining(settings.outlining);
    if (hadTabs && !settings.keepTabs && Text().contains(u'\t'))
        ReformatText(false);
    // If checking has just been switched off, this call takes the mark away.
    if (HasErrorMark())
        CheckSyntax();
    SetStatementRange(m_statementRange.start, m_statementRange.end);
    recolor();
    viewport()->update();
}

// The selection colours depend on the focus, so both focus events call this again. A plain look
// gives the styles one text colour and one background from the palette.
void ScriptEditCtrl::ApplyColours()
{
    const ScriptEditorSettings& settings = GetScriptEditorSettings();
    using S = ScriptEditorSettings;
    const bool plain = !ColoursWords();
    const QColor text = plain ? palette().color(QPalette::WindowText) : settings.GetColour(S::TextColour);
    const QColor background = plain ? palette().color(QPalette::Button) : settings.GetColour(S::Background);
    const std::pair<ScriptStyle, S::Colour> styleColours[] = {
        {ScriptStyle::Default, S::TextColour},      {ScriptStyle::Keyword, S::KeywordColour},
        {ScriptStyle::Comment, S::CommentColour},   {ScriptStyle::String, S::StringColour},
        {ScriptStyle::Number, S::NumberColour},     {ScriptStyle::Operator, S::OperatorColour},
        {ScriptStyle::Backquote, S::CommentColour},
    };
    m_colouring->setDefaultPaper(background);
    m_colouring->setDefaultColor(text);
    for (const auto& [style, colour] : styleColours) {
        m_colouring->setColor(plain ? text : settings.GetColour(colour), static_cast<int>(style));
        m_colouring->setPaper(background, static_cast<int>(style));
    }
    setSelectionForegroundColor(settings.GetColour(hasFocus() ? S::SelectedText : S::InactiveSelectedText));
    setSelectionBackgroundColor(settings.GetColour(hasFocus() ? S::SelectedBackground : S::InactiveSelectedBackground));
    setFoldMarginColors(settings.GetColour(S::OutlineLines), settings.GetColour(S::OutlineBackground));
    setMarginsForegroundColor(settings.GetColour(S::LineNumberText));
    setMarginsBackgroundColor(plain ? background : settings.GetColour(S::LineNumberBackground));
    SendScintilla(SCI_SETMARGINTYPEN, kSymbolMargin, SC_MARGIN_COLOUR);
    SendScintilla(SCI_SETMARGINBACKN, kSymbolMargin, plain ? background : settings.GetColour(S::SideStrip));
    setMarkerBackgroundColor(settings.GetColour(S::CurrentLineMarker), kCurrentLineMarker);
    setMarkerForegroundColor(settings.GetColour(S::CurrentLineMarker), kCurrentLineMarker);
    setMarkerBackgroundColor(settings.GetColour(S::ErrorBackground), kErrorLineMarker);
    setIndicatorForegroundColor(settings.GetColour(S::ErrorText), kErrorTextIndicator);
    setIndicatorForegroundColor(settings.GetColour(S::StatementBackground), kStatementIndicator);
    setMatchedBraceForegroundColor(settings.GetColour(S::MatchedBracketText));
    setMatchedBraceBackgroundColor(settings.GetColour(S::MatchedBracketBackground));
    setCaretForegroundColor(text);
}

void ScriptEditCtrl::ApplyMargins()
{
    const ScriptEditorSettings& settings = GetScriptEditorSettings();
    const bool shown = settings.lineNumbers && !m_disabledLook;
    // Five zeros set the width, which leaves room for numbers of up to five digits.
    setMarginWidth(kLineNumberMargin, shown ? u"00000"_qs : QString());
    if (!shown)
        setMarginWidth(kLineNumberMargin, 0);
    setMarginWidth(kSymbolMargin, m_disabledLook ? 0 : kSymbolMarginWidth);
}

void ScriptEditCtrl::SetOutlining(bool on)
{
    setFolding(on && !m_disabledLook ? BoxedTreeFoldStyle : NoFoldStyle, kFoldMargin);
    // setFolding gives the margin a width of its own, so this has to follow it. A font size of 10
    // gives 15 pixels, and a size of 6 gives the minimum of 12.
    if (on)
        setMarginWidth(kFoldMargin, std::max(GetScriptEditorSettings().fontSize * 3 / 2, 12));
}

void ScriptEditCtrl::ApplyFont()
{
    const ScriptEditorSettings& settings = GetScriptEditorSettings();
    QFont font(settings.GetFontName(), settings.fontSize);
    font.setStyleHint(QFont::Monospace);
    // The system's fixed font steps in only when the chosen family is not installed. A
    // proportional font that the user has and picked on purpose is kept.
    if (!QFontInfo(font).fixedPitch() && !QFontDatabase::families().contains(settings.GetFontName()))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int style = 0; style < static_cast<int>(ScriptStyle::kCount); ++style)
        m_colouring->setFont(font, style);
    m_colouring->setDefaultFont(font);
    setMarginsFont(font);
    if (settings.checkWhileTyping)
        RecheckSyntax();
    else
        RemoveErrorMark();
}

void ScriptEditCtrl::SetEditable(bool editable)
{
    if (std::exchange(m_editable, editable) == editable)
        return;
    setReadOnly(!editable);
    ApplyColours();
    recolor();
    viewport()->update();
}

// Text and background get the same colour, so the script cannot be read while the disabled look is
// on.
void ScriptEditCtrl::ApplyDisabledColours()
{
    const QColor face = palette().color(QPalette::Button);
    m_colouring->setDefaultPaper(face);
    for (int style = 0; style < static_cast<int>(ScriptStyle::kCount); ++style) {
        m_colouring->setPaper(face, style);
        m_colouring->setColor(face, style);
    }
    setMarginsBackgroundColor(face);
}

void ScriptEditCtrl::SetDisabledLook(bool on)
{
    if (std::exchange(m_disabledLook, on) == on)
        return;
    if (on) {
        ApplyDisabledColours();
        ApplyMargins();
        SetOutlining(false);
    } else {
        // ApplySettings alone is enough to undo the disabled look, as it sets colours, margins and
        // folding again from the settings.
        ApplySettings();
    }
    recolor();
}

void ScriptEditCtrl::OnTextChanged()
{
    // Runs before the flag is tested, because a text set by the program can leave hidden lines
    // behind as well.
    ShowStrayHiddenLines();
    if (m_settingText)
        return;
    ClearBracketHighlight();
    emit Edited();
}

void ScriptEditCtrl::OnCaretMoved()
{
    ShowCurrentLine();
    // While checking is off nothing would renew the mark, so it goes as soon as the caret moves.
    if (!GetScriptEditorSettings().checkWhileTyping && HasErrorMark())
        RemoveErrorMark();
    if (hasFocus())
        ReportCaret();
}

void ScriptEditCtrl::ReportCaret()
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    const int lineStart = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, line));
    const int column = PositionToOffset(OffsetToPosition(GetCaret())) - PositionToOffset(lineStart);
    emit CaretMoved(line + 1, column + 1, overwriteMode());
}

void ScriptEditCtrl::ShowCurrentLine()
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    // Moves within a line cost nothing. Callers that need the arrow drawn again on the same line
    // set m_currentLine to -1 first.
    if (line == m_currentLine)
        return;
    markerDeleteAll(kCurrentLineMarker);
    m_currentLine = line;
    if (!Text().isEmpty() || hasFocus())
        markerAdd(line, kCurrentLineMarker);
}

// Lights up the partner of the bracket at `offset` and keeps its offset in m_matchedBracket. With
// no bracket there it returns early and leaves the old value, so callers clear the highlight
// first.
void ScriptEditCtrl::HighlightBracket(int offset)
{
    const QString text = Text();
    if (offset < 0 || offset >= text.size() || !IsBracket(text[offset]))
        return;
    const QChar bracket = text[offset];
    const bool opens = QStringView(u"([{").contains(bracket);
    const CScriptSource source(text);
    // The search takes the opening bracket before the closing one in both directions, so for a
    // closing bracket the two swap places.
    const int partner = opens ? source.FindMatchingDelimiter(QString(bracket), Partner(bracket), offset)
                              : source.FindMatchingDelimiter(Partner(bracket), QString(bracket), offset);
    m_matchedBracket = partner;
    if (partner >= 0)
        SendScintilla(SCI_BRACEHIGHLIGHT, OffsetToPosition(partner), -1L);
}

void ScriptEditCtrl::ClearBracketHighlight()
{
    if (std::exchange(m_matchedBracket, -1) >= 0)
        SendScintilla(SCI_BRACEHIGHLIGHT, -1L, -1L);
}

// Takes the bracket after the caret or, failing that, the one before it. In "(a)" with the caret
// at 3, offset 2 holds the closing bracket, its partner is at 0 and the caret moves there.
void ScriptEditCtrl::GoToMatchingBracket()
{
    ClearBracketHighlight();
    const QString text = Text();
    int offset = GetCaret();
    if (offset >= text.size() || !IsBracket(text[offset]))
        --offset;
    HighlightBracket(offset);
    if (m_matchedBracket >= 0)
        SetSelection(m_matchedBracket, m_matchedBracket);
}

// A selection must consist of letters and digits alone. Without one the word around the caret is
// taken, which may hold underscores: a caret inside "my_var" gives the whole name, while selecting
// that name gives nothing.
QString ScriptEditCtrl::GetKeywordCandidate() const
{
    if (hasSelectedText()) {
        const QString selected = selectedText();
        return IsLettersAndDigits(selected) ? selected : QString();
    }
    const QString text = Text();
    int start = GetCaret();
    int end = start;
    while (start > 0 && IsWordText(QStringView(text).mid(start - 1, 1)))
        --start;
    while (end < text.size() && IsWordText(QStringView(text).mid(end, 1)))
        ++end;
    return text.mid(start, end - start);
}

void ScriptEditCtrl::ChangeUserKeyword(bool add)
{
    const QString word = GetKeywordCandidate();
    if (word.isEmpty())
        return;
    ScriptEditorSettings& settings = GetScriptEditorSettings();
    if (add && !settings.userKeywords.contains(word))
        settings.userKeywords.append(word);
    else if (!add)
        settings.userKeywords.removeAll(word);
    settings.Save();
}

void ScriptEditCtrl::SetAllFolds(bool collapsed)
{
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    int first = -1;
    for (int line = 0; line < lines; ++line) {
        const bool header = SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG;
        // Collapsing picks the headers that are expanded and expanding those that are not, so a
        // toggle brings each one to the wanted state.
        if (header && SendScintilla(SCI_GETFOLDEXPANDED, line) == collapsed) {
            ToggleFold(line);
            if (first < 0)
                first = line;
        }
    }
    // Brings the topmost changed block into view, as the lines shown before may now be hidden.
    if (first >= 0)
        SendScintilla(SCI_ENSUREVISIBLE, first);
}

void ScriptEditCtrl::ToggleFold(int line)
{
    // A block comment runs on into the next line; a block of braces does not.
    const long next = SendScintilla(SCI_POSITIONFROMLINE, line + 1);
    const bool comment = next > 0 && SendScintilla(SCI_GETSTYLEAT, next) == static_cast<long>(ScriptStyle::Comment);
    SendScintilla(SCI_TOGGLEFOLDSHOWTEXT, static_cast<uintptr_t>(line), comment ? "/**/" : "...");
}

// An edit can remove the header of a collapsed block and leave its lines hidden with nothing to
// click on. A hidden line is shown again unless one of the fold parents above it is still
// collapsed. The first test skips the walk when nothing is hidden.
void ScriptEditCtrl::ShowStrayHiddenLines()
{
    if (SendScintilla(SCI_GETALLLINESVISIBLE))
        return;
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    for (int line = 0; line < lines; ++line) {
        if (SendScintilla(SCI_GETLINEVISIBLE, line))
            continue;
        bool held = false;
        for (long parent = SendScintilla(SCI_GETFOLDPARENT, line); parent >= 0 && !held;
             parent = SendScintilla(SCI_GETFOLDPARENT, parent))
            held = !SendScintilla(SCI_GETFOLDEXPANDED, parent);
        if (!held)
            SendScintilla(SCI_SHOWLINES, line, line);
    }
}

// Goes through GetCollapsedBlocks and so styles the whole text first; otherwise blocks further
// down might not be known yet.
bool ScriptEditCtrl::AnyFold(bool collapsed) const
{
    return std::ranges::any_of(GetCollapsedBlocks(),
                               [collapsed](const EditorBlock& block) { return block.collapsed == collapsed; });
}

// Puts back the caret's line and the scroll position by line number; the caret's column is not
// kept. An unchanged text returns early, so it is neither marked as edited nor stored.
void ScriptEditCtrl::ReformatText(bool reindent)
{
    const QString text = Text();
    const QString reformatted = ReformatScriptText(text, GetScriptEditorSettings(), reindent);
    if (reformatted == text)
        return;
    const int firstLine = GetFirstVisibleLine();
    const int caretLine = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS)));
    ReplaceRange(0, Length(), reformatted);
    SendScintilla(SCI_GOTOLINE, caretLine);
    SetFirstVisibleLine(firstLine);
    RemoveErrorMark();
    // Replacing the whole text disturbs the line markers, so the arrow is removed and its
    // remembered line forgotten to have it drawn afresh.
    markerDeleteAll(kCurrentLineMarker);
    m_currentLine = -1;
    ShowCurrentLine();
    emit StoreRequested();
}

// The range refers to the text before the change and the caret to the text after it.
void ScriptEditCtrl::Replace(const TextReplacement& replacement)
{
    ReplaceRange(static_cast<int>(replacement.from), static_cast<int>(replacement.to), replacement.text);
    SetSelection(static_cast<int>(replacement.caret), static_cast<int>(replacement.caret));
}

void ScriptEditCtrl::InsertSnippet(const QString& caption)
{
    const TextReplacement insertion = InsertionForMenuText(caption);
    const EditorRange selection = GetSelection();
    // The caption's caret counts from the start of the inserted text, so the start of the
    // selection is added.
    Replace({selection.start, selection.end, insertion.text, selection.start + insertion.caret});
    setFocus();
}

// Returns true when the key has been dealt with; on false keyPressEvent gives it to Scintilla.
bool ScriptEditCtrl::HandleIndentKey(QKeyEvent& event)
{
    const ScriptEditorSettings& settings = GetScriptEditorSettings();
    // The keypad flag is dropped so that the keypad's Enter indents like Return.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        const EditorRange selection = GetSelection();
        // The selected text goes first, because the indent is worked out from the text as it is
        // without it.
        if (selection.start != selection.end)
            ReplaceRange(selection.start, selection.end, {});
        Replace(IndentForEditorNewLine(Text(), selection.start, settings));
        return true;
    }
    if (event.key() == Qt::Key_Tab && modifiers == Qt::NoModifier && !hasSelectedText()) {
        Replace(IndentForEditorTab(GetCaret(), settings));
        return true;
    }
    const bool backTab =
        event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier);
    // With a selection Tab shifts the line. Selections over several lines are turned down there
    // and fall to Scintilla's own indenting.
    if ((event.key() == Qt::Key_Tab && modifiers == Qt::NoModifier) || backTab)
        return IndentSelectionInLine(backTab);
    if (event.text() == u"}" && !hasSelectedText()) {
        Replace(IndentForEditorClosingBrace(Text(), GetCaret(), settings));
        return true;
    }
    return false;
}

bool ScriptEditCtrl::IndentSelectionInLine(bool outdent)
{
    // A selection within one line indents or outdents that line, and moves with its text.
    const EditorRange selection = GetSelection();
    const QString text = Text();
    // Finds the last line feed before the selection: in "ab\n  cd" a selection from 5 finds the
    // feed at 2, and the line starts at 3. Zero is handled apart, because a search from -1 would
    // begin at the end of the text.
    const qsizetype lineStart = selection.start == 0 ? 0 : text.lastIndexOf(u'\n', selection.start - 1) + 1;
    const qsizetype feed = text.indexOf(u'\n', lineStart);
    const qsizetype lineEnd = feed < 0 ? text.size() : feed;
    const bool beginsWithBlank = lineStart < lineEnd && (text[lineStart] == u' ' || text[lineStart] == u'\t');
    // Tab shifts only a line that already begins with a blank; Shift and Tab have no such
    // condition.
    if (selection.start == selection.end || selection.end > lineEnd || (!outdent && !beginsWithBlank))
        return false;
    const int lengthBefore = Length();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, OffsetToPosition(selection.start));
    const int width = std::max(GetScriptEditorSettings().indentWidth, 1);
    const int indentation = static_cast<int>(SendScintilla(SCI_GETLINEINDENTATION, line));
    // Goes to the next multiple of the width, not by a fixed step. With a width of 4, an
    // indentation of 6 becomes 4 outwards and 8 inwards, and one of 4 becomes 0 or 8.
    const int wanted = outdent ? std::max((indentation - 1) / width * width, 0) : (indentation / width + 1) * width;
    SendScintilla(SCI_SETLINEINDENTATION, line, wanted);
    const int change = Length() - lengthBefore;
    // The selection moves by as many characters as the line gained or lost, but not past the line
    // start. At least one character stays selected, so that pressing the key again shifts the line
    // once more.
    const int start = std::max(selection.start + change, static_cast<int>(lineStart));
    SetSelection(start, std::max(selection.end + change, start + 1));
    return true;
}

void ScriptEditCtrl::keyPressEvent(QKeyEvent* event)
{
    // Without editing the keyboard is shut off altogether, the arrows and the copy key included;
    // copying remains in the context menu.
    if (!m_editable) {
        QApplication::beep();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->keyCombination() == (Qt::CTRL | Qt::Key_Y) ||
        event->matches(QKeySequence::Redo)) {
        // What has been typed becomes an undo step of its own first.
        emit StoreRequested();
        Commands().Run(event->matches(QKeySequence::Undo) ? ID_EDIT_UNDO : ID_EDIT_REDO, this);
        setFocus();
        return;
    }
    if (event->keyCombination() == (Qt::CTRL | Qt::Key_BracketRight)) {
        GoToMatchingBracket();
        return;
    }
    if (event->matches(QKeySequence::Cut) && !hasSelectedText()) {
        QApplication::beep();
        return;
    }
    if (event->keyCombination() == (Qt::CTRL | Qt::SHIFT | Qt::Key_A)) {
        SetSelection(GetCaret(), GetCaret());
        return;
    }
    ClearBracketHighlight();
    if (!HandleIndentKey(*event))
        QsciScintilla::keyPressEvent(event);
    // A bracket just typed stands before the caret, hence the offset. Keys without text, such as
    // the arrows, light up nothing and start no check.
    if (GetScriptEditorSettings().matchBrackets && !event->text().isEmpty())
        HighlightBracket(GetCaret() - 1);
    if (GetScriptEditorSettings().checkWhileTyping && !event->text().isEmpty())
        CheckSyntax();
}

void ScriptEditCtrl::focusInEvent(QFocusEvent* event)
{
    QsciScintilla::focusInEvent(event);
    ApplyColours();
    // Forgetting the line forces the arrow to be set again: in an empty text without the focus it
    // was left out.
    m_currentLine = -1;
    ShowCurrentLine();
    // The caret may have been placed while something else had the focus, an insert menu for one.
    ReportCaret();
    emit FocusGained();
}

void ScriptEditCtrl::focusOutEvent(QFocusEvent* event)
{
    QsciScintilla::focusOutEvent(event);
    ClearBracketHighlight();
    ApplyColours();
    emit FocusLost();
}

void ScriptEditCtrl::changeEvent(QEvent* event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    GetScriptEditorSettings().FollowSystemColours();
    // The disabled look has to survive a change of palette, so it takes its new face colour
    // instead of the ordinary colours.
    m_disabledLook ? ApplyDisabledColours() : ApplyColours();
    recolor();
    viewport()->update();
}

void ScriptEditCtrl::mouseMoveEvent(QMouseEvent* event)
{
    QsciScintilla::mouseMoveEvent(event);
    // While the left button is down the selection itself moves the caret, and OnCaretMoved reports
    // it.
    if (hasFocus() && !(event->buttons() & Qt::LeftButton))
        ReportCaret();
}

void ScriptEditCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QsciScintilla::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        SelectBackquoteBlock(event->modifiers() & Qt::ShiftModifier);
}

// Pairs the backquotes of the caret's line from left to right and selects the pair around the
// caret, quotes included. In "a `b c` d" the quotes are at 2 and 6, so a caret at 4 selects 2 to
// 7. A quote without a partner on the same line ends the search. With `extend` the start of an
// existing selection is kept if it lies further left.
void ScriptEditCtrl::SelectBackquoteBlock(bool extend)
{
    const QString text = Text();
    const int caret = GetCaret();
    const qsizetype lineStart = caret == 0 ? 0 : text.lastIndexOf(u'\n', caret - 1) + 1;
    qsizetype lineEnd = text.indexOf(u'\n', caret);
    if (lineEnd < 0)
        lineEnd = text.size();
    for (qsizetype open = text.indexOf(u'`', lineStart); open >= 0 && open < lineEnd;) {
        const qsizetype close = text.indexOf(u'`', open + 1);
        if (close < 0 || close >= lineEnd)
            break;
        if (caret > open && caret <= close) {
            const EditorRange selection = GetSelection();
            const int anchor = extend && selection.start != selection.end ? selection.start : static_cast<int>(open);
            SetSelection(std::min(anchor, static_cast<int>(open)), static_cast<int>(close + 1));
            return;
        }
        open = text.indexOf(u'`', close + 1);
    }
}

void ScriptEditCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A script that cannot be edited gets a short menu without the commands that change text.
    if (!m_editable) {
        QMenu menu(this);
        AddMenuItems(menu, {ID_EDIT_COPY, kSeparator, ID_EDIT_SELECT_ALL, ID_EDIT_DESELECT_ALL});
        UpdateMenuCommandUI(menu, this);
        if (const CommandId chosen = TrackPopupCommandNoUpdate(menu, event->globalPos()); chosen != kNoCommand)
            Commands().Run(chosen, this);
        return;
    }
    MenuItems items = {ID_EDIT_UNDO,
                       ID_EDIT_REDO,
                       kSeparator,
                       ID_EDIT_CUT,
                       ID_EDIT_COPY,
                       ID_EDIT_PASTE,
                       ID_EDIT_CLEAR,
                       kSeparator,
                       ID_EDIT_SELECT_ALL,
                       ID_EDIT_DESELECT_ALL,
                       kSeparator,
                       ID_SCRIPT_SHOW_OUTLINING,
                       ID_SCRIPT_COLLAPSE_ALL,
                       ID_SCRIPT_EXPAND_ALL,
                       ID_SCRIPT_SHOW_LINE_NUMBERS,
                       ID_SCRIPT_REFORMAT,
                       kSeparator,
                       ID_SCRIPT_ADD_KEYWORD,
                       ID_SCRIPT_REMOVE_KEYWORD,
                       kSeparator};
    MenuItems snippets = ScriptSnippetMenu(kFirstSnippet);
    CommandId snippetEnd = kFirstSnippet;
    // Relies on the snippets being numbered in sequence, with none for the submenu titles:
    // submenus of 3 and 2 entries use the ids 1 to 5, and the end is 6. The children are counted
    // before the items are moved out of `snippets`.
    for (const MenuItem& submenu : snippets)
        snippetEnd += static_cast<CommandId>(submenu.children.size());
    std::ranges::move(snippets, std::back_inserter(items));
    items.push_back(kSeparator);
    items.push_back(ID_SCRIPT_EDITOR_PREFERENCES);
    QMenu menu(this);
    AddMenuItems(menu, items);
    UpdateMenuCommandUI(menu, this);
    const CommandId chosen = TrackPopupCommandNoUpdate(menu, event->globalPos());
    if (chosen == kNoCommand)
        return;
    // Ids in the snippet range stand for captions to insert; the rest are commands, so no command
    // in this menu may have an id in that range.
    if (chosen >= kFirstSnippet && chosen < snippetEnd)
        InsertSnippet(GetMenuCommandText(menu, chosen));
    else
        Commands().Run(chosen, this);
}

} // namespace zanvo
