/*
 * Checks that effects survive being stored as presets and read again, both as single files and
 * through the preset tree that gives each file a command. The fixture points the options at a
 * preset folder below the test's own path, so that saving, refreshing and looking up meet in one
 * place. Records are saved by an effect or put together by hand in a CArchive, then loaded for the
 * box on the stage. The tree, the type prompt and the text replacements outlive a single call, so
 * tests that change them empty them or put them back.
 */
#include "effects/EffectPresets.h"
#include "effects/EffectFixture.h"
#include "effects/EffectKinds.h"
#include "effects/letters/EffectAlternate.h"
#include "effects/simple/EntranceEffects.h"
#include "effects/simple/SimpleEffects.h"
#include "effects/text/TextEffectObj.h"

namespace zanvo {
namespace {

class EffectPresetsTest : public EffectFixture {
protected:
    EffectPresetsTest()
    {
        kOptionEffectsMode.Set(EffectsMode::OwnFolder);
        kOptionEffectsFolder.Set(TestPath("presets"));
    }
    // A test's prompt may capture its local variables by reference, so it must not outlive the
    // test.
    ~EffectPresetsTest() override { SetEffectTypePrompt({}); }

    CSymbolObj& box = AddCentredBox();
};

TEST_F(EffectPresetsTest, SimpleKindsSurviveStoringWithOtherValues)
{
    for (const int command :
         {kAddFadeIn, kAddZoomOut, kAddSlideInFirst, kAddBlur, kAddRepeatFrames, kAddMove, kAddPlace, kAddRemove}) {
        CEffectObj& effect = Append(box, command, 7);
        effect.SetContinueFromPrevious(command != kAddSlideInFirst);
        // The copy from before the change proves that VaryParameters altered something; otherwise
        // a record that dropped fields could pass with the defaults.
        const auto before = effect.CloneObject();
        VaryParameters(effect);
        EXPECT_FALSE(before->IsEqual(effect));
        ExpectSurvivesStoring(effect);
    }
}

TEST_F(EffectPresetsTest, ASavedPresetGetsACommandThatAddsANewEffect)
{
    int readings = 0;
    const auto listening = CEffectObjTree::Instance().AddListener([&] { ++readings; });
    CEffectObj& slide = Append(box, kAddSlideOutFirst, 7);
    const QString path = GetDefaultPresetPath("Away");
    ASSERT_TRUE(slide.SaveAsPreset(path));
    EXPECT_EQ(path, TestPath("presets/Away.sfx"));
    EXPECT_EQ(readings, 1);

    // The tree is read again, and its views told, only once it has been emptied.
    RefreshPresetListeners(GetPresetRootFolder(false));
    EXPECT_EQ(readings, 1);
    CEffectObjTree::Instance().Clear();
    RefreshPresetListeners(GetPresetRootFolder(false));
    EXPECT_EQ(readings, 2);
    // Asking with false only names the folder of the effect's type; asking with true also creates
    // it.
    EXPECT_EQ(slide.GetPresetFolder(false), TestPath("presets/Slide/"));
    EXPECT_FALSE(QFileInfo::exists(TestPath("presets/Slide")));
    slide.GetPresetFolder(true);
    EXPECT_TRUE(QFileInfo(TestPath("presets/Slide")).isDir());

    const CEffectObj& added = Append(box, CEffectObjTree::Instance().GetFileTreeCommandId(path));
    // The slide covers frames 0 to 6, so the appended effect starts at 7, which the text counts
    // from one: 8 to 14. The name comes from the file.
    EXPECT_EQ(added.GetDisplayName(), "Away; Type: Slide Out To Bottom; Duration: 7 from 8 to 14");
    EXPECT_NE(added.GetId(), slide.GetId());
    EXPECT_FALSE(CreateEffect(kAddPresetFirst + 1, box.GetEffectList()));
}

TEST_F(EffectPresetsTest, AFileWithoutATypeTakesItsFoldersOrAsks)
{
    const QByteArray record = Stored(Append(box, kAddZoomOut));
    const auto byFolder = LoadEffectPreset(MakeTestFile("ZOOM/small.sfx", record), box);
    ASSERT_TRUE(dynamic_cast<CEffectZoom*>(byFolder.get()));
    EXPECT_EQ(byFolder->GetName(), "small");

    // A type name is matched whatever its case.
    CArchive marked;
    // The byte 255 announces a type name ahead of the record, so the folder "other" need not name
    // a type.
    marked.WriteByte(255);
    marked.WriteString(u"MOVE");
    CEffectObj& move = Append(box, kAddMove);
    move.Serialize(marked);
    const auto byName = LoadEffectPreset(MakeTestFile("other/along.sfx", marked.Data()), box);
    ASSERT_TRUE(dynamic_cast<CEffectTransform*>(byName.get()));
    EXPECT_EQ(byName->GetName(), "along");

    QString answer;
    SetEffectTypePrompt([&] { return answer; });
    const QString path = MakeTestFile("other/small.sfx", record);
    // Neither the folder nor the prompt gives a type yet, so nothing is loaded; giving up at the
    // prompt is not reported as a failure.
    EXPECT_FALSE(LoadEffectPreset(path, box));
    answer = "Zoom";
    EXPECT_TRUE(LoadEffectPreset(path, box));
    EXPECT_TRUE(Recorded().messages.empty());
}

// A wave of 45 frames stored with a period of 10 before waves counted cycles, in a file that names no type.
TEST_F(EffectPresetsTest, AnOldWavePresetIsFittedToItsTarget)
{
    CArchive out;
    CTextEffectObj base;
    base.SetDurationRaw(45);
    base.Serialize(out);
    out.WriteByte(2);
    out << 10 << 300.0 << 0 << 1 << 0.0 << -20.0 << 0.0 << 0.0 << 0.0 << 0;
    const QString path = MakeTestFile("presets/Wave/old.sfx", out.Data());
    RefreshEffectPresetTree();
    const CEffectObj* wave = box.AddEffect(CEffectObjTree::Instance().GetFileTreeCommandId(path), ReplaceEffect::Never);
    ASSERT_TRUE(wave);
    // A preset has no frames of its own for place effects to keep.
    EXPECT_EQ(box.GetEffectList().GetChildCount(), 1);
    // 45 frames hold 4 whole periods of 10, and the wave is shortened to these: 4 x 10 = 40.
    EXPECT_EQ(wave->GetDuration(), 40);
    EXPECT_EQ(ParameterTable::Of(const_cast<CEffectObj&>(*wave)).Find(u"_cycles")->Get(), 4);
}

// In a language whose names for two types coincide, "3D Wave" is tried after all the others.
TEST_F(EffectPresetsTest, TypeNamesAreTriedInTheirOrder)
{
    SetTextReplacements({{{8012, u"Welle"_qs}, {8013, u"Welle"_qs}}, {}});
    const auto effect = CreateEffectOfType("WELLE", box.GetEffectList());
    SetTextReplacements({});
    EXPECT_TRUE(dynamic_cast<CEffectAlternate*>(effect.get()));
}

TEST_F(EffectPresetsTest, FailuresAreReportedAndChangeNothing)
{
    CEffectObj& blur = Append(box, kAddBlur);
    EXPECT_FALSE(blur.SaveAsPreset(TestPath("missing/soft.sfx")));
    EXPECT_EQ(blur.GetName(), "Blur");
    EXPECT_FALSE(LoadEffectPreset(TestPath("missing/soft.sfx"), box));
    EXPECT_EQ(Recorded().messages.size(), 2U);

    ASSERT_TRUE(blur.SaveAsPreset(TestPath("soft.sfx")));
    const QByteArray whole = FileBytes(TestPath("soft.sfx"));
    // The cuts are 0, 7, 14 and so on bytes long, always short of the whole file, and each must
    // fail with one message of its own.
    for (qsizetype size = 0; size < whole.size(); size += 7) {
        Recorded().messages.clear();
        EXPECT_FALSE(LoadEffectPreset(MakeTestFile("cut.sfx", whole.left(size)), box)) << size;
        EXPECT_EQ(Recorded().messages.size(), 1U) << size;
    }
}

} // namespace
} // namespace zanvo
