/*
 * Keeps the text of one script editor and the script of the shown symbol in step, in both
 * directions. UpdateFromStatement loads text, collapsed blocks, scroll line and selection into the
 * editor; typing, caret moves, loss of focus and store requests lead back through StoreToStatement
 * to Store, which writes to the object. The two flags m_loading and m_applying mark which
 * direction is running, so that signals raised by one do not start the other. A pause timer
 * gathers bursts of typing and caret moves into one store, after which the caret is handed to the
 * object to select its events.
 */
#include "panels/script/EventScriptDlg.h"

#include "framework/script/ScriptEditorSettings.h"
#include "model/DocObj.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/SymbolObj.h"
#include "panels/PanelContext.h"
#include "platform/StringTable.h"
#include "script/lexer/ScriptTokenStream.h"
#include "stage/workspace/Workspace.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScopedValueRollback>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_EVENT_SCRIPT, 0, "Event script for %1");

// The blocks come out in the order of the stored set. BlocksDiffer compares them with the editor's
// list as vectors, so the same blocks in another order would count as a change.
std::vector<EditorBlock> BlocksOf(const CSymbolObj& object)
{
    std::vector<EditorBlock> blocks;
    for (const OutlineRegion& region : object.GetScriptState().outlineRegions)
        blocks.push_back({region.start, region.end, region.collapsed});
    return blocks;
}

void StoreBlocks(CSymbolObj& object, const std::vector<EditorBlock>& blocks)
{
    std::set<OutlineRegion>& regions = object.GetScriptState().outlineRegions;
    regions.clear();
    for (const EditorBlock& block : blocks)
        regions.insert({block.start, block.end, block.collapsed});
}

bool AnyCollapsed(const std::vector<EditorBlock>& blocks)
{
    return std::ranges::any_of(blocks, &EditorBlock::collapsed);
}

// An object without a stored list has all its blocks open.
bool BlocksDiffer(const CSymbolObj& object, const std::vector<EditorBlock>& blocks)
{
    const std::vector<EditorBlock> stored = BlocksOf(object);
    // With nothing stored, three open blocks in the editor are no change, but one collapsed block
    // among them is. Without this case, showing a script with blocks for the first time would
    // already look like an edit.
    return stored.empty() ? AnyCollapsed(blocks) : stored != blocks;
}

// Serves the editor as its check function. No object and a valid script both give the empty
// result; only an invalid script gives false, with the message and position kept in its script
// state.
ScriptCheckResult CheckShownObject(bool recheck)
{
    CSymbolObj* object = CEventScriptDlg::GetShownObject();
    if (!object)
        return {};
    if (recheck)
        object->GetScriptState().parsed = true;
    if (object->IsScriptValid())
        return {};
    const ScriptState& state = object->GetScriptState();
    return {false, state.errorText, state.errorPosition};
}

// What the object remembers, not what the editor shows of it now.
ScriptRange KeptSelection(const CSymbolObj& object)
{
    const ScriptEditorPosition& kept = object.GetScriptState().keptPosition;
    return {kept.selectionStart, kept.selectionEnd};
}

} // namespace

CEventScriptDlg::CEventScriptDlg(QWidget* parent) : QWidget(parent), m_editor(new ScriptEditCtrl(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
    m_editor->SetObjectCheck(CheckShownObject);
    // Starting a running QTimer begins its wait again, so each keystroke or caret move puts
    // OnTimer off until the author pauses.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CEventScriptDlg::OnTimer);
    connect(m_editor, &ScriptEditCtrl::Edited, this, &CEventScriptDlg::OnEdited);
    connect(m_editor, &ScriptEditCtrl::cursorPositionChanged, this, [this] {
        if (!m_loading && !m_applying)
            m_timer.start(QApplication::doubleClickInterval());
    });
    connect(m_editor, &ScriptEditCtrl::FocusGained, this, [this] { m_timer.stop(); });
    // Leaving stores at once instead of waiting for the timer. The second true makes Store
    // remember the scroll line even when text, blocks and selection are unchanged.
    connect(m_editor, &ScriptEditCtrl::FocusLost, this, [this] {
        m_timer.stop();
        if (!m_applying)
            StoreToStatement(true, true);
    });
    connect(m_editor, &ScriptEditCtrl::StoreRequested, this, [this] {
        m_timer.stop();
        StoreToStatement(true);
    });
    // Scrolling writes only the position into the object, with no store and no undo step. During a
    // load the editor may scroll by itself, and that must not replace the kept position before it
    // is restored.
    connect(m_editor, &ScriptEditCtrl::Scrolled, this, [this] {
        if (!m_loading && !m_applying && GetLoadedObject())
            RememberPosition(*GetLoadedObject());
    });
    connect(m_editor, &ScriptEditCtrl::CaretMoved, this,
            [](int line, int column, bool overwrite) { GetWorkspace().SetCaretPosition(column, line, overwrite); });
}

CSymbolObj* CEventScriptDlg::GetShownObject()
{
    CSymbolObj* edited = PanelContext::GetEditedObject();
    if (edited && edited->HasLinkName())
        return edited->GetMasterSymbol();
    return edited;
}

void CEventScriptDlg::UpdateFromStatement()
{
    if (m_loading || m_applying)
        return;
    // What was typed in the last moments goes to the object that it was typed for before anything is shown.
    if (CSymbolObj* typedFor = GetLoadedObject(); typedFor && m_typedSinceStore)
        Store(*typedFor, true, false);
    // Cleared even when the store above was refused, for example for a read-only script, because
    // the flag must from now on speak of the text about to be loaded.
    m_typedSinceStore = false;
    // Set only after the store above, since Store refuses to work while m_loading is true. The
    // guard resets the flag on the early return too.
    const QScopedValueRollback guard(m_loading, true);
    m_timer.stop();
    CSymbolObj* object = GetShownObject();
    // EnableEditor and HandCaretToObject read the loaded object, so it is set before either is
    // called.
    m_loadedFor = object;
    const QString before = m_editor->Text();
    if (!object || object->IsScriptConcealed()) {
        m_editor->SetText({});
        m_editor->SetDisabledLook(true);
        m_editor->SetStatementRange(-1, -1);
        EnableEditor();
        return;
    }
    m_editor->SetDisabledLook(false);
    if (!m_showsStatement && m_editor->hasFocus())
        HandCaretToObject();
    const QString text = object->GetScriptText().replace(u"\r\n"_qs, u"\n"_qs);
    const ScriptEditorPosition& kept = object->GetScriptState().keptPosition;
    // An unchanged text is not set again; then only the scroll line, the selection and the
    // editable state are renewed.
    if (text != before) {
        setUpdatesEnabled(false);
        m_editor->SetText(text);
        // Blocks kept for an older text (the script was changed elsewhere) are dropped, or the next store would
        // record a step of them alone, and undo would take that step back again and again.
        if (!m_editor->RestoreCollapsedBlocks(BlocksOf(*object)) && !object->GetScriptState().outlineRegions.empty())
            StoreBlocks(*object, m_editor->GetCollapsedBlocks());
        setUpdatesEnabled(true);
    }
    m_editor->SetFirstVisibleLine(kept.panelPosition);
    const ScriptRange selection = KeptSelection(*object);
    const int length = m_editor->Length();
    // The kept selection may reach past the end of a script that was shortened elsewhere. Kept 40
    // to 55 in a text of 48 characters becomes 40 to 48.
    m_editor->SetSelection(std::clamp(selection.start, 0, length), std::clamp(selection.end, 0, length));
    m_lastCaret = m_editor->GetCaret();
    EnableEditor();
    if (GetScriptEditorSettings().checkWhileTyping && text != before)
        m_editor->CheckSyntax();
}

// A missing object or movie makes the editor read-only, just as a refusal by either of them does.
void CEventScriptDlg::EnableEditor()
{
    const CSymbolObj* object = GetLoadedObject();
    const CDocObj* movie = PanelContext::GetDocObj();
    m_editor->SetEditable(object && !object->IsScriptReadOnly() && object->SupportsEvents() && movie &&
                          movie->AllowsScriptEdits());
}

// Nothing is stored when the selection has moved on to another object. Typed text is not lost
// then: UpdateFromStatement passes the loaded object to Store directly, before it loads the new
// one.
bool CEventScriptDlg::StoreToStatement(bool recordUndo, bool leaving)
{
    CSymbolObj* object = GetLoadedObject();
    return object && object == GetShownObject() && Store(*object, recordUndo, leaving);
}

// True means that the script text changed. False covers a refused store, but also one that wrote
// only the position or the collapsed blocks.
bool CEventScriptDlg::Store(CSymbolObj& target, bool recordUndo, bool leaving)
{
    CSymbolObj* object = &target;
    if (m_applying || m_loading || object->IsScriptReadOnly())
        return false;
    // While this is set, UpdateFromStatement returns at once, so a notice sent by the changing
    // object cannot reload the editor in the middle of the store.
    const QScopedValueRollback guard(m_applying, true);
    m_typedSinceStore = false;
    const QString text = m_editor->Text();
    // The editor is given its text with "\n" alone, so a script kept as "a\r\nb" equals "a\nb"
    // here and line ends by themselves make no undo step.
    const bool textChanged = text != object->GetScriptText().replace(u"\r\n"_qs, u"\n"_qs);
    const std::vector<EditorBlock> blocks = m_editor->GetCollapsedBlocks();
    const bool blocksChanged = BlocksDiffer(*object, blocks);
    const ScriptRange selection{m_editor->GetSelection().start, m_editor->GetSelection().end};
    const bool selectionChanged = selection != KeptSelection(*object);
    // A moved caret or scroll line is remembered without an update batch or an undo step.
    if (!textChanged && !blocksChanged) {
        if (selectionChanged || leaving)
            RememberPosition(*object);
        return false;
    }
    CDocObj* movie = object->GetDocObj();
    std::optional<CDocUpdateBatch> batch;
    if (textChanged) {
        batch.emplace(object);
        if (movie)
            movie->EndDirectEditing();
    }
    // Opened before the first write to the object, and for a change of collapsed blocks as well.
    // Being declared after the batch, the step is destroyed before it.
    std::optional<UndoStep> step;
    if (recordUndo && movie)
        step.emplace(*movie, IDS_UNDO_EVENT_SCRIPT(object->GetDisplayName()));
    RememberPosition(*object);
    if (textChanged)
        object->SetScriptText(text);
    StoreBlocks(*object, blocks);
    if (textChanged)
        m_editor->RecheckSyntax();
    return textChanged;
}

// Fills the kept position that KeptSelection reads, so the next comparison finds the selection
// unchanged, and then copies it whole to the current position.
void CEventScriptDlg::RememberPosition(CSymbolObj& object)
{
    const EditorRange selection = m_editor->GetSelection();
    ScriptEditorPosition& kept = object.GetScriptState().keptPosition;
    kept.selectionStart = selection.start;
    kept.selectionEnd = selection.end;
    kept.panelPosition = m_editor->GetFirstVisibleLine();
    object.GetScriptState().position = kept;
}

void CEventScriptDlg::OnEdited()
{
    if (m_loading || m_applying)
        return;
    m_typedSinceStore = true;
    const CDocObj* movie = PanelContext::GetDocObj();
    // Without a movie the store follows almost at once, after one millisecond.
    m_timer.start(movie ? QApplication::doubleClickInterval() : 1);
}

void CEventScriptDlg::OnTimer()
{
    CSymbolObj* object = GetLoadedObject();
    if (!object)
        return;
    // Both sides are trimmed, so a difference that TrimScriptText removes does not by itself cause
    // a store during a pause.
    const bool textDiffers = TrimScriptText(m_editor->Text()) != TrimScriptText(object->GetScriptText());
    const bool blocksDiffer = BlocksDiffer(*object, m_editor->GetCollapsedBlocks());
    const EditorRange selection = m_editor->GetSelection();
    const bool selectionDiffers = ScriptRange{selection.start, selection.end} != KeptSelection(*object);
    if (textDiffers || blocksDiffer || selectionDiffers)
        StoreToStatement(true);
    // Follows the store because the selection counts characters of the editor's text, which the
    // object must hold by then.
    HandCaretToObject();
    m_lastCaret = m_editor->GetCaret();
    emit CaretSettled();
}

// Works only while the editor has the focus, so a selection set from elsewhere does not change
// which events are selected.
void CEventScriptDlg::HandCaretToObject()
{
    CSymbolObj* object = GetLoadedObject();
    if (m_applying || !object || !m_editor->hasFocus())
        return;
    const EditorRange selection = m_editor->GetSelection();
    const CDocUpdateBatch batch(object);
    object->SelectEventsInScriptRange(selection.start, selection.end);
}

void CEventScriptDlg::SetSelection(int start, int end, bool focus)
{
    m_editor->SetSelection(start, end);
    m_editor->ensureCursorVisible();
    if (focus)
        m_editor->setFocus();
}

void CEventScriptDlg::ScrollRangeIntoView(int start, int end)
{
    m_editor->ScrollRangeIntoView(start, end);
}

void CEventScriptDlg::ReplaceRange(int start, int end, const QString& text)
{
    // Keeps OnEdited from taking the replacement for typing, so it neither sets m_typedSinceStore
    // nor starts the timer.
    const QScopedValueRollback guard(m_applying, true);
    const int caret = m_editor->GetCaret();
    m_editor->ReplaceRange(start, end, text);
    // With range 10 to 20 and the caret at 15, the new text "ab" is shorter than the 5 characters
    // before the caret, so the caret goes to 11. A new text of 8 characters leaves the caret to
    // the editor, as does a caret at 10 or 20.
    if (caret > start && caret < end && text.size() < caret - start)
        m_editor->SetSelection(start + 1, start + 1);
}

void CEventScriptDlg::MarkStatementRange(int start, int end)
{
    if (m_editor->GetStatementRange() != EditorRange{start, end})
        m_editor->SetStatementRange(start, end);
}

void CEventScriptDlg::Refresh()
{
    m_editor->viewport()->update();
}

} // namespace zanvo
