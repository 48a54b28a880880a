/*
 * Runs effect commands on boxes and sounds in a test workspace and checks the menus, undo steps
 * and panel that result. Most menus are turned into one string by Describe, so a single expected
 * text covers the order, nesting and separators together. Presets are read from a folder below the
 * test path, and a test that needs some creates the files itself before it asks for the menu
 * again.
 */
#include "stage/effects/EffectMenus.h"

#include "effects/EffectCommands.h"
#include "effects/EffectOptions.h"
#include "effects/EffectPresets.h"
#include "model/symbol/StageFixture.h"
#include "panels/effects/EffectSheetDlg.h"
#include "stage/WorkspaceFixture.h"
#include "stage/commands/EditingCommandIds.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_TEST_TEXT, 0, "Some");

class EffectMenusTest : public WorkspaceFixture {
protected:
    EffectMenusTest()
    {
        kOptionEffectsMode.Set(EffectsMode::OwnFolder);
        kOptionEffectsFolder.Set(TestPath("presets"));
    }
};

QString Describe(const MenuItems& items)
{
    QStringList texts;
    for (const MenuItem& item : items) {
        // An entry without a text of its own shows its command's caption. A separator adds an
        // empty string, so it appears as two bars in a row, as in "Revert||Text Effects".
        texts << (item.text.isEmpty() && item.id != kSeparator ? CommandCaption(item.id) : item.text);
        if (!item.children.empty())
            texts.back() += u'(' + Describe(item.children) + u')';
    }
    return texts.join(u'|').remove(u'&');
}

TEST_F(EffectMenusTest, ACommandGivesEverySelectedObjectTheEffectInAnUndoStepOfItsOwn)
{
    CSymbolObj* boxes[] = {AddBox(Scene(), {0, 0, 100, 100}), AddBox(Scene(), {0, 0, 200, 200})};
    EXPECT_FALSE(IsEnabled(kAddFadeIn));
    Scene().SelectAllChildren();
    // Frames count from 0 here and from 1 in the display name: frame 4 reads as 5, and ten frames
    // from there end at 14.
    Scene().SetCurrentFrame(4, false);
    EXPECT_FALSE(IsEnabled(35006));
    ASSERT_TRUE(RunCommand(kAddFadeIn));
    for (const CSymbolObj* box : boxes) {
        ASSERT_TRUE(box->HasEffects());
        EXPECT_EQ(box->GetFirstEffect()->GetDisplayName(), "Fade In; Duration: 10 from 5 to 14");
    }
    // There is no such preset, so this must not leave an undo step.
    RunCommand(kAddPresetLast);
    // Only one box loses its effect, as each got its own step. A step left by the failed preset
    // would be undone here instead, and the count would stay 2.
    document.Undo();
    EXPECT_EQ(std::ranges::count_if(Scene().Symbols(), &CSymbolObj::HasEffects), 1);
    document.Undo();
    for (const CSymbolObj* box : Scene().Symbols())
        EXPECT_FALSE(box->HasEffects());
}

TEST_F(EffectMenusTest, PresetsJoinTheEntriesThatTheirFoldersAreNamedAfter)
{
    EXPECT_THAT(Describe(GetEffectsMenuWithPresets(nullptr)).toStdString(), testing::HasSubstr("Revert||Text Effects"));
    // "blur" differs from the Blur entry in case and still joins it. "Empty" holds no .sfx file,
    // so it gets no submenu.
    for (const char* file : {"blur/Soft.sfx", "Fade/Slow.sfx", "Mine/Deep/A.sfx", "Loose.sfx", "Empty/notes.txt"})
        MakeTestFile(QString("presets/") + file);
    const std::string menu = Describe(GetEffectsMenuWithPresets(nullptr)).toStdString();
    EXPECT_THAT(menu, testing::HasSubstr("Fade(Fade In|Fade Out||Slow)"));
    EXPECT_THAT(menu, testing::HasSubstr("blur(Blur||Soft)|Repeat Frames|Revert||Mine(Deep(A))|Loose||Text Effects"));
    EXPECT_EQ(Describe(GetEffectsMenuWithPresets(AddNamed<TestSound>(Scene(), {}))), "Place|Remove|Play");
}

// A context menu's placeholder becomes the effects menu of the object it is for; the entries that add an effect are
// enabled only where that object can take the effect.
TEST_F(EffectMenusTest, ThePlaceholderBecomesTheEffectsMenuOfTheObject)
{
    MenuItems plain{ID_PRESET_EFFECTS_PLACEHOLDER, kAddPlace};
    InsertEffectsMenu(plain, nullptr);
    EXPECT_EQ(Describe(plain), "|Place");

    MenuItems menu{kAddMove, ID_EFFECTS_PLACEHOLDER, kAddRemove};
    InsertEffectsMenu(menu, AddNamed<TestSound>(Scene(), {}));
    EXPECT_EQ(Describe(menu), "Move|Effect(Place|Remove|Play)|Remove");

    QMenu shown;
    AddMenuItems(shown, {Submenu(IDS_TEST_TEXT, {kAddFadeIn, kAddZoomOut}), kAddBlur});
    const auto enabled = [&] {
        QStringList states;
        // The states come submenu first: Fade In, Zoom Out, then the submenu's own entry and Blur.
        for (const QMenu* part : {shown.actions()[0]->menu(), &shown}) {
            for (const QAction* item : part->actions())
                states << QString::number(item->isEnabled());
        }
        return states.join(u',');
    };
    CSymbolObj* box = AddBox(Scene(), {0, 0, 100, 100});
    EnableEffectMenuItems(shown, box);
    EXPECT_EQ(enabled(), "1,1,1,1");
    EnableEffectMenuItems(shown, &Scene());
    EXPECT_EQ(enabled(), "0,0,1,0");
    // Enabling everything again first makes sure that the null object does the disabling, not the
    // scene before it.
    EnableEffectMenuItems(shown, box);
    EnableEffectMenuItems(shown, nullptr);
    EXPECT_EQ(enabled(), "0,0,1,0");
}

// The effect panel opens for a new effect that has a page of its own, and only while the option asks for it.
TEST_F(EffectMenusTest, ANewEffectWithAPageOfItsOwnOpensItsPanel)
{
    CSymbolObj* box = AddBox(Scene(), {0, 0, 100, 100});
    Scene().SelectAllChildren();
    const auto panelShown = [&] {
        const CTextPropPage* panel = workspace.FindPanel(PanelId::Effect);
        return panel && panel->isVisible();
    };
    ASSERT_TRUE(RunCommand(kAddBlur));
    EXPECT_FALSE(panelShown());
    // Blur was added with the option off; Move now shows that the option alone does not open the
    // panel.
    kOptionShowEffectSettings.Set(true);
    ASSERT_TRUE(RunCommand(kAddMove));
    EXPECT_FALSE(panelShown());
    ASSERT_TRUE(RunCommand(kAddExplode));
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(workspace.FindPanel<CEffectSheetDlg>(PanelId::Effect)->GetEffect(), box->GetCurrentEffect());
    EXPECT_EQ(box->GetCurrentEffect()->GetTypeName(), "Explode");
    kOptionShowEffectSettings.Set(false);
}

} // namespace
} // namespace zanvo
