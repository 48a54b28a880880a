/*
 * Shows the script of the selected object as an outline tree, a text editor and an assist pane
 * with a dialog for the statement at the caret. When the caret settles, RebuildAssistPane() copies
 * the event found there into a temporary list, converts the statement's text into an object below
 * it and picks a dialog for that. ApplyStatementEdit() goes the other way and writes the statement
 * object's text back over m_statementRange in the editor. While the page changes the script
 * itself, m_busy keeps the resulting notifications from reloading it halfway. Layout() hides the
 * outline or the assist pane when the page is too small for them.
 */
#include "panels/script/ActionPage.h"

#include "framework/controls/FlatControls.h"
#include "framework/controls/MenuButton.h"
#include "framework/look/ToolTips.h"
#include "framework/script/ScriptEditorSettings.h"
#include "model/DocObj.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/EventList.h"
#include "model/symbol/SymbolObj.h"
#include "panels/script/ActionTree.h"
#include "panels/script/EventScriptDlg.h"
#include "panels/script/ScriptPrefsPages.h"
#include "platform/StringTable.h"
#include "script/ScriptErrors.h"
#include "script/lexer/TextScanners.h"
#include "stage/events/EventMenus.h"
#include "stage/workspace/Panels.h"
#include "stage/workspace/Workspace.h"
#include "statements/ExpressionStatements.h"
#include "statements/StatementConverter.h"
#include "statements/events/EventParser.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTimer>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SCRIPT_PANEL_TITLE, 7006, "Script");
ZANVO_TEXT(IDS_SCRIPT_ADD, 0, "Add Script");
ZANVO_TEXT(IDS_TIP_SCRIPT_ADD, 1007, "Add script to the selected object or frame");
ZANVO_TEXT(IDS_TIP_SCRIPT_OUTLINE, 1010, "Show/hide script outline pane");
ZANVO_TEXT(IDS_TIP_SCRIPT_ASSIST, 2909, "Show/hide assist pane");
ZANVO_TEXT(IDS_TIP_SCRIPT_ERRORS, 2919, "Highlight script errors");
ZANVO_TEXT(IDS_TIP_SCRIPT_SETTINGS, 2897, "Script editor preferences");
ZANVO_TEXT(IDS_TIP_SCRIPT_TREE, 1035, "This is the script for the selected object or frame");
ZANVO_TEXT(IDS_TIP_SCRIPT_SPLITTER, 1020, "Drag this splitter to adjust the size of the two panes");
ZANVO_TEXT(IDS_UNDO_CHANGE_STATEMENT, 0, "Change statement %1");

constexpr int kAssistHeight = 100;

QToolButton* NewToggle(QAnyStringView icon, const QString& tip)
{
    auto* button = new CFlatButton(icon, tip);
    button->setCheckable(true);
    button->setObjectName(tip);
    return button;
}

// Creates the copy through the event's runtime class, so that it has the same type as the
// original. If the class creates nothing, or something that is no event, a plain CEventObj takes
// its place. The parent is set before the contents are copied.
std::unique_ptr<CEventObj> CopyEvent(const CEventObj& event, CZanvoObj* parent)
{
    std::unique_ptr<CEventObj> copy;
    if (const CRuntimeClass* kind = event.GetRuntimeClass()) {
        std::unique_ptr<CObject> made = kind->CreateObject();
        if (auto* asEvent = dynamic_cast<CEventObj*>(made.get())) {
            // Ownership is given up only after the cast has succeeded; otherwise the created
            // object is deleted with its pointer.
            made.release();
            copy.reset(asEvent);
        }
    }
    if (!copy)
        copy = std::make_unique<CEventObj>();
    copy->SetParent(parent);
    copy->CopyEventFrom(event);
    return copy;
}

// A statement that is the head of an event is edited as the event.
bool IsEventHead(const QString& text)
{
    // Reading the selection is no compile: what it raises must not stand as the first error of the next one.
    const ScriptErrorScope quiet;
    ScriptTextReader reader(text);
    return ParseObjectEvents(reader.stream, EventParsing::Check, nullptr, false) != nullptr;
}

} // namespace

CActionPage::CActionPage() : CTextPropPage(IDS_SCRIPT_PANEL_TITLE)
{
    // A negative number means that no position was chosen, and then ApplySplitterFraction() leaves
    // the splitter alone. The stored settings are read before BuildControls(), which ends in
    // Layout() and needs them.
    const int stored = kOptionScriptSplitter.Get();
    m_splitterFraction = stored < 0 ? -1.0 : static_cast<double>(stored) / kSplitterUnits;
    m_outlineShown = kOptionScriptOutlineShown.Get();
    m_assistShown = kOptionScriptAssistShown.Get();
    setMinimumSize(kMinimumPaneWidth, kMinimumPaneWidth);
    BuildControls();
    m_commands.Add(ID_SCRIPT_EDITOR_PREFERENCES, [this] {
        ShowScriptEditorPreferences(this);
        m_editorDlg->setFocus();
    });
}

CActionPage::~CActionPage()
{
    SaveSettings();
    DestroyDialog();
    DropTemporaryStatement();
}

void CActionPage::SaveSettings() const
{
    // The reverse of the constructor's conversion: the fraction is stored in whole units, an unset
    // one as -1.
    kOptionScriptSplitter.Set(
        m_splitterFraction < 0 ? -1 : static_cast<int>(std::lround(m_splitterFraction * kSplitterUnits)));
    kOptionScriptOutlineShown.Set(m_outlineShown);
    kOptionScriptAssistShown.Set(m_assistShown);
}

void CActionPage::BuildControls()
{
    m_buttonRow = new QWidget;
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins({});
    row->setSpacing(1);
    m_addButton = new CMenuButton;
    m_addButton->SetCaption(IDS_SCRIPT_ADD);
    m_addButton->SetExtraStyleFlag(true);
    m_addButton->SetItems(GetEventsMenu());
    SetTip(m_addButton, IDS_TIP_SCRIPT_ADD);
    row->addWidget(m_addButton);
    m_outlineCheck = NewToggle("view-list-tree", IDS_TIP_SCRIPT_OUTLINE);
    m_assistCheck = NewToggle("view-split-top-bottom", IDS_TIP_SCRIPT_ASSIST);
    m_errorsCheck = NewToggle("data-warning", IDS_TIP_SCRIPT_ERRORS);
    for (QToolButton* check : {m_outlineCheck, m_assistCheck, m_errorsCheck})
        row->addWidget(check);
    m_settingsButton = new CFlatButton("configure", IDS_TIP_SCRIPT_SETTINGS);
    row->addWidget(m_settingsButton);
    row->addStretch();

    m_caption = new QLabel;
    m_caption->setAutoFillBackground(true);
    // By role, so that the caption follows a change of the desktop's colours.
    m_caption->setBackgroundRole(QPalette::Dark);
    m_caption->setForegroundRole(QPalette::HighlightedText);
    m_assistArea = new QWidget;
    m_assistArea->setMinimumHeight(kAssistHeight);
    auto* assistLayout = new QVBoxLayout(m_assistArea);
    assistLayout->setContentsMargins({});

    m_tree = new CActionTree;
    m_tree->setMinimumWidth(kMinimumPaneWidth);
    SetTip(m_tree, IDS_TIP_SCRIPT_TREE);
    m_tree->onDeleteKey = [this] { m_editorDlg->setFocus(); };
    m_editorDlg = new CEventScriptDlg;
    m_editorDlg->setMinimumSize(kMinimumPaneWidth, kMinimumEditorHeight);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(kSplitterWidth);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_editorDlg);
    // The editor takes the extra width when the page grows.
    m_splitter->setStretchFactor(1, 1);
    SetTip(m_splitter->handle(1), IDS_TIP_SCRIPT_SPLITTER);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    column->addWidget(m_buttonRow);
    column->addWidget(m_caption);
    column->addWidget(m_assistArea);
    column->addWidget(m_splitter, 1);
    setFocusProxy(m_editorDlg);

    // The buttons are connected by clicked, which setChecked() does not emit, so LoadControls()
    // and Layout() can set them without coming back here.
    connect(m_outlineCheck, &QToolButton::clicked, this, [this](bool on) {
        SetOutlineShown(on);
        m_editorDlg->setFocus();
    });
    connect(m_assistCheck, &QToolButton::clicked, this, [this](bool on) {
        SetAssistShown(on);
        m_editorDlg->setFocus();
    });
    connect(m_errorsCheck, &QToolButton::clicked, this, &CActionPage::ToggleErrorHighlighting);
    connect(m_settingsButton, &QToolButton::clicked, this,
            [this] { Commands().Run(ID_SCRIPT_EDITOR_PREFERENCES, m_settingsButton); });
    // The menu is fetched anew each time it opens, so it offers the events that fit at that
    // moment.
    connect(m_addButton, &CMenuButton::AboutToDropDown, this, [this] { m_addButton->SetItems(GetEventsMenu()); });
    // The fraction refers to the width of the page, the base ApplySplitterFraction() multiplies
    // with: position 150 on a page 600 wide is 0.25. Moves made by that method itself are left
    // out, as its limits would otherwise replace the user's choice.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int position) {
        if (!m_applyingSplitter && width() > 0)
            m_splitterFraction = static_cast<double>(position) / width();
    });
    // A caret that settles while the page is writing must not rebuild the pane, since that would
    // drop the very statement being written.
    connect(m_editorDlg, &CEventScriptDlg::CaretSettled, this, [this] {
        if (!m_busy)
            RebuildAssistPane();
    });
    connect(&ScriptEditorSettingsNotifier::Get(), &ScriptEditorSettingsNotifier::Changed, this, [this] {
        ApplyEditorFont();
        m_tree->RefreshColours();
    });
    // Uses the buttons, caption and splitter, so it has to follow their creation.
    Layout();
}

bool CActionPage::CanEditSelection() const
{
    return GetScriptObject() != nullptr;
}

CSymbolObj* CActionPage::GetScriptObject() const
{
    return CEventScriptDlg::GetShownObject();
}

// The first child of the temporary event, or null if there is none or it is no action. The pointer
// is good only until DropTemporaryStatement() runs, which each rebuild of the assist pane does.
CActionObj* CActionPage::GetEditedStatement() const
{
    if (!m_tempEvent)
        return nullptr;
    return dynamic_cast<CActionObj*>(m_tempEvent->GetFirstChild());
}

CEventObj* CActionPage::GetCurrentEvent() const
{
    const CSymbolObj* object = GetScriptObject();
    return object ? object->GetCurrentEvent() : nullptr;
}

bool CActionPage::DocumentAllowsScriptEdits() const
{
    const CDocObj* movie = PanelContext::GetDocObj();
    return movie && movie->AllowsScriptEdits();
}

// Stricter than CanEditSelection(), which only asks for an object: the script must not be
// read-only, the object must take statements and the document must allow script edits.
bool CActionPage::CanEditScript() const
{
    const CSymbolObj* object = GetScriptObject();
    return object && !object->IsScriptReadOnly() && object->SupportsScriptStatements() && DocumentAllowsScriptEdits();
}

void CActionPage::UpdateFromSelection()
{
    if (m_busy)
        return;
    // Loading the controls can lead back here or to the other handlers that check m_busy; the
    // rollback restores the flag on leaving.
    const QScopedValueRollback guard(m_busy, true);
    LoadControls();
    if (CSymbolObj* object = GetScriptObject(); object && object->GetCurrentEvent())
        ShowObjectInScript(object->GetCurrentEvent());
    m_tree->RefreshColours();
    m_editorDlg->Refresh();
}

void CActionPage::LoadControls()
{
    m_editorDlg->SetShowsStatement(GetEditedStatement() != nullptr);
    m_editorDlg->UpdateFromStatement();
    // Rebuilds the statement as well, and ShowDialogFor() then tells the editor again whether
    // there is one.
    RebuildAssistPane();
    m_outlineCheck->setChecked(m_outlineShown);
    m_assistCheck->setChecked(m_assistShown);
    m_errorsCheck->setChecked(GetScriptEditorSettings().checkWhileTyping);
    UpdateEnabling();
}

// Highlighting errors depends on the document alone, so its button stays usable for a script that
// may only be read.
void CActionPage::UpdateEnabling()
{
    const bool editable = CanEditScript();
    m_addButton->setEnabled(editable);
    if (m_dialog)
        m_dialog->setEnabled(editable);
    m_errorsCheck->setEnabled(DocumentAllowsScriptEdits());
    m_tree->setVisible(m_outlineShown);
    m_caption->setVisible(m_assistShown);
    m_assistArea->setVisible(m_assistShown);
}

void CActionPage::ApplyChange()
{
    m_editorDlg->StoreToStatement(true);
    if (m_dialog)
        m_dialog->StoreToStatement(true);
}

// The range of -1 makes ApplyStatementEdit() return at once. m_tempEvent only points into
// m_tempEvents, so it is cleared before the list that owns it goes.
void CActionPage::DropTemporaryStatement()
{
    m_statementRange = {-1, -1};
    m_tempEvent = nullptr;
    m_tempEvents.reset();
}

void CActionPage::DestroyDialog()
{
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->setEnabled(false);
        // Deleted later rather than at once, so that a dialog whose own signal led here can still
        // finish its handler. Hiding and disabling it keeps it out of use until then.
        m_dialog->deleteLater();
    }
    m_dialog = nullptr;
    // Cleared together with the dialog; ShowDialogFor() takes an equal factory as proof that the
    // dialog exists.
    m_dialogFactory = nullptr;
}

// Starts from nothing each time: the old statement and its mark go first. Without an object or the
// right to edit, the dialog goes too; with the pane hidden, the statement is not read at all.
// Otherwise the dialog is chosen for the statement at the caret or, if there is none, for the
// object's current event.
void CActionPage::RebuildAssistPane()
{
    QWidget* focused = QApplication::focusWidget();
    DropTemporaryStatement();
    MarkStatementRange(-1, -1);
    const QSignalBlocker treeNotifications(m_tree);
    CSymbolObj* object = GetScriptObject();
    // A script that may only be read keeps its dialog, disabled.
    if (!object || !DocumentAllowsScriptEdits()) {
        DestroyDialog();
        m_caption->clear();
        m_editorDlg->Refresh();
        return;
    }
    if (!m_assistShown) {
        m_caption->clear();
        ShowDialogFor(nullptr);
        return;
    }
    ReadStatementAtCaret(*object);
    const CZanvoObj* shown = GetEditedStatement();
    if (!shown)
        shown = object->GetCurrentEvent();
    ShowDialogFor(shown);
    // Gives the focus back only if the same dialog was kept. A field of a replaced dialog is no
    // descendant of the new one, so the focus stays where it is.
    if (m_dialog && focused && m_dialog->isAncestorOf(focused))
        focused->setFocus();
}

// Expects DropTemporaryStatement() to have run: with an empty script it leaves m_statementRange at
// -1, so there is nothing to write back to, and adds an event without a statement.
void CActionPage::ReadStatementAtCaret(CSymbolObj& object)
{
    m_tempEvents = std::make_unique<CEventList>(&object);
    object.FlushScriptEdits();
    const QString text = m_editorDlg->Editor().Text();
    if (text.isEmpty()) {
        m_tempEvent = m_tempEvents->AppendChild(std::make_unique<CEventObj>(m_tempEvents.get()));
        return;
    }
    const EditorRange selection = m_editorDlg->GetSelection();
    const CEventObj* found = object.FindEventAtScriptPosition(selection.start);
    // Works on a copy, so that the statement converted below hangs under the temporary event and
    // not in the object's own. A caret outside the known events gets a plain event as parent.
    std::unique_ptr<CEventObj> event =
        found ? CopyEvent(*found, m_tempEvents.get()) : std::make_unique<CEventObj>(m_tempEvents.get());
    m_tempEvent = m_tempEvents->AppendChild(std::move(event));

    const StatementSpan span = CScriptSource(text).FindStatementAt(selection.start);
    m_statementRange = {span.textStart, span.textEnd};
    MarkStatementRange(span.textStart, span.textEnd);
    // Adds no statement for the head of an event, so that RebuildAssistPane() can turn to the
    // event itself.
    if (!span.text.isEmpty() && IsEventHead(span.text))
        return;
    if (!span.text.isEmpty()) {
        ScriptTextReader reader(span.text);
        ConvertScriptStatement(&reader.stream, m_tempEvent);
    }
    // An empty span, or text the converter makes no action of, still gets an empty
    // CActionStatement, so the pane has something to edit.
    if (!GetEditedStatement()) {
        auto statement = std::make_unique<CActionStatement>(m_tempEvent);
        m_tempEvent->AppendChild(std::move(statement));
    }
}

// Keeps the present dialog when the factory is the same and only reloads its fields: going from
// one statement to another of the same kind creates no widgets and leaves the focus in place. A
// null object, a hidden pane or an object without a factory removes the dialog. The caption is the
// first line of the object's name.
void CActionPage::ShowDialogFor(const CZanvoObj* object)
{
    m_caption->setText(object ? u' ' + object->GetName().section(u'\n', 0, 0) : QString());
    const StatementDialogFactory factory = object && m_assistShown ? FindDialogFor(*object) : nullptr;
    m_editorDlg->SetShowsStatement(GetEditedStatement() != nullptr);
    if (!factory || factory != m_dialogFactory) {
        DestroyDialog();
        if (!factory)
            return;
        m_dialog = factory(this, m_assistArea);
        m_dialogFactory = factory;
        m_assistArea->layout()->addWidget(m_dialog);
        m_dialog->UpdateFromStatement();
        m_dialog->show();
        m_dialog->setEnabled(CanEditScript());
        return;
    }
    m_dialog->UpdateFromStatement();
}

// Does nothing without a statement, an object or a range, so it can be called when the pane shows
// an event or is empty.
void CActionPage::ApplyStatementEdit(bool recordUndo)
{
    CActionObj* statement = GetEditedStatement();
    CSymbolObj* object = GetScriptObject();
    if (!statement || !object || m_statementRange.start < 0)
        return;
    const CDocUpdateBatch batch(object);
    CDocObj* movie = object->GetDocObj();
    // Lives to the end of the method, so that the text, the caret and the final store all fall
    // within the step.
    std::optional<UndoStep> step;
    if (recordUndo && movie)
        step.emplace(*movie, IDS_UNDO_CHANGE_STATEMENT(statement->GetDisplayName()));
    QString text = statement->GetScriptText();
    // Cuts semicolons, blanks and opening braces from the end, whichever come: stop(); becomes
    // stop() and if (a) { becomes if (a).
    while (!text.isEmpty() && QStringView(u"; {").contains(text.back()))
        text.chop(1);
    // Until the method returns, the caret and script notifications caused here neither rebuild the
    // pane nor reload the editor.
    const QScopedValueRollback guard(m_busy, true);
    // An empty range means that the statement is new to this place, so a plain statement brings
    // its own semicolon.
    if (m_statementRange.start == m_statementRange.end && dynamic_cast<CActionStatement*>(statement))
        text += u';';

    // Only what differs is replaced, so that the rest of the line keeps its place and its marks.
    ScriptEditCtrl& editor = m_editorDlg->Editor();
    const QString old = editor.Text().mid(m_statementRange.start, m_statementRange.end - m_statementRange.start);
    // Changing gotoAndPlay(1) to gotoAndPlay(25) gives a prefix of 12 and a suffix of 1. If the
    // range is 100 to 114, only 112 to 113 is replaced, by 25, and the range then ends at 115.
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix])
        ++prefix;
    // The suffix stops where the prefix ended, so that no character counts twice. From aa to aaa
    // the prefix is 2 and the suffix must stay 0; one a is then inserted at the end.
    qsizetype suffix = 0;
    while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
           old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
        ++suffix;
    // Taken before the replacement, which may move the caret, and put back within the new text.
    // With the range starting at 100 and a new text of 8 characters, a caret at 114 goes to 108.
    const int caret = editor.GetCaret();
    const int from = m_statementRange.start + static_cast<int>(prefix);
    m_editorDlg->ReplaceRange(from, m_statementRange.end - static_cast<int>(suffix),
                              text.mid(prefix, text.size() - prefix - suffix));
    const int newEnd = m_statementRange.start + static_cast<int>(text.size());
    const int placed = std::clamp(caret, m_statementRange.start, std::max(newEnd, m_statementRange.start));
    // Since the pane is not rebuilt during the edit, the range has to be corrected here, or the
    // next edit would replace the wrong characters.
    m_statementRange.end = newEnd;
    editor.SetSelection(placed, placed);
    object->SetScriptSelection({placed, placed});
    // Through the editor's host, so that the folds of the new text are kept with it in this step.
    m_editorDlg->StoreToStatement(false);
}

// Scrolls to an event of the object that is shown and puts the caret at its start. Other objects,
// and things that are no event, are ignored.
void CActionPage::ShowObjectInScript(const CZanvoObj* object)
{
    const CSymbolObj* owner = object ? object->FindSymbolAncestor() : nullptr;
    CSymbolObj* shown = GetScriptObject();
    const auto* event = dynamic_cast<const CEventObj*>(object);
    if (!owner || owner != shown || !event)
        return;
    m_editorDlg->Refresh();
    const EditorRange selection = m_editorDlg->GetSelection();
    // Start and end go in holding the present selection and are used afterwards only if the event
    // has a range in the script.
    int start = selection.start;
    int end = selection.end;
    int anchor = 0;
    if (!shown->GetEventScriptRange(*event, start, end, anchor))
        return;
    m_editorDlg->ScrollRangeIntoView(start, anchor);
    shown->SetScriptSelection({start, start});
    // Read after scrolling, so that the script's state remembers the line the editor has come to
    // rest at.
    shown->GetScriptState().keptPosition.panelPosition = m_editorDlg->Editor().GetFirstVisibleLine();
}

ScriptRange CActionPage::GetEditorSelection() const
{
    const EditorRange range = m_editorDlg->GetSelection();
    return {range.start, range.end};
}

void CActionPage::SetEditorSelection(int start, int end, bool focus)
{
    m_editorDlg->SetSelection(start, end, focus);
}

void CActionPage::MarkStatementRange(int start, int end)
{
    m_editorDlg->MarkStatementRange(start, end);
}

void CActionPage::ApplyEditorFont()
{
    m_editorDlg->Editor().ApplyFont();
}

void CActionPage::RefreshEditor()
{
    m_editorDlg->Refresh();
    update();
}

QString CActionPage::GetCaption() const
{
    return m_caption->text();
}

// The shared setting is the truth and the button follows it. It is saved at once, not with the
// page's own settings when the page closes.
void CActionPage::ToggleErrorHighlighting()
{
    ScriptEditorSettings& settings = GetScriptEditorSettings();
    settings.checkWhileTyping = !settings.checkWhileTyping;
    settings.Save();
    m_errorsCheck->setChecked(settings.checkWhileTyping);
    ApplyEditorFont();
    RefreshEditor();
    m_editorDlg->setFocus();
}

void CActionPage::SetOutlineShown(bool shown)
{
    m_outlineShown = shown;
    m_outlineCheck->setChecked(shown);
    Layout();
}

void CActionPage::SetAssistShown(bool shown)
{
    m_assistShown = shown;
    m_assistCheck->setChecked(shown);
    // Done before Layout(), so that the pane has its contents when it becomes visible. Layout()
    // may switch it off again if the page is too low.
    RebuildAssistPane();
    Layout();
}

// Clears the flag itself and not just the visibility, so a pane hidden for lack of room stays
// hidden when the page grows, until it is switched on again. A width or height of 0 is no reason
// to hide anything, as the page may not have been laid out yet.
void CActionPage::Layout()
{
    if (m_outlineShown && width() > 0 && width() < 2 * kMinimumPaneWidth + kSplitterWidth)
        m_outlineShown = false;
    const int assistNeeds = m_buttonRow->sizeHint().height() + m_caption->sizeHint().height() + kMinimumEditorHeight;
    if (m_assistShown && height() > 0 && height() < assistNeeds) {
        m_assistShown = false;
        DestroyDialog();
    }
    m_outlineCheck->setChecked(m_outlineShown);
    m_assistCheck->setChecked(m_assistShown);
    UpdateEnabling();
    ApplySplitterFraction();
}

// Takes the position in units of the page width; half of kSplitterUnits on a page 600 wide is 300.
// A position that would leave either pane below its minimum is refused, where
// ApplySplitterFraction() would move it to the limit.
void CActionPage::MoveSplitter(int units)
{
    if (units < 0 || units > kSplitterUnits || !m_outlineShown)
        return;
    const int position = static_cast<int>(std::lround(static_cast<double>(units) / kSplitterUnits * width()));
    if (position < kMinimumPaneWidth || width() - position - kSplitterWidth < kMinimumPaneWidth)
        return;
    m_splitterFraction = static_cast<double>(units) / kSplitterUnits;
    ApplySplitterFraction();
}

void CActionPage::ApplySplitterFraction()
{
    if (!m_outlineShown || m_splitterFraction < 0 || width() <= 0)
        return;
    const int available = m_splitter->width() > 0 ? m_splitter->width() : width();
    int left = static_cast<int>(std::lround(m_splitterFraction * width()));
    // The editor's minimum is applied first and the tree's second, so the tree keeps its width
    // when there is not room for both. The stored fraction is not changed by these limits and
    // counts again in full once the page is wider.
    left = std::min(left, available - kSplitterWidth - kMinimumPaneWidth);
    left = std::max(left, kMinimumPaneWidth);
    const QScopedValueRollback guard(m_applyingSplitter, true);
    m_splitter->setSizes({left, std::max(available - left - kSplitterWidth, 0)});
}

void CActionPage::resizeEvent(QResizeEvent* event)
{
    CTextPropPage::resizeEvent(event);
    Layout();
}

void CActionPage::showEvent(QShowEvent* event)
{
    CTextPropPage::showEvent(event);
    Layout();
}

void CActionPage::OnScriptChanged(CSymbolObj& object)
{
    // Changes made by the page itself are already in the editor, and those to other objects do not
    // concern it.
    if (!m_busy && &object == GetScriptObject())
        m_editorDlg->UpdateFromStatement();
}

void CActionPage::OnAskScriptSelection(const CSymbolObj& object, std::optional<ScriptRange>& selection)
{
    // Compares with the object whose text is loaded in the editor, not with the selected one. For
    // others the selection is left as it came in.
    if (&object == m_editorDlg->GetLoadedObject())
        selection = GetEditorSelection();
}

void CActionPage::OnScriptSelectionSet(CSymbolObj& object, const ScriptRange& range)
{
    // The focus stays where it is, since the selection was set from outside the editor.
    if (!m_busy && &object == m_editorDlg->GetLoadedObject())
        SetEditorSelection(range.start, range.end, false);
}

void CActionPage::OnShowInScript(CZanvoObj& object)
{
    ShowObjectInScript(&object);
}

// The temporary list was created for an object of the movie that is about to go, so neither it nor
// the dialog may outlast that movie.
void CActionPage::OnMovieReplacing()
{
    DestroyDialog();
    DropTemporaryStatement();
}

// Its initialisation registers the panel at program start; the value itself is not read here.
const bool kRegistered = RegisterPanel<CActionPage>(PanelId::Script);

} // namespace zanvo
