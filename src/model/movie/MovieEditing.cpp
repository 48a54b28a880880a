/*
 * Answers what is being edited in the movie and runs the symbol editor. Opening a library symbol
 * puts a clone into the editor and remembers the symbol's id and name. Closing takes the clone
 * out, drops the editor and puts the clone in the place of the item with that id. Undo is
 * suspended while either swaps the content, and the views are told once the new state is complete.
 */
#include "model/DocObj.h"

#include "model/document/ZanvoDoc.h"
#include "model/movie/CopyNames.h"
#include "model/symbol/SymbolEditor.h"
#include "platform/HiddenMessages.h"

#include <QScopedValueRollback>
#include <QSet>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SYMBOL_EDITOR_MUST_CLOSE, 7504, "The Symbol Editor needs to be closed before proceeding");
ZANVO_TEXT(IDS_CURRENT_IS_SCENE, 7392, "Scene");
ZANVO_TEXT(IDS_CURRENT_IS_EFFECT, 7169, "Effect");
ZANVO_TEXT(IDS_CURRENT_IS_SCRIPT, 7208, "Script");
ZANVO_TEXT(IDS_CURRENT_IS_OBJECT, 7329, "Object");

// Null also when the open timeline is not a movie clip; the edit view then uses the movie's own
// matrix.
CSpriteObj* GetEditedClip(const CDocObj& movie)
{
    CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    return timeline && timeline->IsSpriteObj() ? static_cast<CSpriteObj*>(timeline) : nullptr;
}

} // namespace

// The symbol editor goes before any selected scene, so GetCurrentScene answers the editor as well
// while it is open.
CZanvoObj* CDocObj::GetCurrentChild() const
{
    if (m_symbolEditor)
        return m_symbolEditor.get();
    return HasSelection() ? GetSelection().front() : GetFirstChild();
}

CSceneObj* CDocObj::GetCurrentScene() const
{
    return static_cast<CSceneObj*>(GetCurrentChild());
}

CSymbolObj* CDocObj::GetCurrentSymbol() const
{
    return FindDeepestCurrentSymbol();
}

CSceneObj* CDocObj::GetEditingTimeline() const
{
    const CSymbolObj* current = GetCurrentSymbol();
    return current ? current->FindOpenTimelineAncestor() : nullptr;
}

CSceneObj* CDocObj::GetEditingTimelineWithFrames() const
{
    const CSymbolObj* current = GetCurrentSymbol();
    return current ? current->FindOpenTimelineAncestorWithFrames() : nullptr;
}

// Answers the id of a text, or 0 without a current symbol. A selection in one of the symbol's
// owned lists goes before the symbol itself, so a selected script is named rather than the object
// that carries it.
int CDocObj::GetCurrentTypeNameId() const
{
    const CSymbolObj* current = GetCurrentSymbol();
    if (!current)
        return 0;
    for (const CZanvoObj* list : current->GetOwnedLists()) {
        if (list->HasSelection())
            return list->AcceptsEvents() ? IDS_CURRENT_IS_SCRIPT.id : IDS_CURRENT_IS_EFFECT.id;
    }
    return current->IsSceneObj() ? IDS_CURRENT_IS_SCENE.id : IDS_CURRENT_IS_OBJECT.id;
}

bool CDocObj::CanEditTimeline() const
{
    const CSceneObj* timeline = GetEditingTimelineWithFrames();
    return timeline && (!IsEditingInsideSymbol() || timeline->CheckCurrentFrameEffects());
}

bool CDocObj::AllowsScriptEdits() const
{
    const CSceneObj* timeline = GetEditingTimeline();
    if (!timeline)
        return false;
    const CZanvoObj* current = timeline->GetCurrentChild();
    return !(current ? current : timeline)->IsAnythingReadOnly();
}

bool CDocObj::CanStartSelectionCommand() const
{
    const CSymbolObj* owner = FindDeepestCurrentSymbol(false);
    return CanEditTimeline() && owner->HasSelection() &&
           std::ranges::none_of(owner->GetSelection(), &CZanvoObj::ArePropertiesLockedHere);
}

bool CDocObj::CanUseCurrentInMode() const
{
    if (m_editState.selectMode == EditState::SelectMode::Transform || !CanStartSelectionCommand())
        return false;
    const CSceneObj* timeline = GetEditingTimeline();
    // Null unless the open timeline is the symbol editor's own top level, which rules out the
    // transform and perspective tools elsewhere.
    const CSymbolObj* edited = timeline->IsSymbolEditor() ? timeline->GetCurrentChildSymbol() : nullptr;
    switch (GetSelectToolMode()) {
    case SelectToolMode::Selection: return true;
    case SelectToolMode::Transform: return edited && !edited->IsButtonObj() && !edited->IsGroupObj();
    case SelectToolMode::Perspective: break;
    }
    return edited && edited->IsSpriteObj() && !edited->IsExpanded();
}

void CDocObj::MakeInstanceNameUnique(CZanvoObj& object) const
{
    CSceneObj* timeline = GetEditingTimeline();
    if (!timeline || !object.HasName())
        return;
    // The object's own name is left out, or an object already in the timeline would clash with
    // itself and be renamed. A second ball becomes Copy_of_ball.
    QSet<QString> taken;
    for (CZanvoObj* child : timeline->ChildrenOf()) {
        if (child != &object)
            taken.insert(child->GetName());
    }
    object.SetName(MakeFreeName(object.GetName(), true, [&](const QString& name) { return taken.contains(name); }));
}

void CDocObj::ApplyDefaultTransformPoints()
{
    CSymbolObj* current = GetCurrentSymbol();
    // When the timeline itself is the current symbol, its origin is left alone.
    if (current && current != GetEditingTimeline())
        current->MoveOriginToRefPoint();
}

void CDocObj::ApplyOffsetToScenes(const CDoublePoint& offset)
{
    for (CSceneObj* scene : ChildrenOf<CSceneObj>())
        scene->ApplyOffset(offset);
}

bool CDocObj::IsEditingInsideSymbol() const
{
    if (!m_previewFrame || m_activity.playing)
        return false;
    const CSceneObj* timeline = GetEditingTimeline();
    return timeline && !timeline->IsSymbolEditor();
}

void CDocObj::SetEditMode(bool previewFrame)
{
    // The new mode is stored before the views update, so they already read it.
    if (std::exchange(m_previewFrame, previewFrame) != previewFrame)
        UpdateAllViews();
}

bool CDocObj::IsPerspectiveActive() const
{
    return m_selectToolMode == SelectToolMode::Perspective &&
           m_editState.selectMode == EditState::SelectMode::Perspective;
}

bool CDocObj::IsSubselecting() const
{
    if (m_editState.selectMode != EditState::SelectMode::Subselection)
        return false;
    const CSymbolObj* edited = GetEditedSymbol();
    return !edited || !edited->IsSpriteObj() || edited->IsExpanded();
}

void CDocObj::EndDirectEditing()
{
    if (!m_activity.playing)
        return;
    // Observers are told while the playing flag is still set, so during the call the movie still
    // counts as playing.
    NotifyObservers(&DocumentObserver::OnEndPreview);
    m_activity.playing = false;
}

void CDocObj::CommitPendingTextEdit()
{
    // The flag is cleared before the observers are told, so a commit that leads back here, as
    // through an UndoStep, finds nothing pending and doesn't repeat itself.
    if (std::exchange(m_editState.textEditPending, false))
        NotifyObservers(&DocumentObserver::OnCommitEdits);
}

CSymbolObj* CDocObj::GetEditedSymbol() const
{
    return m_symbolEditor ? m_symbolEditor->GetSymbolAtPosition(0) : nullptr;
}

CSymbolObj* CDocObj::GetEditedCopyOf(const CZanvoObj& librarySymbol) const
{
    // The id stays behind after the editor is closed, but GetEditedSymbol then answers null and
    // callers fall back to the library symbol.
    return librarySymbol.GetParent() == &m_library && librarySymbol.GetId() == m_editedSymbolId ? GetEditedSymbol()
                                                                                                : nullptr;
}

CSymbolObj* CDocObj::OpenInSymbolEditor(CSymbolObj& librarySymbol)
{
    if (librarySymbol.GetParent() != &m_library)
        return nullptr;
    // A symbol that is already open keeps its working copy and the edits in it instead of getting
    // a fresh clone.
    if (m_symbolEditor && librarySymbol.GetId() == m_editedSymbolId)
        return GetEditedSymbol();
    const CDocUpdateBatch batch(this);
    EndDirectEditing();
    // An editor open for another symbol must be closed before the id and name below are
    // overwritten, because writing its copy back depends on them.
    CloseSymbolEditor();

    const QScopedValueRollback noUndo(m_undoSuspended, true);
    m_editedSymbolId = librarySymbol.GetId();
    m_editedSymbolName = librarySymbol.GetName();
    m_symbolEditor = std::make_unique<CSymbolEditor>();
    m_symbolEditor->SetParent(this);
    CSymbolObj* copy = m_symbolEditor->AppendChild(StaticCast<CSymbolObj>(librarySymbol.CloneObject()));
    m_symbolEditor->SelectChildObject(copy);
    if (copy->IsContainer() && copy->AllowsExpand())
        copy->ExpandForEdit();
    RebuildTreesShowing();
    InvalidateStageView();
    UpdateDocumentViews(ViewHint::SymbolEditorOpened);
    return copy;
}

CSymbolObj* CDocObj::CloseSymbolEditor()
{
    if (!m_symbolEditor || m_closingSymbolEditor)
        return nullptr;
    const CDocUpdateBatch batch(this);
    // Keeps observers called during the closing from starting it a second time.
    const QScopedValueRollback closing(m_closingSymbolEditor, true);
    // Must come before the copy is taken out, so that pending text can still reach it, and before
    // undo is suspended.
    CommitPendingTextEdit();
    const QScopedValueRollback noUndo(m_undoSuspended, true);
    // The copy is taken out first because dropping the editor destroys what it still holds. The
    // editor is gone before the write-back, so walks over links then read the library symbol and
    // not a working copy.
    std::unique_ptr<CSymbolObj> edited = TakeEditedSymbol();
    DropSymbolEditor();
    CSymbolObj* result = edited ? WriteBackToLibrary(std::move(edited)) : nullptr;
    if (m_document)
        m_document->CompactUndoList();
    RebuildTreesShowing();
    InvalidateStageView();
    UpdateDocumentViews(ViewHint::SymbolEditorClosed);
    return result;
}

std::unique_ptr<CSymbolObj> CDocObj::TakeEditedSymbol()
{
    // Ungrouping or breaking the symbol apart leaves several objects, which become one movie clip.
    if (m_symbolEditor->GetChildCount() > 1) {
        auto clip = std::make_unique<CSpriteObj>(m_symbolEditor.get(), true);
        for (auto& child : m_symbolEditor->DetachAllChildren())
            clip->AppendChild(std::move(child));
        // This is the name the symbol had on opening, which WriteBackToLibrary doesn't take for a
        // rename.
        clip->SetName(m_editedSymbolName);
        m_symbolEditor->AppendChild(std::move(clip));
    }
    if (CSymbolObj* edited = GetEditedSymbol()) {
        // Neither the selection nor the expansion from opening goes into the library.
        edited->DeselectAll();
        edited->Collapse();
    }
    auto edited = StaticCast<CSymbolObj>(m_symbolEditor->RemoveChildAt(0));
    // Null when the editor was left empty; CloseSymbolEditor then writes nothing back and the
    // library item stays as it was.
    if (edited)
        edited->SetParent(nullptr);
    return edited;
}

CSymbolObj* CDocObj::WriteBackToLibrary(std::unique_ptr<CSymbolObj> edited)
{
    const auto& items = m_library.GetChildren();
    const auto item = std::ranges::find(items, m_editedSymbolId, &CZanvoObj::GetId);
    // When the item has left the library during the edit, the working copy is added as an item of
    // its own.
    if (item == items.end())
        return AddSymbolToLibrary(std::move(edited));

    // It takes the item's place under the item's name, so that a new name is then passed on to the instances.
    CSymbolObj* symbol = edited.get();
    const QString newName = symbol->GetName();
    symbol->CZanvoObj::SetName((*item)->GetName());
    symbol->SetId(m_editedSymbolId);
    // The library owns the symbol from here on. The item it replaces is handed back and marked as
    // being deleted.
    m_library.SetChildAt(static_cast<int>(item - items.begin()), std::move(edited))->MarkDeleting();
    // Compared with the name on opening, not with the item's present one. Opened as Ball and
    // renamed Globe in the editor, the symbol goes in under the item's name and is then renamed to
    // Globe. If only the library item was renamed meanwhile, to Sphere, the copy still says Ball
    // and Sphere stays.
    if (!newName.isEmpty() && newName != m_editedSymbolName)
        symbol->SetName(newName);
    // Searched after the rename, when the links already follow the new name.
    for (CSymbolObj* instance : FindInstancesOf(*symbol))
        instance->NotifyContentChanged();
    return symbol;
}

void CDocObj::DropSymbolEditor()
{
    if (!m_symbolEditor)
        return;
    // Observers receive a reference to the editor, so they must be told before it is destroyed.
    NotifyObservers([this](DocumentObserver& observer) { observer.OnObjectRemoving(*m_symbolEditor); });
    m_symbolEditor->MarkDeleting();
    m_symbolEditor.reset();
}

bool CDocObj::ConfirmCloseSymbolEditor()
{
    if (!m_symbolEditor)
        return true;
    if (ShowHideableMessage(IDS_HIDEABLE_CLOSE_SYMBOL_EDITOR, IDS_SYMBOL_EDITOR_MUST_CLOSE, MessageButtons::OkCancel) ==
        Answer::Cancel)
        return false;
    CloseSymbolEditor();
    return true;
}

CMatrix3 CDocObj::GetEditViewMatrix() const
{
    CSpriteObj* clip = GetEditedClip(*this);
    return clip && !clip->GetOwnMatrix().IsWZero() ? clip->GetOwnMatrix() : m_viewMatrix;
}

void CDocObj::SetEditViewMatrix(const CMatrix3& matrix)
{
    CSpriteObj* clip = GetEditedClip(*this);
    (clip ? clip->GetOwnMatrix() : m_viewMatrix) = matrix;
}

// The middle of the visible part, or of the whole movie when no visible rectangle is known. Half
// of kTwipsPerPixel halves the size and converts it in one step: at 20 twips to the pixel, a width
// of 550 gives 5500.
CDoublePoint CDocObj::GetInsertionPoint() const
{
    // The visible rectangle is one of the stage; the owners map points of the view back through the view matrix.
    const CDoublePoint centre =
        m_visibleRect ? m_visibleRect->GetCenter() : GetMovieSize().Scaled(kTwipsPerPixel / 2.0);
    return GetEditViewMatrix().TransformPoint(centre);
}

void SelectObject(CDocObj& movie, CZanvoObj* object)
{
    // Null clears the selection of the current scene, or of the symbol editor while it is open. An
    // object without a parent changes nothing.
    if (!object) {
        if (CZanvoObj* scene = movie.GetCurrentScene())
            scene->DeselectAll();
    } else if (object->GetParent()) {
        object->GetParent()->SelectChildObject(object);
    }
}

// The first object's parent does the selecting, so the objects must all be its children. An empty
// list leaves the selection as it is, unlike null in SelectObject.
void SelectObjectList(std::span<CZanvoObj* const> objects)
{
    if (!objects.empty() && objects.front()->GetParent())
        objects.front()->GetParent()->SelectObjects(objects);
}

} // namespace zanvo
