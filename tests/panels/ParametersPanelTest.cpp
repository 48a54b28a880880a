/*
 * Checks the parameters panel, a grid with one row for each parameter of a component. The
 * parameters are defined in AddComponent, values are set through the row editors or the grid, and
 * the results are read back from the objects. Rows are addressed by the order of definition, with
 * the group as row 0.
 */
#include "panels/PanelFixture.h"
#include "panels/pages/ParametersPage.h"
#include "script/objects/ZSObjectBase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace zanvo {
namespace {

class ParametersPanel : public PanelFixture {
protected:
    CSpriteObj* AddComponent(const QString& name)
    {
        auto* clip = AddNamed<CSpriteObj>(Scene(), name);
        ComponentAuthoring authoring;
        // The control parameters depend on the control: for "steps" they are least, greatest and
        // step, and for "pick" the entries, where a backslash keeps a semicolon inside one. The
        // range of "small" is given with its greater end first and still works as 1 to 5.
        authoring.rows = {{.name = "look", .type = "Group", .control = "group"},
                          {.name = "tint", .type = "Color", .control = "color+alpha"},
                          {.name = "steps", .type = "Int", .control = "spin", .controlParams = "1;10;2"},
                          {.name = "pick", .type = "String", .control = "list", .controlParams = R"(a\;b;c)"},
                          {.name = "ratio", .type = "Number", .control = "edit"},
                          {.name = "small", .type = "Int", .control = "edit", .controlParams = "5;1"}};
        ApplyComponentAuthoring(*clip, authoring);
        return clip;
    }
    // Valid only after the parameters panel has been opened, since the cast is unchecked.
    CPropListCtrl& Grid() { return static_cast<CPropListPage*>(panel)->Grid(); }
};

TEST_F(ParametersPanel, RowsFollowTheirTypesAndControls)
{
    CSpriteObj* clip = AddComponent("dial");
    clip->GetParameterValues()->SetProperty("ratio", 2.5);
    clip->GetParameterValues()->SetProperty("small", 9);
    Select({clip});
    Open(PanelId::Parameters);
    panel->UpdateFromSelection();

    // The group is the one top-level row, and the five parameters after it are its children.
    ASSERT_EQ(Grid().topLevelItemCount(), 1);
    EXPECT_EQ(Grid().topLevelItem(0)->childCount(), 5);
    EXPECT_EQ(Grid().ShownText(1), "#ff7abaff");
    EXPECT_EQ(Grid().ShownText(4), "2.5");
    // The stored 9 is beyond the range, so the row shows 5.
    EXPECT_EQ(Grid().ShownText(5), "5");
    auto* steps = qobject_cast<QSpinBox*>(Grid().Editor(2));
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->value(), 1);
    // Two steps of 2 lead from 1 to 5. Five more would pass the end, so the value goes 7, 9 and
    // then stays at 10.
    steps->stepBy(1);
    steps->stepBy(1);
    EXPECT_EQ(clip->GetParameterValues()->Get("steps").ToInt(), 5);
    for (int step = 0; step < 5; ++step)
        steps->stepBy(1);
    EXPECT_EQ(clip->GetParameterValues()->Get("steps").ToInt(), 10);
    auto* pick = qobject_cast<QComboBox*>(Grid().Editor(3));
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(pick->count(), 2);
    EXPECT_EQ(pick->itemText(0), "a;b");

    // A number typed beyond the range is taken at the range's end, and shown so.
    auto* small = qobject_cast<QLineEdit*>(Grid().Editor(5));
    ASSERT_NE(small, nullptr);
    for (const auto& [typed, kept] : {std::pair("150", 5), std::pair("3", 3), std::pair("-40", 1)}) {
        small->setFocus();
        small->selectAll();
        QTest::keyClicks(small, typed);
        QTest::keyClick(small, Qt::Key_Return);
        EXPECT_EQ(clip->GetParameterValues()->Get("small").ToInt(), kept) << typed;
        EXPECT_EQ(qobject_cast<QLineEdit*>(Grid().Editor(5))->text(), QString::number(kept)) << typed;
        // Fetched again after each entry, so the next round does not rely on the editor from
        // before Return.
        small = qobject_cast<QLineEdit*>(Grid().Editor(5));
    }

    // Tab goes round the value rows.
    Grid().setCurrentItem(Grid().Rows().back().item);
    // From the last row, moving forward wraps round. It lands on row 1, because row 0 is the group
    // and holds no value.
    Grid().MoveToValueRow(1);
    EXPECT_EQ(Grid().currentItem(), Grid().Rows()[1].item);

    // Collapsing the group is kept by the object.
    Grid().topLevelItem(0)->setExpanded(false);
    EXPECT_EQ(clip->GetComponent().parameters[0].flags, 1);
}

TEST_F(ParametersPanel, AValueSetWithSeveralSelectedChangesThemAllInOneStep)
{
    // The clips get 2, 3 and 4 for "small", so a value copied from one to the others would be
    // noticed.
    std::vector<CZanvoObj*> clips = {AddComponent("one"), AddComponent("two"), AddComponent("three")};
    // Each has a value of its own, which it keeps.
    for (int index = 0; index < 3; ++index)
        clips[index]->GetParameterValues()->SetProperty("small", 2 + index);
    Select(clips);
    Open(PanelId::Parameters);
    panel->UpdateFromSelection();
    // Counted beforehand, so the check measures just the step added by the new value.
    const int steps = UndoCount();
    // Row 4 is "ratio". Setting it once must reach the three clips without touching "small".
    Grid().SetRowValue(4, 7.25);
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Change properties for " + Scene().GetDisplayName());
    for (CZanvoObj* clip : clips)
        EXPECT_EQ(Scene().GetChildAt(Scene().GetChildPosition(clip))->GetParameterValues()->Get("ratio").ToNumber(),
                  7.25);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(
            Scene().GetChildAt(Scene().GetChildPosition(clips[index]))->GetParameterValues()->Get("small").ToInt(),
            2 + index);
    document.Undo();
    // One Undo takes the value back, and the ratio reads 0 as before. The clip is taken from the
    // scene by position here, not through the earlier pointer.
    EXPECT_EQ(Scene().GetChildAt(0)->GetParameterValues()->Get("ratio").ToNumber(), 0.0);
}

} // namespace
} // namespace zanvo
