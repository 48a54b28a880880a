/*
 * The tree widget is tested through two subclasses that supply its rows and record what it calls.
 * NodeTree lists Node objects: Populate inserts the top rows, and each insertion comes back
 * through OnObjectInserted, which adds the children. SelectingTree instead changes the selection
 * while it is being listed. The tests then send mouse and key events or ask for rebuilds, and
 * compare the selection, the log and the stored expansion. Rows are looked up by object after a
 * rebuild, since the rebuild lists them anew.
 */
#include "framework/views/Tree.h"

#include "framework/WidgetTesting.h"
#include "platform/Object.h"
#include "platform/Settings.h"

#include <QLineEdit>

namespace zanvo {
namespace {

struct Node : CObject {
    Node(const char* nodeName, std::vector<Node*> nodeChildren = {}) : name(nodeName), children(nodeChildren) {}
    QString name;
    // The children are not owned; in NodeTree they are members of the same tree object.
    std::vector<Node*> children;
};

class NodeTree : public CXTree {
public:
    // The window is shown from the constructor's body, when the nodes exist and virtual calls
    // already reach this class, so a listing during the wait finds both.
    NodeTree() { ShowActive(*this); }

    QString Selection() const
    {
        QString names;
        // The walk starts from null and also enters collapsed folders, so rows that cannot be seen
        // appear in the result.
        for (const Item* item = GetNextItemInTree(nullptr); item; item = GetNextItemInTree(item))
            names += item->isSelected() ? item->text(0) : "";
        return names;
    }
    // The point is in viewport coordinates. The row must be listed and not hidden in a collapsed
    // folder, or there is no place to click.
    QPoint PointOf(Node& node) const { return visualItemRect(FindItem(&node)).center(); }
    void Click(Node& node, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, keys, PointOf(node));
    }

    Node a{"a"}, b{"b"}, c{"c"}, d{"d"};
    Node folder{"F", {&b, &c}};
    int populated = 0;
    QString log;

protected:
    void Populate() override
    {
        ++populated;
        for (Node* node : {&a, &folder, &d})
            InsertObjectItem(nullptr, node, false);
    }
    void OnObjectInserted(Item*, CObject* object, Item* item, bool) override
    {
        // Inserting a child leads back here for that child; b and c have no children, so the
        // descent ends with them. The cast holds because only Nodes are inserted.
        for (Node* child : static_cast<Node*>(object)->children)
            InsertObjectItem(item, child, false);
    }
    QString GetObjectLabel(CObject* object) const override { return static_cast<Node*>(object)->name; }
    bool AllowsExpandCollapse() const override { return true; }
    bool AllowsRename() const override { return true; }
    bool SupportsDragReorder() const override { return true; }
    void OnRenameObject(CObject* object, const QString& text) override
    {
        // The change to upper case shows that the label is read back from the object: typing "x"
        // must end as "X".
        static_cast<Node*>(object)->name = text.toUpper();
        RefreshNow();
    }
    void OnObjectExpanded(CObject*, bool expanded) override { log += expanded ? "expanded " : "collapsed "; }
    void OnBeginDrag(Qt::KeyboardModifiers, QPoint) override { log += "drag " + Selection() + " "; }
    void OnEndDrag(Qt::KeyboardModifiers, QPoint) override { log += "drop "; }
    void OnDeleteKey() override { log += "delete "; }
    void ShowContextMenu(Item* item, QPoint) override { log += "menu " + (item ? item->text(0) : "none") + " "; }
};

TEST(Tree, IsRebuiltOncePerBatchAndAnswersNothingWhileDirty)
{
    NodeTree tree;
    {
        // Requests made under a freeze only mark the tree as out of date. The end of the inner
        // freeze rebuilds nothing while the outer one lasts, and processing events shows that no
        // rebuild was posted either.
        const CTreeRedrawFreeze outer;
        {
            const CTreeRedrawFreeze inner;
            RefreshAllTrees();
            tree.RefreshNow();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(tree.populated, 1);
        // Until the rebuild, lookups in both directions give null and selecting has no effect, so
        // nobody gets hold of a row about to be replaced.
        EXPECT_EQ(tree.FindItem(&tree.a), nullptr);
        EXPECT_EQ(tree.GetItemObject(tree.topLevelItem(0)), nullptr);
        tree.SelectOnlyItem(tree.topLevelItem(0));
        EXPECT_EQ(tree.Selection(), "");
    }
    // Two requests lead to one rebuild: the count goes from 1 to 2.
    EXPECT_EQ(tree.populated, 2);
    EXPECT_EQ(tree.GetItemObject(tree.FindItem(&tree.c)), &tree.c);
}

TEST(Tree, ClicksAndKeysSelect)
{
    NodeTree tree;
    tree.Click(tree.d);
    // The range from d up to F takes in b and c, although the folder is collapsed. The range from
    // a down to F, further on, ends at F and leaves them out.
    tree.Click(tree.folder, Qt::ShiftModifier);
    EXPECT_EQ(tree.Selection(), "Fbcd");
    tree.Click(tree.d, Qt::ControlModifier);
    EXPECT_EQ(tree.Selection(), "Fbc");
    tree.Click(tree.a);
    tree.Click(tree.folder, Qt::ShiftModifier);
    EXPECT_EQ(tree.Selection(), "aF");
    // Down starts from a, the row clicked without Shift, and so arrives at F; from F it would have
    // gone to d.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.Selection(), "F");
    QTest::keyClick(&tree, Qt::Key_Right);
    QTest::keyClick(&tree, Qt::Key_Delete);

    // The point is worked out now because expanding the folder has moved d down. The right click
    // selects the row before the menu is shown.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, tree.PointOf(tree.d), {});
    QApplication::sendEvent(tree.viewport(), &menu);
    EXPECT_EQ(tree.Selection(), "d");
    EXPECT_EQ(tree.log, "expanded delete menu d ");
}

TEST(Tree, DraggingASelectedItemKeepsTheSelection)
{
    NodeTree tree;
    tree.Click(tree.a);
    tree.Click(tree.d, Qt::ControlModifier);
    // A press on a selected row must not reduce the selection to that row yet, as it may begin a
    // drag of both.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, tree.PointOf(tree.a));
    QTest::mouseMove(tree.viewport(), tree.PointOf(tree.d));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, tree.PointOf(tree.d));
    EXPECT_EQ(tree.log, "drag ad drop ");
    EXPECT_EQ(tree.Selection(), "ad");
}

TEST(Tree, RenamingGoesThroughTheObjectAndEscapeDropsIt)
{
    NodeTree tree;
    tree.Click(tree.a);
    // Escape comes first, so the second pass still starts from the name "a".
    for (const Qt::Key end : {Qt::Key_Escape, Qt::Key_Return}) {
        QTest::keyClick(&tree, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        // Without an editor the keys would go to whatever else has the focus, so the test stops
        // here.
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
        TypeInto(editor, "x");
        QTest::keyClick(editor, end);
        QCoreApplication::processEvents();
        EXPECT_EQ(tree.FindItem(&tree.a)->text(0), end == Qt::Key_Return ? "X" : "a");
    }
}

TEST(Tree, ExpansionIsRememberedAndADamagedRecordIgnored)
{
    NodeTree first;
    first.RestoreExpansionStates(7);
    // Restoring has tied the tree to record 7, and expanding a row writes that record at once.
    first.SetItemExpanded(first.FindItem(&first.folder), true);
    EXPECT_EQ(GetProfileBinary(u"ExpStates", u"7"), Hex("01000000 fffeff02 4600 0d00"));

    NodeTree second;
    // This record differs from the good one in its first four bytes alone, and the folder must
    // stay collapsed.
    WriteProfileBinary(u"ExpStates", u"8", Hex("ffffffff fffeff02 4600 0d00"));
    second.RestoreExpansionStates(8);
    EXPECT_FALSE(second.FindItem(&second.folder)->isExpanded());
    second.RestoreExpansionStates(7);
    EXPECT_TRUE(second.FindItem(&second.folder)->isExpanded());
    // OnObjectExpanded reports what the user does; expanding by code or from a record leaves the
    // log empty.
    EXPECT_EQ(first.log + second.log, "");
}

// A listing that selects as it goes: a run of rows, a row alone, a folder that takes the selection and then goes.
class SelectingTree : public CXTree {
public:
    // The flag is set before the window is shown, since the listing asks AllowsMultiSelect.
    SelectingTree(bool multiSelect) : m_multiSelect(multiSelect) { ShowActive(*this); }

    QString Selection() const
    {
        QString names;
        for (QTreeWidgetItemIterator it(const_cast<SelectingTree*>(this)); *it; ++it)
            names += (*it)->isSelected() ? (*it)->text(0) + " " : "";
        return names;
    }
    QString Walk() const
    {
        QString names;
        for (const Item* item = GetNextItemInTree(nullptr); item; item = GetNextItemInTree(item))
            names += item->text(0);
        return names;
    }
    QString seen;

protected:
    void Populate() override
    {
        Item* first = InsertPlainItem(nullptr, "f", {}, {});
        // The last argument selects the row as it is inserted, here b and c. SelectOnlyItem drops
        // both again.
        for (const char* name : {"a", "b", "c"})
            InsertPlainItem(first, name, {}, {}, *name != 'a');
        Item* gone = InsertPlainItem(nullptr, "g", {}, {});
        InsertPlainItem(gone, "h", {}, {}, true);
        SelectOnlyItem(gone);
        seen += GetFirstSelectedItem()->text(0);
        // Deleting the selected folder takes the selection with it, and h, selected on insertion,
        // does not come back: "g-".
        DeleteItem(gone);
        seen += GetFirstSelectedItem() ? "!" : "-";
        Item* last = InsertPlainItem(nullptr, "l", {}, {});
        for (const char* name : {"m", "n", "o"})
            InsertPlainItem(last, name, {}, {}, true);
        // With several allowed, n and o give "2n"; p then joins and o leaves, which gives "2p".
        // With one at most, o replaces n for "1o", p is not taken, and dropping o leaves "0".
        SelectOnlyItem(last->child(1));
        AddItemToSelection(last->child(2));
        seen += QString::number(GetSelectionCount()) + GetFirstSelectedItem()->text(0);
        InsertPlainItem(last, "p", {}, {}, true);
        DeselectItem(last->child(2));
        seen += QString::number(GetSelectionCount()) + (IsItemSelected(last->child(3)) ? "p" : "");
    }
    bool AllowsMultiSelect() const override { return m_multiSelect; }

private:
    bool m_multiSelect;
};

TEST(Tree, ARebuildSelectsWhatItsListingSelected)
{
    SelectingTree several(true);
    EXPECT_EQ(several.seen, "g-2n2p");
    EXPECT_EQ(several.Selection(), "n p ");
    EXPECT_EQ(several.currentItem()->text(0), "n");
    EXPECT_EQ(several.Walk(), "fabclmnop");

    // With one at most, a row selected in passing counts only when nothing is, and adding one replaces it.
    SelectingTree one(false);
    EXPECT_EQ(one.seen, "g-1o0");
    EXPECT_EQ(one.Selection(), "");
    // A second rebuild runs the same listing and must end with the same rows, not with a mixture
    // of old and new selection.
    several.RefreshNow();
    EXPECT_EQ(several.Selection(), "n p ");
}

} // namespace
} // namespace zanvo
