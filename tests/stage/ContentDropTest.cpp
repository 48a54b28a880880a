#include "model/symbol/SpriteObj.h"
#include "panels/library/ContentTree.h"
#include "stage/ViewFixture.h"

#include <QDropEvent>

namespace zanvo {
namespace {

class ContentDrop : public ViewFixture {
protected:
    ContentDrop()
    {
        sky = AddNamed<CSpriteObj>(Library(), "sky");
        AddBox(*sky, {0, 0, 400, 200}, "cloud");
        tree.RefreshNow();
    }

    // Drags the item over the view and lets it go at the point, as the mouse would.
    bool DropAt(const CZanvoObj& item, QPointF point)
    {
        const std::unique_ptr<QMimeData> data = MakeContentDragData(tree, item);
        if (!data)
            return false;
        const QPoint at = InView(point);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(View().viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(View().viewport(), &drop);
        return drop.isAccepted();
    }

    CContentTree tree;
    CSpriteObj* sky;
};

TEST_F(ContentDrop, ALibrarySymbolDroppedOnTheStageBecomesAnInstanceWhereItFell)
{
    ASSERT_TRUE(DropAt(*sky, {120, 80}));
    ASSERT_EQ(Scene().GetChildCount(), 1);
    CSymbolObj& placed = *Scene().GetChildAt(0)->AsSymbol();
    EXPECT_EQ(placed.ResolveLinkChain(), sky);
    EXPECT_EQ(placed.GetPosition() + placed.GetRefPoint(), CDoublePoint(120, 80).Scaled(kTwipsPerPixel));
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Add content into Scene_1");

    // Where the open timeline takes nothing, the drag is refused.
    Scene().SetAttribute(ObjAttribute::ReadOnlyChildren, true);
    EXPECT_FALSE(DropAt(*sky, {10, 10}));
    EXPECT_EQ(Scene().GetChildCount(), 1);
}

} // namespace
} // namespace zanvo
