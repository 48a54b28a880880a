#pragma once

#include "framework/views/Tree.h"
#include "panels/TextPropPage.h"

#include <memory>

namespace zanvo {

// Every effect that can be added: those of the add-effect menu, and the presets in the effects folder.
class CEffectsTree : public CXTree {
public:
    CEffectsTree();

    bool IsDocumentTree() const override { return false; }
    // Also when the folder of presets has changed since the tree was filled, or it has never been, or the tree has
    // no items.
    bool IsDirty() const override;
    // Reads the effects folder again.
    void Reload();
    // The command of an entry; 0 for a folder, or for a preset that has no command.
    static int GetCommand(const Item* item);
    // Gives the selection the entry's effect, in place of its current effect unless `insert`.
    static bool AddEntry(const Item* item, bool insert);

protected:
    void Populate() override;
    bool AllowsMultiSelect() const override { return false; }
    bool AllowsExpandCollapse() const override { return true; }
    bool SelectOnlyFromClick(Item* item, CObject* object) override;
    bool AltClick(Item* item, CObject* object) override;
    void ShowContextMenu(Item* item, QPoint screenPoint) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The selection and text colours of the system, greyed while the tree is disabled.
    void OnPrePaint();

    QString m_folderShown;
    // Tells the tree when the presets have been read again elsewhere.
    std::shared_ptr<void> m_listener;
};

// The Effects panel: the effects browser.
class CEffectsBrowserPage : public CTextPropPage {
public:
    CEffectsBrowserPage();

    CEffectsTree& Tree() const { return *m_tree; }
    void UpdateFromSelection() override;

private:
    CEffectsTree* m_tree;
    bool m_updating = false;
};

} // namespace zanvo
