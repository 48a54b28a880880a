/*
 * Tests editing cells of a list by keyboard and mouse, and scrolling it with the middle button.
 * The list sits in a dialog beside a button: the dialog shows whether Enter or Escape leaked out
 * of a cell and closed it, and the button gives the focus somewhere to go. Keys go to whatever
 * widget has the focus, which during an edit is the cell's own editor.
 */
#include "framework/views/ListCtrl.h"

#include "framework/WidgetTesting.h"
#include "framework/controls/FlatControls.h"
#include "framework/dialogs/Dialog.h"

#include <QComboBox>
#include <QScrollBar>
#include <QSignalSpy>

namespace zanvo {
namespace {

// A name, a column that cannot be edited, and a type from a list.
class ArgumentList : public CXListCtrl {
public:
    ArgumentList() : CXListCtrl({"Name", "Note", "Type"})
    {
        AppendRow({"a", "", "int"});
        AppendRow({"b", "", "text"});
    }

protected:
    // Column 1 is refused here and in IsComboCell, so moving from cell to cell must skip it: Tab
    // in column 0 lands in column 2.
    bool IsEditCell(int, int column) const override { return column == 0; }
    bool IsComboCell(int, int column) const override { return column == 2; }
    void FillCombo(int, int, QComboBox& combo) override { combo.addItems({"int", "text"}); }
};

class ListCtrl : public testing::Test {
protected:
    ListCtrl()
    {
        dialog.AddWidget(list);
        dialog.AddWidget(button);
        ShowActive(dialog);
    }
    static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    CXDialog dialog{"List"};
    ArgumentList* list = new ArgumentList;
    CFlatButton* button = new CFlatButton;
    // Counts the signal from the start. It is built from the list pointer, so it must stay
    // declared after it.
    QSignalSpy autoInsert{list, &CXListCtrl::AutoInsert};
};

TEST_F(ListCtrl, KeysWalkTheEditableCellsAndCommitOnTheWay)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, {5, 5});
    TypeInto(QApplication::focusWidget(), "x");
    // Tab commits x and moves to the type cell of the same row, where Down changes int to text.
    // Right then commits that and goes on to the name in the second row.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Down);
    EXPECT_EQ(list->GetItemText(0, 0), "x");
    EXPECT_EQ(list->GetItemText(0, 2), "text");

    Press(Qt::Key_Right);
    TypeInto(QApplication::focusWidget(), "y");
    // Enter in the last row commits the text and raises AutoInsert, by which the list asks for a
    // new row.
    Press(Qt::Key_Return);
    EXPECT_EQ(list->GetItemText(1, 0), "y");
    EXPECT_EQ(autoInsert.count(), 1);

    list->BeginEdit(0, 0);
    // Going back from the first editable cell wraps round to the last one, row 1, column 2.
    Press(Qt::Key_Backtab);
    EXPECT_EQ(list->currentIndex(), list->model()->index(1, 2));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ListCtrl, EscapeDiscardsAndAClickElsewhereCommits)
{
    list->BeginEdit(0, 0);
    TypeInto(QApplication::focusWidget(), "x");
    Press(Qt::Key_Escape);
    EXPECT_EQ(list->GetItemText(0, 0), "a");
    // Escape must end the edit without also reaching the dialog.
    EXPECT_TRUE(dialog.isVisible());

    list->BeginEdit(0, 0);
    TypeInto(QApplication::focusWidget(), "x");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(list->GetItemText(0, 0), "x");
    EXPECT_FALSE(list->IsEditing());

    // Two pixels above the bottom edge lies below the two rows, in the empty area, where a click
    // asks for a new row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, {5, list->viewport()->height() - 2});
    EXPECT_EQ(autoInsert.count(), 1);
}

TEST_F(ListCtrl, AMiddleClickScrollsByThePointersDistanceUntilAKeyIsPressed)
{
    list->setRowCount(200);
    // Lets the pending layout run, so that the scroll bar has its range for 200 rows before
    // scrolling starts.
    QCoreApplication::processEvents();
    QTest::mousePress(list->viewport(), Qt::MiddleButton);
    auto* anchor = dynamic_cast<CMouseAnchor*>(QApplication::activePopupWidget());
    ASSERT_TRUE(anchor);
    QTest::mouseRelease(anchor, Qt::MiddleButton);
    // The speed grows faster than the distance: 15 pixels below the anchor scroll by 1 row, 45
    // pixels by 4, so the bar ends at 5.
    anchor->ScrollTowards(anchor->geometry().bottomLeft() + QPoint(0, 15));
    anchor->ScrollTowards(anchor->geometry().bottomLeft() + QPoint(0, 45));
    EXPECT_EQ(list->verticalScrollBar()->value(), 1 + 4);
    QTest::keyPress(anchor, Qt::Key_A);
    EXPECT_FALSE(QApplication::activePopupWidget());
}

} // namespace
} // namespace zanvo
