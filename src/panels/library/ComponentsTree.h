#pragma once

#include "framework/views/Tree.h"
#include "geometry/DoublePoint.h"
#include "platform/Object.h"

#include <memory>
#include <optional>

class QMimeData;

namespace zanvo {

class CDocObj;
class CSymbolObj;
class CXPropertyPage;
class CZanvoObj;
struct ScannedFolder;

// An item of a file tree: a file with the movie read from it once it is needed, or a folder (no path).
class SFileNameAndObject : public CObject {
public:
    QString path;
    QString name;
    std::shared_ptr<CDocObj> movie;
};

inline constexpr char kComponentDragFormat[] = "ZanvoStudio2.Component";

// The component movies of the components folder. Each tree owns the entries of its items, so that filling one
// tree never takes an entry from under another.
class CComponentsTree : public CXTree {
public:
    CComponentsTree();
    ~CComponentsTree() override;

    void SetAddNone(bool addNone) { m_addNone = addNone; }
    // Only these top-level folders are shown, and no top-level files.
    void AddIncludedFolder(const QString& name) { m_included.append(name); }
    void SetDragEnabled(bool enabled) { m_dragEnabled = enabled; }

    // Scans the folder again and fills the tree anew, collapsed.
    void Reload();
    // Null for a folder or a file that cannot be read.
    std::shared_ptr<CDocObj> LoadComponent(const Item* item);
    SFileNameAndObject* Entry(const Item* item) const;
    // The drag that a drag of the item starts; null when there is nothing to drag.
    std::unique_ptr<QMimeData> MakeDragData(const Item* item);
    // Finds the movie of a component drag among the trees.
    static std::shared_ptr<CDocObj> ReadDragData(const QMimeData& data);

    bool IsDocumentTree() const override { return false; }

protected:
    void Populate() override;
    bool AllowsExpandCollapse() const override { return true; }
    bool AllowsMultiSelect() const override { return false; }
    bool CanRenameItem(const Item*) const override { return false; }
    bool SupportsDragReorder() const override { return true; }
    void OnBeginDrag(Qt::KeyboardModifiers keys, QPoint anchor) override;
    void ShowContextMenu(Item* item, QPoint screenPoint) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill(Item* parent, const ScannedFolder& folder, bool top);

    std::vector<std::unique_ptr<SFileNameAndObject>> m_entries;
    QStringList m_included;
    bool m_addNone = false;
    bool m_dragEnabled = true;
    bool m_inDrag = false;
};

bool IsComponentDrag(const QMimeData& data);
// Inserts the dragged component into the timeline being edited, as one undo step. Null when nothing was placed.
CSymbolObj* DropComponent(CDocObj& movie, const QMimeData& data, std::optional<CDoublePoint> scenePixels);

// The components tree of the panel, or null while there is none.
CComponentsTree* GetComponentsTree();
CXPropertyPage* NewComponentPrefsPage();

} // namespace zanvo
