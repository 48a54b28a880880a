#include "stage/effects/EffectMenus.h"

#include "effects/EffectCommands.h"
#include "effects/EffectPresets.h"
#include "model/symbol/StageFixture.h"
#include "stage/WorkspaceFixture.h"

namespace zanvo {
namespace {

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
        texts << (item.text.isEmpty() && item.id != kSeparator ? CommandCaption(item.id) : item.text);
        if (!item.children.empty())
            texts.back() += u'(' + Describe(item.children) + u')';
    }
    return texts.join(u'|').remove(u'&');
}

TEST_F(EffectMenusTest, ACommandGivesEverySelectedObjectTheEffectInOneUndoStep)
{
    CSymbolObj* boxes[] = {AddBox(Scene(), {0, 0, 100, 100}), AddBox(Scene(), {0, 0, 200, 200})};
    EXPECT_FALSE(IsEnabled(kAddFadeIn));
    Scene().SelectAllChildren();
    Scene().SetCurrentFrame(4, false);
    EXPECT_FALSE(IsEnabled(35006));
    ASSERT_TRUE(RunCommand(kAddFadeIn));
    for (const CSymbolObj* box : boxes) {
        ASSERT_TRUE(box->HasEffects());
        EXPECT_EQ(box->GetFirstEffect()->GetDisplayName(), "Fade In; Duration: 10 from 5 to 14");
    }
    // There is no such preset, so this must not leave an undo step.
    RunCommand(kAddPresetLast);
    document.Undo();
    for (const CSymbolObj* box : Scene().Symbols())
        EXPECT_FALSE(box->HasEffects());
}

TEST_F(EffectMenusTest, PresetsJoinTheEntriesThatTheirFoldersAreNamedAfter)
{
    EXPECT_THAT(Describe(GetEffectsMenuWithPresets(nullptr)).toStdString(), testing::HasSubstr("Revert||Text Effects"));
    for (const char* file : {"blur/Soft.sfx", "Fade/Slow.sfx", "Mine/Deep/A.sfx", "Loose.sfx", "Empty/notes.txt"})
        MakeTestFile(QString("presets/") + file);
    const std::string menu = Describe(GetEffectsMenuWithPresets(nullptr)).toStdString();
    EXPECT_THAT(menu, testing::HasSubstr("Fade(Fade In|Fade Out||Slow)"));
    EXPECT_THAT(menu, testing::HasSubstr("blur(Blur||Soft)|Repeat Frames|Revert||Mine(Deep(A))|Loose||Text Effects"));
    EXPECT_EQ(Describe(GetEffectsMenuWithPresets(AddNamed<TestSound>(Scene(), {}))), "Place|Remove|Play");
}

} // namespace
} // namespace zanvo
