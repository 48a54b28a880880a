/*
 * Drives the Effect panel through its widgets and checks what reaches the effect, the undo list
 * and the list of pages. A test adds an effect to a selected object, opens the panel, acts on a
 * page or on the header, and reads the effect back with LoadedPage or its getters. Undo counts are
 * taken after the setup, so they measure only the edits made through the panel. Undo puts copies
 * in place of the objects, so the object and its effect must be fetched from the scene again
 * afterwards.
 */
#include "effects/simple/EffectRepeatFrames.h"
#include "effects/simple/EntranceEffects.h"
#include "framework/controls/NumberEdit.h"
#include "framework/script/EditPopup.h"
#include "model/symbol/StageFixture.h"
#include "panels/effects/EffectPanelFixture.h"
#include "script/objects/ZSObjectWithExpressions.h"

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
    // The baseline comes after AddEffect and the opening of the panel, so neither counts as a
    // change made in it.
    const int before = UndoCount();

    const QString name = fade.GetDisplayName();
    ChooseRadio("out", 0);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(UndoText(), "Change effect settings for " + name);
    EXPECT_FALSE(LoadedPage<FadeValues>(fade).out);
    // A second edit, this time in the header, joins the step that the radio button opened: the
    // count stays at before + 1 through the end of this part.
    EnterInto(Header("duration"), "30");
    EXPECT_EQ(fade.GetDuration(), 30);
    EXPECT_TRUE(Find<RadioGroup>("out")->isEnabled());
    EXPECT_EQ(Find<RadioGroup>("out")->Value(), 0);
    ChooseRadio("out", 1);
    EXPECT_TRUE(LoadedPage<FadeValues>(fade).out);
    EXPECT_EQ(UndoCount(), before + 1);
    // Committing what is already there is no change.
    ChooseRadio("out", 1);
    EnterInto(Header("duration"), "30");
    EXPECT_EQ(UndoCount(), before + 1);

    // One undo takes back both the direction and the duration, because they shared a step.
    document.Undo();
    QApplication::processEvents();
    CEffectObj& restored = *Child(0).GetCurrentEffect();
    EXPECT_TRUE(LoadedPage<FadeValues>(restored).out);
    EXPECT_NE(restored.GetDuration(), 30);
    // The undone step has left the count at before, and the next edit must open a step of its own,
    // which gives before + 1 again. Had it been merged into the old step, the count would stay at
    // before.
    ChooseRadio("out", 0);
    EXPECT_EQ(UndoCount(), before + 1);
}

// A fade that notes the cursor shown while it takes a page.
class CursorNotingFade : public CEffectFade {
public:
    explicit CursorNotingFade(CZanvoObj* parent = nullptr) : CEffectFade(parent, false) {}

    bool ApplyPage(EffectPageData& page) override
    {
        // Qt returns null when no override cursor is set. Storing nullopt for that keeps "no
        // override" apart from every real cursor shape.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursorWhileApplying = cursor ? std::optional(cursor->shape()) : std::nullopt;
        return CEffectFade::ApplyPage(page);
    }

    // Empty until a page is applied, and also when it was applied without an override cursor.
    // Either way the comparison with the wait cursor fails.
    std::optional<Qt::CursorShape> cursorWhileApplying;
};
// The undo step stores the effect.
ZANVO_SERIAL_CLASS(CursorNotingFade, 1);

TEST_F(EffectPanelTest, APageShowsTheWaitCursorWhileItsChangeIsApplied)
{
    // The fixture's AddEffect builds an effect from a command. This class is added by its type
    // instead, so the selection has to be made here.
    Select({box});
    CursorNotingFade* fade = nullptr;
    {
        // The inner block ends the batch before the panel opens, as returning from the fixture's
        // AddEffect does.
        const CDocUpdateBatch batch(&document);
        fade = AddEffectAt<CursorNotingFade>(*box, 0, 20);
    }
    OpenEffectPanel();
    ASSERT_EQ(PageIds(), std::vector{Fade});
    ChooseRadio("out", 1);
    EXPECT_TRUE(LoadedPage<FadeValues>(*fade).out);
    EXPECT_EQ(fade->cursorWhileApplying, Qt::WaitCursor);
    // The cursor must also be given back: an override left in place would stay for the whole
    // application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Typing alone applies nothing; Return on the page applies what was typed. The page then shows the range that the
// effect settled on, in one undo step with the first change.
TEST_F(EffectPanelTest, ReturnOnThePageAppliesAndThePageShowsWhatTheEffectSettled)
{
    // Two fades of two frames fill frames 0 to 3, and the repeat effect follows them. Its first
    // frame counts back from there, so -3 means frame 1 and -4 means frame 0.
    AddEffect(*box, kAddFadeIn).SetDuration(2);
    AddEffect(*box, kAddFadeOut).SetDuration(2);
    CEffectObj& repeat = AddEffect(*box, kAddRepeatFrames);
    OpenEffectPanel();
    ASSERT_EQ(PageIds(), std::vector{RepeatFrames});
    CEffectPage& page = ShowPage(RepeatFrames);
    const int before = UndoCount();

    // Frame 1 lies in the fade in and frame 2 in the fade out, so the range widens to both.
    TypeInto(ControlOf(page, "start"), "-3");
    EXPECT_EQ(LoadedPage<RepeatFramesValues>(repeat).firstFrame, -2);
    // The key goes to the page and not to the edit, so this covers the page's own handling of
    // Return.
    QTest::keyClick(&page, Qt::Key_Return);
    QApplication::processEvents();
    // The conversion reduces the loaded page to its plain values for the comparison. First frame
    // -4 with a count of 4 covers frames 0 to 3, which is both fades in full.
    EXPECT_EQ(RepeatFramesValues(LoadedPage<RepeatFramesValues>(repeat)), (RepeatFramesValues{-4, 4, 1}));
    EXPECT_EQ(ControlOf<NumberEdit>(page, "start")->text(), "-4");
    EXPECT_EQ(ControlOf<NumberEdit>(page, "count")->text(), "4");
    EXPECT_EQ(UndoCount(), before + 1);
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

using enum EffectPageId;

class EffectPanelEditsTest : public EffectPanelFixture {
protected:
    CTextObj& text = AddTextTo(Scene(), u"Letters"_qs, 28);

    // Sends the field a context menu event and returns the last formula popup found below the
    // panel, or null when the panel holds none. sendEvent delivers at once, so a popup that the
    // event creates can be looked up directly afterwards. Find looks in the front page, so
    // ShowPage must come first.
    QWidget* OpenFormula(const QString& name)
    {
        QWidget* field = Find(name);
        QContextMenuEvent event(QContextMenuEvent::Mouse, {2, 2}, field->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(field, &event);
        const auto popups = panel->findChildren<CXEditPopup*>();
        return popups.isEmpty() ? nullptr : popups.back();
    }
};

TEST_F(EffectPanelEditsTest, FormulasAndTheHeaderRecordUndoAndFormulasLockTheirFields)
{
    // The fixture's destructor switches off both this option and custom editing, so author mode
    // does not carry over into later tests.
    kOptionAllowAuthoring.Set(true);
    CEffectObj& effect = AddEffect(text, kAddTransformLetters);
    OpenEffectPanel();
    ShowPage(Cascade);
    const int before = UndoCount();

    // Outside author mode a right click opens no formula.
    WhenOpened([](QWidget&) {});
    EXPECT_FALSE(dynamic_cast<CXEditPopup*>(OpenFormula("timing1")));
    Check(Header<QAbstractButton>("author"), true);
    ASSERT_TRUE(IsCustomEditingOn());
    EXPECT_EQ(PageIds(), (std::vector{EditCustom, Custom, ScaleLetter, Cascade}));
    // Author mode changes what the panel shows and not the document, so it adds pages but no undo
    // step.
    EXPECT_EQ(UndoCount(), before);
    ShowPage(Cascade);
    QWidget* popup = OpenFormula("timing1");
    ASSERT_TRUE(dynamic_cast<CXEditPopup*>(popup));
    EnterInto(popup, "_eduration");
    // The field "timing1" stands for the key "_coverlap". Once that key holds a formula, the field
    // is locked, because the formula now decides its value.
    EXPECT_EQ(effect.GetExpression("_coverlap"), "_eduration");
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_FALSE(IsEnabled("timing1"));
    // Without a formula the page's own rule, which greys the overlap, gives way in author mode.
    EXPECT_TRUE(IsEnabled("timing0"));

    EnterInto(Header("name"), "Rising");
    EXPECT_EQ(effect.GetName(), "Rising");
    // The name joins the step of the formula, so the single undo below must take back both.
    EXPECT_EQ(UndoCount(), before + 1);
    document.Undo();
    QApplication::processEvents();
    // Undo brings back a copy of the text.
    auto* restoredText = dynamic_cast<CTextObj*>(Scene().GetFirstChild());
    ASSERT_TRUE(restoredText);
    CEffectObj& restored = *restoredText->GetCurrentEffect();
    EXPECT_NE(restored.GetName(), "Rising");
    EXPECT_TRUE(restored.GetExpression("_coverlap").isEmpty());
}

// Its menus take no formula of their own, but keep one that the effect holds for their keys.
TEST_F(EffectPanelEditsTest, TheVortexMenusKeepTheFormulasTheyCannotEdit)
{
    kOptionAllowAuthoring.Set(true);
    CEffectObj& vortex = AddEffect(text, kAddVortex);
    const std::pair<QString, QString> menus[] = {
        {"gravity", "_gravitation"}, {"midpoint", "_midpoint"}, {"turnOrder", "_rotate"}};
    // The menus offer no way to enter a formula, so the formulas are put on the effect directly,
    // before the panel loads it.
    for (const auto& [field, key] : menus)
        vortex.GetExpressions().SetExpression(key, "_eduration % 3");
    OpenEffectPanel();
    Check(Header<QAbstractButton>("author"), true);
    ShowPage(Vortex);
    for (const auto& [field, key] : menus) {
        SCOPED_TRACE(field.toStdString());
        EXPECT_FALSE(dynamic_cast<CXEditPopup*>(OpenFormula(field)));
        // Unlike an edit with a formula, the menu stays enabled. Choosing another entry applies
        // the page, which must not clear the formula under the menu's key.
        EXPECT_TRUE(IsEnabled(field));
        Choose(field, 1);
        EXPECT_EQ(vortex.GetExpression(key), "_eduration % 3");
    }
    // A change in a different field applies the page again, so all three formulas are checked once
    // more.
    EnterInto(Find("rotation0"), "45");
    for (const auto& [field, key] : menus)
        EXPECT_EQ(vortex.GetExpression(key), "_eduration % 3") << field.toStdString();
    // An edit beside them still takes one.
    QWidget* popup = OpenFormula("rotation1");
    ASSERT_TRUE(dynamic_cast<CXEditPopup*>(popup));
    EnterInto(popup, "_eduration");
    EXPECT_EQ(vortex.GetExpression("_yrotate"), "_eduration");
}

TEST_F(EffectPanelEditsTest, TheStageFollowsAChangedEnd)
{
    CEffectObj& move = AddEffect(text, kAddMove);
    OpenEffectPanel();
    ShowPage(End);
    // Held by value, so it still has the old position after the edits below.
    const CMatrix3 before = text.GetMatrixAtFrame(move.GetLastFrame());
    Choose("mode0", 1);
    EnterInto(Find("value0"), "300");
    // Masking first lets other mode bits be set without failing the check.
    EXPECT_EQ(move.GetSettings().end.positionMode & kModeSetX, kModeSetX);
    EXPECT_NE(text.GetMatrixAtFrame(move.GetLastFrame()).Tx(), before.Tx());
}

TEST_F(EffectPanelEditsTest, ASoundShowsOnlyItsAudioAndEasingPages)
{
    // With the extra tabs switched on, a short page list must come from the object being a sound
    // and not from tabs kept out of view.
    EnableShowMoreTabs();
    auto& sound = *AddNamed<TestSound>(Scene(), "sound");
    AddEffect(sound, kAddMove);
    OpenEffectPanel();
    EXPECT_EQ(PageIds(), (std::vector{Easing, Audio}));
    ShowPage(Easing);
    EXPECT_FALSE(IsEnabled("easeIn0"));
    EXPECT_TRUE(IsEnabled("easeIn5"));
    EXPECT_FALSE(IsEnabled("easeIn6"));
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST_F(EffectPanelTest, WithoutAnEffectTheHeaderOffersNothing)
{
    Select({box});
    OpenEffectPanel();
    EXPECT_FALSE(Header("more")->isVisibleTo(panel));
    EXPECT_FALSE(Header("fewer")->isVisibleTo(panel));
    EXPECT_FALSE(Header("name")->isEnabled());
    EXPECT_FALSE(Header("save")->isEnabled());
    EXPECT_FALSE(panel->findChild<QWidget*>("presets")->isEnabled());
    EXPECT_EQ(Header<NumberEdit>("duration")->text(), "0");
    EXPECT_FALSE(Header("duration")->isEnabled());

    // The effect arrives while the panel is already open, so the header has to follow the document
    // without being reopened.
    AddEffect(*box, kAddBlur);
    QApplication::processEvents();
    EXPECT_EQ(Header<NumberEdit>("duration")->text(), QString::number(box->GetFirstEffect()->GetDuration()));
    EXPECT_TRUE(Header("duration")->isEnabled());
    EXPECT_TRUE(Header("more")->isVisibleTo(panel));
    EXPECT_TRUE(Header("name")->isEnabled());
    EXPECT_TRUE(panel->findChild<QWidget*>("presets")->isEnabled());
}

TEST_F(EffectPanelTest, PlayingTakesTheLengthTypedInTheHeaderFirst)
{
    CEffectObj& fade = AddEffect(*box, kAddFadeOut);
    OpenEffectPanel();
    const int before = fade.GetDuration();
    // TypeInto leaves the text uncommitted, which is why the effect still has its old duration on
    // the next line.
    TypeInto(Header("duration"), QString::number(before + 5));
    EXPECT_EQ(fade.GetDuration(), before);
    // Only the press is signalled, with no release or click, so the typed length must be taken at
    // the press, before playing could use the old one.
    emit panel->findChild<QAbstractButton*>("play")->pressed();
    EXPECT_EQ(fade.GetDuration(), before + 5);
}

TEST_F(EffectPanelTest, TheZoomPageIsNamedAfterItsEffect)
{
    AddEffect(*box, kAddZoomIn);
    OpenEffectPanel();
    EXPECT_EQ(PageIds(), std::vector{Zoom});
    EXPECT_EQ(Panel().GetSheet().GetActivePageTitle(), "Zoom");
}

TEST_F(EffectPanelTest, APresetFromTheHeaderReplacesTheEffectInOneStep)
{
    CEffectObj& fade = AddEffect(*box, kAddFadeOut);
    // Read now because the preset replaces this effect; the new one must start at the same frame.
    const int start = fade.GetStartFrame();
    OpenEffectPanel();
    const int before = UndoCount();
    ASSERT_TRUE(Panel().LoadPreset(kAddBlur));
    EXPECT_EQ(UndoCount(), before + 1);
    // One child shows that the blur took the place of the fade and was not added beside it.
    ASSERT_EQ(box->GetEffectList().GetChildCount(), 1);
    EXPECT_EQ(box->GetCurrentEffect()->GetStartFrame(), start);
    EXPECT_EQ(PageIds(), std::vector{EffectPageId::Blur});
}

} // namespace
} // namespace zanvo
