/*
 * Checks the outline panel, a tree of the objects in the movie, in both directions: clicks, keys
 * and drags in the tree change the movie, and changes to the movie appear as rows. Most tests
 * compare Rows(), a one-line text of the rows with the selected ones starred, with the expected
 * order. Positions passed to the helpers are those of children in the scene and are looked up
 * again on each call, because rows move and are rebuilt. Mouse events go to the tree's viewport,
 * in its coordinates.
 */
#include "framework/commands/EditCommandIds.h"
#include "media/ExternalObj.h"
#include "media/VideoObj.h"
#include "model/editing/InsertCommands.h"
#include "model/symbol/SpriteObj.h"
#include "panels/PanelFixture.h"
#include "panels/library/ObjectAttributesDialog.h"
#include "panels/outline/SceneTree.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "text/TextObj.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace zanvo {
namespace {

class OutlinePanel : public PanelFixture {
protected:
    OutlinePanel()
    {
        // Gives the scene the children a, b and c at positions 0, 1 and 2, which the tests below
        // count on.
        for (const char* name : {"a", "b", "c"})
            AddRectangle(name);
        Open(PanelId::Outline);
        tree = dynamic_cast<CSceneTree*>(panel->findChild<QTreeWidget*>());
    }

    QPoint RowOf(int position) { return tree->visualItemRect(tree->FindItem(&Child(position))).center(); }
    // The middle of one switch column (hide, lock and so on) in the row of the object at that
    // position.
    QPoint Switch(int position, RowFlag flag)
    {
        return tree->ColumnRect(tree->FindItem(&Child(position)), flag).center();
    }
    void ClickAt(QPoint point, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, keys, point);
    }

    // Selected rows are starred.
    QString Rows()
    {
        // Runs pending events first, so that a refresh the tree has put off is done before the
        // rows are read.
        QCoreApplication::processEvents();
        QStringList rows;
        // Starts after the first top-level row, which stands for the scene, so the scene itself is
        // not listed.
        for (const auto* item = tree->GetNextItemInTree(tree->topLevelItem(0)); item;
             item = tree->GetNextItemInTree(item))
            rows << item->text(0) + (item->isSelected() ? "*" : "");
        return rows.join(u' ');
    }

    // Enabled commands and disabled ones are kept apart, so a test can tell a greyed command from
    // one the menu lacks.
    struct ShownMenu {
        std::set<CommandId> commands;
        std::set<CommandId> greyed;
    };
    // What the outline's menu at the point holds, its submenus included.
    ShownMenu MenuAt(QPoint point)
    {
        ShownMenu shown;
        WhenOpened<QMenu>([&shown](QMenu& menu) {
            // A std::function, since the lambda calls itself for submenus. An entry that opens a
            // submenu adds what is inside it and not itself, and entries without a command, such
            // as separators, are skipped.
            const std::function<void(const QMenu&)> collect = [&](const QMenu& from) {
                for (const QAction* action : from.actions()) {
                    if (action->menu())
                        collect(*action->menu());
                    else if (const CommandId id = CommandOf(action); id != kNoCommand)
                        (action->isEnabled() ? shown.commands : shown.greyed).insert(id);
                }
            };
            collect(menu);
            menu.close();
        });
        // The menu opens and closes within this call. The handler writes to the local variable by
        // reference, so it has to have run before the return.
        OpenContextMenu(tree->viewport(), point);
        return shown;
    }

    CSceneTree* tree;
};

TEST_F(OutlinePanel, ItFollowsTheMovieAndSelectsInIt)
{
    ClickAt(RowOf(0));
    ClickAt(RowOf(2), Qt::ControlModifier);
    EXPECT_EQ(NamesOf(Scene().GetSelectionInOrder()), "a c");
    EXPECT_EQ(Rows(), "a* b c*");

    // One record before the direct changes. The Undo at the end goes back to this point, over the
    // additions, the deletion, the renaming and the changes of selection.
    Scene().RecordUndo("Changes");
    CSymbolObj* group = AddNamed(Scene(), "group");
    Scene().DeleteChildAt(0);
    // A group without children shows a row "empty" below it, which goes away once "inner" is
    // added.
    EXPECT_EQ(Rows(), "b c* group empty");
    CSymbolObj* inner = AddNamed(*group, "inner");
    AddNamed<CGraphicObj>(*inner, "exposed")->SetExposeAsChild(true);
    Select({inner});
    EXPECT_EQ(Rows(), "b c group inner* exposed");
    // Concealing the group's children removes the row of "inner", but "exposed" inside it is still
    // listed, because it is marked to show as a child.
    group->SetConcealChildren(true);
    Select({&Child(0)});
    Child(0).SetName("renamed");
    EXPECT_EQ(Rows(), "renamed* c group exposed");
    document.Undo();
    EXPECT_EQ(Rows(), "a* b c*");
}

TEST_F(OutlinePanel, AHiddenOutlineListsTheMovieAgainOnlyWhenItShows)
{
    panel->hide();
    {
        const CDocUpdateBatch batch(&Scene());
        Scene().RecordUndo("Add");
        AddNamed(Scene(), "added");
        Child(0).SetName("renamed");
    }
    // While hidden, the tree only notes that it is out of date and has no row for the object.
    // Showing the panel builds the rows.
    EXPECT_TRUE(tree->IsDirty());
    EXPECT_FALSE(tree->FindItem(&Child(0)));
    panel->show();
    EXPECT_EQ(Rows(), "renamed b c added empty");
    EXPECT_TRUE(tree->FindItem(&Child(0)));
}

TEST_F(OutlinePanel, EveryKindOfObjectHasItsIcon)
{
    AddNamed<CAudioObj>(Scene(), "sound");
    CSymbolObj* media[] = {AddNamed<CVideoObj>(Scene(), "video"), AddNamed<CExternalObj>(Scene(), "external")};
    AddNamed<CSpriteObj>(Scene(), "clip");
    AddNamed<CTextObj>(Scene(), "text");
    AddNamed(Scene(), "group");
    // Refreshes at once, as the loop below looks up rows without running events first.
    tree->RefreshNow();
    // The scene also holds the three rectangles from the constructor, so shapes are covered too.
    for (const CZanvoObj* object : Scene().Symbols())
        EXPECT_FALSE(tree->FindItem(object)->icon(0).pixmap(16).isNull()) << object->GetName().toStdString();

    // Media hold nothing to open: their rows have the switches and no "empty" row below, and what is inserted while
    // one is selected goes beside it.
    for (CSymbolObj* object : media) {
        const auto* item = tree->FindItem(object);
        EXPECT_EQ(item->childCount(), 0) << object->GetName().toStdString();
        EXPECT_FALSE(tree->ColumnRect(item, RowFlag::Lock).isEmpty()) << object->GetName().toStdString();
        Select({object});
        EXPECT_EQ(InsertEmptyMovieClip(Movie())->GetParent(), &Scene()) << object->GetName().toStdString();
    }
}

TEST_F(OutlinePanel, RenamingTrimsAndDraggingReordersInOneStep)
{
    ClickAt(RowOf(0));
    QTest::keyClick(tree, Qt::Key_F2);
    // F2 opens a line edit inside the tree, which is found there as a child. The blanks around the
    // name are dropped, and the step is named after the old name.
    EnterInto(tree->findChild<QLineEdit*>(), "  first ");
    EXPECT_EQ(Rows(), "first* b c");
    EXPECT_EQ(UndoText(), "Change name of a");

    // The second point is the distance from one row to the next, used as an offset for the drag.
    const QPoint start = RowOf(0);
    const QPoint row = RowOf(1) - start;
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, start);
    // Dragging above the first object must change nothing, so the count still holds just the
    // renaming.
    MoveMouse(tree->viewport(), start - row, Qt::LeftButton);
    EXPECT_EQ(UndoCount(), 1);
    MoveMouse(tree->viewport(), start + row, Qt::LeftButton);
    // Released two rows below the start, the first object lands behind c. The whole drag is one
    // step.
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, start + 2 * row);
    EXPECT_EQ(Rows(), "b c first*");
    EXPECT_EQ(UndoCount(), 2);
}

TEST_F(OutlinePanel, UpAndDownMoveTheSelectionOnePlaceInAStepNamingTheContainer)
{
    ClickAt(RowOf(1));
    Click("Bring closer to the front of the stacking order");
    // Kept and compared instead of written out, so the test does not fix which way in the list is
    // forward. It is used again to check that Undo takes back just the second move.
    const QString forward = Rows();
    EXPECT_NE(forward, "a b* c");
    EXPECT_EQ(UndoText(), "Bring forward in " + Scene().GetDisplayName());
    EXPECT_EQ(UndoCount(), 1);

    Click("Send further to the back in the stacking order");
    EXPECT_EQ(Rows(), "a b* c");
    EXPECT_EQ(UndoText(), "Send backward in " + Scene().GetDisplayName());
    document.Undo();
    EXPECT_EQ(Rows(), forward);
}

TEST_F(OutlinePanel, ADoubleClickOnASwitchTakesNoEarlierStepAway)
{
    ClickAt(Switch(0, RowFlag::Hide));
    EXPECT_TRUE(Child(0).GetHideInEditorOwn());
    EXPECT_EQ(UndoCount(), 1);

    ClickAt(Switch(1, RowFlag::Lock));
    const QPoint point = Switch(1, RowFlag::Lock);
    // Built by hand to send the double-click event alone, without the presses and releases of a
    // full double click.
    QMouseEvent second(QEvent::MouseButtonDblClick, point, tree->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                       {});
    // Each double click opens the attributes of the object, which are dismissed here.
    const auto doubleClick = [&] {
        // The handler is set after the event is sent, because the dialog opens from the event loop
        // afterwards and not inside sendEvent.
        QApplication::sendEvent(tree->viewport(), &second);
        WhenOpened<CObjAttributeDlg>([](CObjAttributeDlg& dialog) { dialog.reject(); });
        QCoreApplication::processEvents();
    };
    // The single click before locked b and added a step, and the double click takes that back. The
    // second double click has no click before it, so it must leave the earlier hide step: the
    // count stays 1.
    doubleClick();
    EXPECT_FALSE(Child(1).GetLockOwn());
    EXPECT_EQ(Rows(), "a b* c");
    doubleClick();
    EXPECT_EQ(UndoCount(), 1);

    // Shift extends the selection from b to c, so the button changes these two in one step and
    // leaves a as it was.
    ClickAt(RowOf(2), Qt::ShiftModifier);
    Click("Toggle outline view");
    EXPECT_TRUE(!Child(0).GetOutlineOnlyOwn() && Child(1).GetOutlineOnlyOwn() && Child(2).GetOutlineOnlyOwn());
    EXPECT_EQ(UndoCount(), 2);
}

// On a row the menu is that of its object, which the click selects; below the rows it is the scene's, greyed where a
// command does not apply. Neither offers what needs a point on the stage or the stage's own view.
TEST_F(OutlinePanel, TheMenuIsThatOfTheClickedObjectOrOfTheScene)
{
    const CommandId kStageOnly[] = {ID_EDIT_PASTE_HERE, ID_SHOW_RULERS,    ID_SHOW_GRID,
                                    ID_LOCK_GUIDES,     ID_SNAP_TO_GUIDES, ID_ZOOM_IN};
    // Greyed entries count as offered too: the stage commands have to be absent, not just
    // disabled.
    const auto offersStageOnly = [&](const ShownMenu& menu) {
        return std::ranges::any_of(
            kStageOnly, [&](CommandId id) { return menu.commands.contains(id) || menu.greyed.contains(id); });
    };
    {
        const CDocUpdateBatch batch(&document);
        Scene().DeselectAll();
    }
    // A point near the bottom edge, below the last row. Nothing is selected at this time, so the
    // menu is the scene's.
    const ShownMenu scene = MenuAt({5, tree->viewport()->height() - 5});
    EXPECT_TRUE(scene.commands.contains(ID_EDIT_SELECT_ALL));
    EXPECT_TRUE(scene.greyed.contains(ID_CLOSE_MOVIE_CLIP));
    EXPECT_FALSE(offersStageOnly(scene));

    // Opening the menu on a row also selects its object, as the star on b shows.
    const ShownMenu shape = MenuAt(RowOf(1));
    EXPECT_EQ(Rows(), "a b* c");
    EXPECT_TRUE(shape.commands.contains(ID_OBJECT_PROPERTIES));
    EXPECT_FALSE(shape.commands.contains(ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(offersStageOnly(shape));
}

TEST_F(OutlinePanel, ShowingThePanelPutsTheKeysIntoTheTree)
{
    auto* button = panel->findChild<QToolButton*>();
    button->setFocus();
    panel->hide();
    QCoreApplication::processEvents();
    // A hidden panel still remembers the button as its focus widget. This makes sure of it, so the
    // last check proves that showing the panel moved the focus.
    ASSERT_EQ(panel->focusWidget(), button);
    ShowActive(*panel);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->focusWidget(), tree);
}

TEST_F(OutlinePanel, AMovieWithoutScenesLeavesOnlyDeleteToItsOwnRule)
{
    // Lists the tool buttons by tooltip, with a plus for enabled and a minus for disabled.
    const auto buttons = [this] {
        QStringList enabled;
        for (const QToolButton* button : panel->findChildren<QToolButton*>())
            enabled << button->toolTip() + (button->isEnabled() ? "+" : "-");
        return enabled;
    };
    ClickAt(RowOf(1));
    EXPECT_TRUE(tree->isEnabled());
    EXPECT_TRUE(buttons().contains("Show/hide+") && buttons().contains("Lock/unlock+"));

    {
        // The scenes are deleted in one batch, which ends before the panels are updated.
        const CDocUpdateBatch batch(&document);
        while (Movie().HasChildren())
            Movie().DeleteChildAt(0);
    }
    workspace.UpdatePanels(false);
    EXPECT_FALSE(tree->isEnabled());
    for (const QString& state : buttons()) {
        // Delete is left out of the check because its state follows a rule of its own.
        if (!state.startsWith(u"Delete"_qs))
            EXPECT_TRUE(state.endsWith(u'-')) << state.toStdString();
    }
}

} // namespace
} // namespace zanvo
