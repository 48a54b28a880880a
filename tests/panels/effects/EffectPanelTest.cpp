#include "effects/simple/EntranceEffects.h"
#include "panels/effects/EffectPanelFixture.h"

namespace zanvo {
namespace {

using enum EffectPageId;

class EffectPanelTest : public EffectPanelFixture {
protected:
    CGraphicObj* box = AddRectangle("box");
};

TEST_F(EffectPanelTest, ChangesToOneEffectAreOneUndoStep)
{
    CEffectObj& fade = AddEffect(*box, kAddFadeOut);
    OpenEffectPanel();
    EXPECT_EQ(PageIds(), std::vector{Fade});
    const int before = UndoCount();

    const QString name = fade.GetDisplayName();
    ChooseRadio("out", 0);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(UndoText(), "Change effect settings for " + name);
    EXPECT_FALSE(LoadedPage<FadeValues>(fade).out);
    EnterInto(ControlOf(*panel, "duration"), "30");
    EXPECT_EQ(fade.GetDuration(), 30);
    EXPECT_TRUE(Find<RadioGroup>("out")->isEnabled());
    EXPECT_EQ(Find<RadioGroup>("out")->Value(), 0);
    ChooseRadio("out", 1);
    EXPECT_TRUE(LoadedPage<FadeValues>(fade).out);
    EXPECT_EQ(UndoCount(), before + 1);
    // Committing what is already there is no change.
    ChooseRadio("out", 1);
    EnterInto(ControlOf(*panel, "duration"), "30");
    EXPECT_EQ(UndoCount(), before + 1);

    document.Undo();
    QApplication::processEvents();
    CEffectObj& restored = *Child(0).GetCurrentEffect();
    EXPECT_TRUE(LoadedPage<FadeValues>(restored).out);
    EXPECT_NE(restored.GetDuration(), 30);
    ChooseRadio("out", 0);
    EXPECT_EQ(UndoCount(), before + 1);
}

} // namespace
} // namespace zanvo
