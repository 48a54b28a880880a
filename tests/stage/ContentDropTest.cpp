/*
 * Drags a library symbol onto the stage and onto the outline tree by sending Qt drag events
 * straight to the viewports, and checks where the new instance lands. The drag data comes from the
 * content tree, which must have been refreshed after the symbol was added. On the outline the
 * cases follow the row highlight and the drop line through enter, move, leave and drop. The target
 * itself decides by accepting or ignoring an event, and that answer is what the cases test.
 */
#include "model/symbol/SpriteObj.h"
#include "panels/library/ContentTree.h"
#include "panels/outline/SceneTree.h"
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
        // False covers three refusals: the item yields no drag data, the view ignores the drag on
        // entry, or it ignores the drop. As in a real drag, no drop is sent after a refused entry.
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
    // The reference point of the instance lands under the pointer, not its origin, so the two
    // offsets are added before comparing in twips.
    EXPECT_EQ(placed.GetPosition() + placed.GetRefPoint(), CDoublePoint(120, 80).Scaled(kTwipsPerPixel));
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Add content into Scene_1");

    // Where the open timeline takes nothing, the drag is refused.
    Scene().SetAttribute(ObjAttribute::ReadOnlyChildren, true);
    EXPECT_FALSE(DropAt(*sky, {10, 10}));
    EXPECT_EQ(Scene().GetChildCount(), 1);
}

TEST_F(ContentDrop, OnTheOutlineTheRowUnderTheDragIsMarkedAndACollapsedClipGetsTheInstanceBeforeIt)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddBox(*clip, {0, 0, 10, 10}, "inside");
    // The clip is collapsed, so a drop on its row must not go inside: it still has its one child
    // at the end.
    clip->SetExpanded(false);
    const CSpriteObj* after = AddNamed<CSpriteObj>(Scene(), "after");
    CSceneTree outline;
    outline.resize(300, 300);
    outline.show();
    outline.RefreshNow();
    tree.RefreshNow();
    const QTreeWidgetItem* row = outline.FindItem(clip);
    ASSERT_NE(row, nullptr);
    const QPoint at = outline.visualItemRect(row).center();
    const std::unique_ptr<QMimeData> data = MakeContentDragData(tree, *sky);

    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(outline.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(outline.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(outline.GetDropHighlight(), row);
    EXPECT_EQ(outline.GetDropLineRect().bottom(), outline.visualItemRect(row).bottom());
    // Two pixels high and ending with the row, the line lies inside the row.
    EXPECT_EQ(outline.GetDropLineRect().height(), 2);
    // Below every row, the line goes under the last one.
    const QPoint below(at.x(), outline.viewport()->height() - 4);
    ASSERT_EQ(outline.itemAt(below), nullptr);
    QDragMoveEvent under(below, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(outline.viewport(), &under);
    EXPECT_EQ(outline.GetDropHighlight(), nullptr);
    const QRect line = outline.GetDropLineRect();
    EXPECT_GE(line.top(), outline.visualItemRect(outline.FindItem(after)).bottom() - 1);
    // The line's last pixel still belongs to the last row, and the pixel after it belongs to none.
    EXPECT_NE(outline.itemAt({at.x(), line.bottom()}), nullptr);
    EXPECT_EQ(outline.itemAt({at.x(), line.bottom() + 1}), nullptr);
    // Leaving must clear both marks, or they would stay painted after the drag has gone elsewhere.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(outline.viewport(), &leave);
    EXPECT_EQ(outline.GetDropHighlight(), nullptr);
    EXPECT_TRUE(outline.GetDropLineRect().isEmpty());

    EXPECT_TRUE(ReadContentDrag(*data, Movie()));
    EXPECT_TRUE(CanDropContent(Movie()));
    EXPECT_NE(outline.itemAt(at), nullptr);
    EXPECT_NE(GetTimelineOwner(Movie()), nullptr);
    // Back over the row, the drop goes there.
    QDragEnterEvent again(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    // The leave ended the earlier drag, so a new entry has to come before the drop.
    QCoreApplication::sendEvent(outline.viewport(), &again);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(outline.viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
    EXPECT_EQ(outline.GetDropHighlight(), nullptr);
    ASSERT_EQ(Scene().GetChildCount(), 3);
    // The instance takes position 0 and pushes the clip from 0 to 1.
    EXPECT_EQ(Scene().GetChildPosition(clip), 1);
    EXPECT_EQ(Scene().GetChildAt(0)->ResolveLinkChain(), sky);
    EXPECT_EQ(clip->GetChildCount(), 1);
}

} // namespace
} // namespace zanvo
