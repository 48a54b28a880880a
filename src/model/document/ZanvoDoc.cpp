/*
 * Holds a movie together with its undo list and observers, and tells the observers what changes.
 * Opening or creating a movie swaps the root object, while undo and redo restore their state into
 * the present root; both are framed by OnMovieReplacing and OnMovieReplaced. Update batches nest
 * through a counter in the document, and the end of the outermost one refreshes the views.
 */
#include "model/document/ZanvoDoc.h"

#include "model/document/Templates.h"
#include "model/storage/ProjectFile.h"
#include "model/symbol/SymbolObj.h"
#include "platform/FileSpec.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QScopeGuard>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CANNOT_RESTORE_STATE, 0, "That state of the movie could not be restored.\n\n%1");
ZANVO_TEXT(IDS_NO_MEMORY_FOR_UNDO, 0, "There is not enough memory to keep an undo step for '%1'.");

bool IsBusy(const CDocObj& movie)
{
    return movie.IsSerializing() || movie.IsExporting();
}

} // namespace

CZanvoDoc::CZanvoDoc() : m_root(std::make_unique<CDocObj>(this))
{
    m_openedAt = TouchActivity();
}

CZanvoDoc::~CZanvoDoc()
{
    // Observers are told first, while the movie is still there and attached to the document.
    Notify([this](DocumentObserver& observer) { observer.OnDocumentClosing(*this); });
    ExpireWeakPointers();
    m_root->SetDocument(nullptr);
}

qint64 CZanvoDoc::TouchActivity()
{
    // Only the order matters, and a clock could give two documents the same time.
    static std::atomic<qint64> lastStamp = 0;
    // Returning the stamp lets callers store the same number as m_openedAt, so opening also counts
    // as activity.
    return m_lastActivated = ++lastStamp;
}

// Hands the old movie back to the caller, which keeps it or lets it go. The old root is therefore
// still alive when the batch ends and its observers are called.
std::unique_ptr<CDocObj> CZanvoDoc::ReplaceRoot(std::unique_ptr<CDocObj> root)
{
    const CDocUpdateBatch batch(this);
    m_root->EndDirectEditing();
    Notify(&DocumentObserver::OnMovieReplacing);
    m_root->SetDocument(nullptr);
    m_root.swap(root);
    m_root->SetDocument(this);
    // The recorded steps belong to the movie that was swapped out, so none may remain for the new
    // one.
    ChangeUndoList([this] { m_undoList = {}; });
    m_lastStepDroppable = false;
    Notify(&DocumentObserver::OnMovieReplaced);
    m_root->InvalidateStageView();
    return root;
}

void CZanvoDoc::SetTitle(const QString& title)
{
    m_title = title;
    m_root->SetName(title);
    Notify([this](DocumentObserver& observer) { observer.OnTitleChanged(*this); });
}

// Changes to the undo list can flip IsModified, so the value is compared before and after, and the
// title observers are called only if it differs.
void CZanvoDoc::ChangeUndoList(const std::function<void()>& change)
{
    const bool wasModified = IsModified();
    change();
    if (IsModified() != wasModified)
        Notify([this](DocumentObserver& observer) { observer.OnTitleChanged(*this); });
}

void CZanvoDoc::SetModifiedFlag(bool modified)
{
    ChangeUndoList([&] { modified ? m_undoList.ForgetSavedState() : m_undoList.MarkSaved(); });
}

// Has to be called before the change, since it stores the movie as it is now. The result tells
// whether a step was stored that DropLastUndoState can take back.
bool CZanvoDoc::RecordUndoState(const QString& description, UndoKind kind)
{
    m_lastStepDroppable = false;
    try {
        // If Push runs out of memory, ChangeUndoList never gets to its comparison, which is why
        // the handler notifies the title observers itself. The flag is set only once Push has
        // returned.
        ChangeUndoList([&] { m_undoList.Push(*m_root, description, kind); });
        m_lastStepDroppable = true;
    } catch (const std::bad_alloc&) {
        // The change goes ahead all the same; only its undo is lost.
        Notify([this](DocumentObserver& observer) { observer.OnTitleChanged(*this); });
        ShowWarning(IDS_NO_MEMORY_FOR_UNDO(description));
    }
    m_root->NoteChange();
    if (kOptionAlwaysSaveLog.Get()) {
        const QString folder = CFileSpec(CFileSpec::Location::UserDataFolder).GetFolder();
        QDir().mkpath(folder);
        if (const ProjectFileResult saved = SaveProjectFile(*m_root, folder + "log.zvo"); !saved)
            ReportWarning(saved.error);
    }
    return m_lastStepDroppable;
}

// The step is CStateList::Undo or CStateList::Redo, and the same preparation and notifications
// serve both.
void CZanvoDoc::RestoreState(void (CStateList::*step)(CDocObj&))
{
    const CDocUpdateBatch batch(this);
    m_root->EndDirectEditing();
    // Committing can itself change the undo list, so whether a step is available is tested only
    // afterwards.
    CommitPanelEdits();
    if (!(step == &CStateList::Undo ? CanUndo() : CanRedo()))
        return;
    m_lastStepDroppable = false;
    Notify(&DocumentObserver::OnMovieReplacing);
    const bool wasModified = IsModified();
    QString error;
    try {
        (m_undoList.*step)(*m_root);
    } catch (const CArchiveException& failure) {
        // The failure is only noted here, so that OnMovieReplaced still follows OnMovieReplacing
        // and observers can look up their objects again before the message appears.
        error = failure.Message();
    }
    // A text that the step took away keeps the caret no longer, and gets it back from no later step either.
    if (EditState& state = m_root->GetEditState(); !state.editedText)
        state.editedTextId = UObjectId(true);
    Notify(&DocumentObserver::OnMovieReplaced);
    m_root->InvalidateStageView();
    if (IsModified() != wasModified)
        Notify([this](DocumentObserver& observer) { observer.OnTitleChanged(*this); });
    if (!error.isEmpty())
        ShowError(IDS_CANNOT_RESTORE_STATE(error));
}

void CZanvoDoc::DropLastUndoState()
{
    // The exchange clears the flag, so a second call drops nothing. Undo, redo, compacting and
    // replacing the movie clear it too, because the last step is then no longer the one just
    // recorded.
    if (std::exchange(m_lastStepDroppable, false))
        ChangeUndoList([this] { m_undoList.DropLast(); });
}

void CZanvoDoc::CompactUndoList()
{
    m_lastStepDroppable = false;
    ChangeUndoList([this] { m_undoList.Compact(); });
}

void CZanvoDoc::AddObserver(DocumentObserver& observer)
{
    // Adding an observer twice has no effect, so one removal is enough.
    if (std::ranges::count(m_observers, &observer) == 0)
        m_observers.push_back(&observer);
}

void CZanvoDoc::RemoveObserver(DocumentObserver& observer)
{
    // The gap is closed once no notification is under way.
    std::ranges::replace(m_observers, &observer, static_cast<DocumentObserver*>(nullptr));
}

// Observers may be added or removed during a call. With A, B and C, if A removes B, its place
// becomes null and C is still reached at index 2.
void CZanvoDoc::Notify(const std::function<void(DocumentObserver&)>& notify)
{
    // Gaps are closed only at depth 0, since a nested call would otherwise shift the indexes of
    // the loop outside it.
    if (m_notifyDepth++ == 0)
        std::erase(m_observers, nullptr);
    const auto leave = qScopeGuard([this] { --m_notifyDepth; });
    // The count is taken beforehand, so an observer added during the loop waits for the next
    // notification; indexes stay valid even if the vector grows.
    for (size_t index = 0, count = m_observers.size(); index < count; ++index) {
        if (m_observers[index])
            notify(*m_observers[index]);
    }
}

void CZanvoDoc::UpdateAll()
{
    RefreshPanel(DocumentPanel::Properties);
    FlushStageRedraw(false);
    m_root->UpdateDocumentViews();
}

void CZanvoDoc::RefreshTrees()
{
    for (const auto panel : {DocumentPanel::Outline, DocumentPanel::Script, DocumentPanel::Library})
        RefreshPanel(panel);
}

void CZanvoDoc::RefreshAllPanels()
{
    const CDocUpdateBatch batch(this);
    RefreshTrees();
    m_root->InvalidateStageView();
}

void CZanvoDoc::RefreshPanel(DocumentPanel panel)
{
    Notify([panel](DocumentObserver& observer) { observer.OnRefreshPanel(panel); });
}

void CZanvoDoc::ShowPanel(DocumentPanel panel)
{
    Notify([panel](DocumentObserver& observer) { observer.OnShowPanel(panel); });
}

void CZanvoDoc::FocusPanel(DocumentPanel panel)
{
    Notify([panel](DocumentObserver& observer) { observer.OnFocusPanel(panel); });
}

void CZanvoDoc::FlushStageRedraw(bool now)
{
    Notify([now](DocumentObserver& observer) { observer.OnFlushStageRedraw(now); });
}

void CZanvoDoc::ShowSelectionPanels(bool redraw, bool propertyList)
{
    bool focusProperties = false;
    {
        const CDocUpdateBatch batch(this);
        if (CSymbolObj* current = m_root->GetCurrentSymbol()) {
            // Effects take precedence over events, and only an object with neither leads to its
            // properties. With propertyList set, the Properties panel is neither shown nor
            // focused, and Parameters appears if the object has any.
            if (current->HasEffects()) {
                ShowPanel(DocumentPanel::Effect);
                current->GetEffectList().SelectChildAt(0);
            } else if (current->HasEvents()) {
                ShowPanel(DocumentPanel::Script);
            } else {
                if (!propertyList)
                    ShowPanel(DocumentPanel::Properties);
                focusProperties = !propertyList;
                if (current->IsSpriteObj())
                    ShowPanel(DocumentPanel::Timeline);
                if (propertyList && current->HasParameters())
                    ShowPanel(DocumentPanel::Parameters);
            }
        }
        if (redraw && !m_root->GetActivity().playing)
            m_root->InvalidateStageView();
    }
    // The user goes on with the object's properties, in the fields that the end of the batch gave the panel.
    if (focusProperties)
        FocusPanel(DocumentPanel::Properties);
}

CDocUpdateBatch::CDocUpdateBatch(CZanvoDoc* document) : m_document(document)
{
    Begin();
}

// A null object, or one outside a document, gives a batch without a document, on which Begin, End
// and Flush do nothing.
CDocUpdateBatch::CDocUpdateBatch(const CZanvoObj* object)
    : CDocUpdateBatch(object && object->GetDocObj() ? object->GetDocObj()->GetDocument() : nullptr)
{
}

void CDocUpdateBatch::Begin()
{
    // With two nested batches the counter goes 0, 1, 2, 1, 0: observers hear of the first step up
    // and the last step down.
    if (m_document && m_document->m_updateNesting++ == 0)
        m_document->Notify(&DocumentObserver::OnBatchBegun);
}

void CDocUpdateBatch::End()
{
    if (!m_document || --m_document->m_updateNesting > 0)
        return;
    m_document->Notify(&DocumentObserver::OnBatchEnded);
    // While the movie is being serialized or exported the batch still ends for the observers, but
    // the views are not updated.
    if (!IsBusy(*m_document->GetDocObj()))
        m_document->UpdateAll();
}

void CDocUpdateBatch::Flush()
{
    if (!m_document || IsBusy(*m_document->GetDocObj()))
        return;
    // Brings the views up to date in the middle of a long operation. Inside another batch the
    // counter only goes from 2 to 1 and back, so nothing is updated.
    End();
    Begin();
}

} // namespace zanvo
