#pragma once

#include "panels/outline/ObjectTree.h"

namespace zanvo {

// The outline of the Script panel: the placed objects of the movie as they nest, each with the events of its script,
// so that every object that carries script can be found. Objects with events are blue, the others grey; with error
// highlighting on, the item whose script holds the error is shown in the editor's error colours.
class CActionTree : public CZanvoTree {
public:
    explicit CActionTree(QWidget* parent = nullptr);

    // The item of a placed object or event is marked for an error in its script.
    static bool IsMarkedForError(CZanvoObj& object);
    // Colours every item anew, after a script has been checked.
    void RefreshColours();
    // Reached by Delete; the panel sends the keys to its editor instead.
    std::function<void()> onDeleteKey;

protected:
    void Populate() override;
    bool ShowsZanvoChildren(const CZanvoObj& object) const override;
    bool ShowsChild(const CZanvoObj& parent, const CZanvoObj& child) const override;
    void OnObjectInserted(Item* parent, CObject* object, Item* item, bool selected) override;
    void ShowContextMenu(Item* item, QPoint screenPoint) override;
    void OnDeleteKey() override;
    void OnScriptChanged(CSymbolObj& object) override;

private:
    void ColourItem(Item& item, CZanvoObj& object);
};

} // namespace zanvo
