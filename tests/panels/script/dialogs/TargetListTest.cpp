/*
 * Checks how the script dialogs list clip targets and frame labels, by building a small scene
 * through the fixture and comparing the listed paths or menu items. Both tests act on the scene
 * and the statement line that the fixture holds.
 */
#include "framework/controls/MenuButton.h"
#include "model/MovieBuilding.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "panels/script/dialogs/DialogFixture.h"
#include "panels/script/dialogs/DialogKit.h"
#include "statements/Statements.h"

namespace zanvo {
namespace {

using TargetList = DialogFixture;

TEST_F(TargetList, OwnEntriesComeBeforeThoseInsideClipsAndEachLevelUp)
{
    auto* a = AddNamed<CSpriteObj>(Scene(), "A");
    AddNamed<CSpriteObj>(*a, "inner");
    auto* b = AddNamed<CSpriteObj>(Scene(), "B");
    AddNamed<CSpriteObj>(*b, "D");
    AddNamed<CGraphicObj>(Scene(), "shape");
    AddNamed<CSpriteObj>(Scene(), {});

    // The named graphic and the sprite without a name are left out, and A does not appear again
    // under _parent beside its sibling B.
    EXPECT_EQ(CollectTargetPaths(*a, false),
              (QStringList{"this", "", "inner", "_parent", "_parent.B", "_parent.B.D", "_root"}));
    const CEventAtFrame frameScript(a, 0);
    EXPECT_EQ(FindTargetListStart(a, &frameScript), a);
}

TEST_F(TargetList, TheLabelPickerListsTheLabelsOfTheAddressedTimeline)
{
    Scene().SetName("Intro");
    Scene().SetLabelScene(true);
    owner.SetLine("gotoAndPlay(\"x\");");
    CMenuButton labels;
    CActionSubDlg::CollectTargetNames(labels, &owner.Statement());
    ASSERT_GE(labels.GetItemCount(), 1);
    EXPECT_EQ(labels.GetItemText(0), "Intro");

    // A path that leads to no timeline must leave the menu empty.
    CMenuButton none;
    owner.SetLine("nowhere.gotoAndPlay(\"x\");");
    CActionSubDlg::CollectTargetNames(none, &owner.Statement());
    EXPECT_EQ(none.GetItemCount(), 0);
}

} // namespace
} // namespace zanvo
