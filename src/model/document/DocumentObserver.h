#pragma once

#include <QRect>

#include <optional>

namespace zanvo {

class CEffectObj;
class CSymbolObj;
class CZanvoDoc;
class CZanvoObj;
struct ScriptRange;

// Why the views are asked to update.
enum class ViewHint {
    None = 0,
    OutlineChanged = 146,
    ClipClosed = 33049,
    EditInLayout = 33063,
    SymbolEditorOpened = 33582,
    SymbolEditorClosed = 33583,
};

// A part of the window that shows the document. Refreshing Properties means every panel that follows the selection,
// Transform only those that show placements.
enum class DocumentPanel {
    Outline,
    Script,
    Library,
    Components,
    Timeline,
    Transform,
    Effect,
    Rulers,
    Properties,
    Parameters
};

// Subscribes to one document. Every call comes on the document's thread, and every one may be ignored.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;

    // The object tree.
    // Name, icon or flags of the object changed.
    virtual void OnObjectChanged(CZanvoObj&) {}
    // Children were added, removed or reordered, or other ones are to be shown.
    virtual void OnChildrenChanged(CZanvoObj& /*parent*/) {}
    // The object, with everything below it, is about to leave its parent.
    virtual void OnObjectRemoving(CZanvoObj&) {}
    virtual void OnSelectionChanged(CZanvoObj& /*owner*/) {}
    virtual void OnExpandedChanged(CZanvoObj&) {}
    // Every object is about to be destroyed (open, new, undo, redo). Keep ids, and find the objects again afterwards.
    virtual void OnMovieReplacing() {}
    virtual void OnMovieReplaced() {}

    // The document.
    // Title, path or modified flag changed.
    virtual void OnTitleChanged(CZanvoDoc&) {}
    virtual void OnSaved(CZanvoDoc&) {}
    virtual void OnDocumentClosing(CZanvoDoc&) {}
    // The outermost update batch begins or ends; trees and scroll bars hold still in between.
    virtual void OnBatchBegun() {}
    virtual void OnBatchEnded() {}

    // The stage.
    virtual void OnInvalidateObject(const CZanvoObj&, bool /*deep*/) {}
    virtual void OnInvalidateArea(const QRect& /*windowArea*/) {}
    virtual void OnInvalidateStage() {}
    virtual void OnFlushStageRedraw(bool /*now*/) {}
    virtual void OnUpdateViews(ViewHint) {}
    virtual void OnEndPreview() {}

    // The script editor.
    virtual void OnScriptChanged(CSymbolObj&) {}
    // An editor that shows the object's script fills in its selection.
    virtual void OnAskScriptSelection(const CSymbolObj&, std::optional<ScriptRange>&) {}
    virtual void OnScriptSelectionSet(CSymbolObj&, const ScriptRange&) {}
    // An event was selected.
    virtual void OnShowInScript(CZanvoObj&) {}

    // The panels.
    virtual void OnRefreshPanel(DocumentPanel) {}
    virtual void OnShowPanel(DocumentPanel) {}
    // A new effect wants its settings panel.
    virtual void OnShowEffectSheet(CEffectObj&) {}
    // Shown, and given the keyboard.
    virtual void OnFocusPanel(DocumentPanel) {}
    // Apply what has been typed but not yet entered.
    virtual void OnCommitEdits() {}
};

} // namespace zanvo
