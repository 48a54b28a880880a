#pragma once

#include "model/DocObj.h"
#include "model/undo/StateList.h"
#include "platform/StringTable.h"

#include <functional>

namespace zanvo {

// What a movie without a name is saved, exported and tested as.
ZANVO_TEXT(IDS_UNTITLED_MOVIE, 7451, "Untitled");

// An open movie: its root, its file, its undo states and whoever observes it. It needs no window.
class CZanvoDoc : public CObject {
public:
    // Asks the user where to save, starting from a suggested path; empty when the user declines.
    using SavePathChooser = std::function<QString(const QString& suggestion)>;

    CZanvoDoc();
    ~CZanvoDoc() override;
    Q_DISABLE_COPY_MOVE(CZanvoDoc)

    // Never null. New and Open put another root in its place; undo keeps it.
    CDocObj* GetDocObj() const { return m_root.get(); }
    bool IsPristine() const { return m_root->IsEmptyMovie() && !IsModified(); }

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);
    // Empty for a movie that has not been saved yet.
    const QString& GetPathName() const { return m_path; }
    const QString& GetTemplateName() const { return m_templatePath; }
    bool IsModified() const { return !m_undoList.IsAtSavedState(); }
    void SetModifiedFlag(bool modified);
    // Both rise with time and differ between any two documents.
    qint64 GetOpenedAt() const { return m_openedAt; }
    qint64 GetLastActivated() const { return m_lastActivated; }
    qint64 TouchActivity();

    // Files. Each reports its own failure, and a failure changes nothing.
    // Starts from the default template when there is one, else with one empty scene.
    void OnNewDocument();
    bool OnOpenDocument(const QString& path);
    // The movie stays untitled.
    bool LoadTemplate(const QString& path);
    // Saves under the path and makes it the document's; an existing file becomes the backup.
    bool OnSaveDocument(const QString& path);
    // Whether saving under its own path asks nothing: no symbol editor to close, no older version's file to replace.
    bool SavesWithoutAsking() const;
    // These leave the document's path, title and modified flag alone.
    bool SaveAsTemplate(const QString& path);
    bool SaveAsDefault();
    // Save, which asks for a path only when it must, and Save As.
    bool DoFileSave(const SavePathChooser& choosePath);
    bool DoSave(const SavePathChooser& choosePath);
    // Offers to save a modified movie; false when the user wants to keep it open.
    bool SaveModified(const SavePathChooser& choosePath);

    // Undo.
    const CStateList& GetUndoList() const { return m_undoList; }
    // False when no step could be recorded.
    bool RecordUndoState(const QString& description, UndoKind kind);
    bool CanUndo() const { return m_undoList.CanUndo(); }
    bool CanRedo() const { return m_undoList.CanRedo(); }
    void Undo() { RestoreState(&CStateList::Undo); }
    void Redo() { RestoreState(&CStateList::Redo); }
    // Takes back the step just recorded; does nothing when none was, or when an undo, a redo or a drop
    // came between, so that a real step is never lost.
    void DropLastUndoState();
    void CompactUndoList();

    // An observer must leave before it is destroyed; it may do so from within a call.
    void AddObserver(DocumentObserver& observer);
    void RemoveObserver(DocumentObserver& observer);
    void Notify(const std::function<void(DocumentObserver&)>& notify);
    bool IsInUpdateBatch() const { return m_updateNesting > 0; }

    void UpdateAll();
    void RefreshAllPanels();
    // The outline, the script panel's event tree and the library.
    void RefreshTrees();
    void RefreshPanel(DocumentPanel panel);
    void ShowPanel(DocumentPanel panel);
    void FocusPanel(DocumentPanel panel);
    void CommitPanelEdits() { Notify(&DocumentObserver::OnCommitEdits); }
    void FlushStageRedraw(bool now);
    void ShowSelectionPanels(bool redraw, bool propertyList);

private:
    friend class CDocUpdateBatch;

    std::unique_ptr<CDocObj> ReplaceRoot(std::unique_ptr<CDocObj> root);
    bool Load(const QString& path);
    bool TryDefaultTemplate();
    bool Store(const QString& path);
    bool IsOlderVersionFile(const QString& path) const;
    bool ConfirmOverwritingOldFile(const QString& path) const;
    void SetPathName(const QString& path);
    void RestoreState(void (CStateList::*step)(CDocObj&));
    // Tells the observers when the change flips the modified flag.
    void ChangeUndoList(const std::function<void()>& change);

    std::vector<DocumentObserver*> m_observers;
    // The last step of the undo list was recorded by the last call to RecordUndoState.
    bool m_lastStepDroppable = false;
    std::unique_ptr<CDocObj> m_root;
    CStateList m_undoList;
    QString m_title;
    QString m_path;
    QString m_templatePath;
    qint64 m_openedAt = 0;
    qint64 m_lastActivated = 0;
    int m_updateNesting = 0;
    int m_notifyDepth = 0;
};

// Holds back the refreshing of a document's views and panels until the outermost batch ends.
class CDocUpdateBatch {
public:
    // Each does nothing for null, or for an object outside an open document.
    explicit CDocUpdateBatch(CZanvoDoc* document);
    explicit CDocUpdateBatch(const CZanvoObj* object);
    ~CDocUpdateBatch() { End(); }
    Q_DISABLE_COPY_MOVE(CDocUpdateBatch)

    // Lets the held-back updates happen now, unless an outer batch holds them too.
    void Flush();

private:
    void Begin();
    void End();

    WeakPtr<CZanvoDoc> m_document;
};

} // namespace zanvo
