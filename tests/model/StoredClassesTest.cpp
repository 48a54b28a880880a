/*
 * Holds a table of class names with their schema numbers against the runtime class registry, and
 * fails when the two disagree. One test walks the table, looks each name up with
 * `CRuntimeClass::FromName`, and compares the schema and the class of a newly made object. A
 * second, shorter list holds the names for which the lookup must find nothing. The names in it
 * also stand in the table, which is what gets them checked: a name that stood only in the short
 * list would not be looked up.
 */
#include "platform/Object.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zanvo {
namespace {

// Files name their classes, so neither a name nor a schema may change by accident.
// clang-format off
constexpr std::pair<std::string_view, int> kStoredClasses[] = {
    {"CActionObj", 4}, {"CConditionalAction", 1}, {"CActionAssign", 8}, {"CActionBlock", 1}, {"CActionBreak", 1},
    {"CActionCall", 3}, {"CActionCallFunction", 3}, {"CActionCase", 1}, {"CActionCatch", 1}, {"CActionCloseBlock", 1},
    {"CActionComment", 2}, {"CActionContent", 3}, {"CActionContinue", 1}, {"CActionDeclaration", 1},
    {"CActionDefault", 1}, {"CActionDo", 1}, {"CActionDuplicateSprite", 3}, {"CActionElse", 4}, {"CActionFinally", 1},
    {"CActionFor", 2}, {"CActionFSCommand", 4}, {"CActionGotoFrame", 6}, {"CActionGotoURL", 5}, {"CActionIf", 3},
    {"CActionIfDroppedOn", 1}, {"CActionIfFrameLoaded", 7}, {"CActionIfNear", 6}, {"CActionIfRandom", 2},
    {"CActionJavascript", 4}, {"CActionLabel", 2}, {"CActionLoadMovie", 5}, {"CActionMailto", 4}, {"CActionPlay", 1},
    {"CActionPlaySound", 7}, {"CActionPreloadContent", 1}, {"CActionRemoveSprite", 1}, {"CActionReturn", 3},
    {"CActionSetTarget", 3}, {"CActionStartDrag", 4}, {"CActionStatement", 3}, {"CActionStop", 1},
    {"CActionStopDrag", 1}, {"CActionStopSounds", 1}, {"CActionSwitch", 1}, {"CActionThrow", 1}, {"CActionTrace", 3},
    {"CActionTransform", 4}, {"CActionTry", 1}, {"CActionUnloadMovie", 2}, {"CActionWait", 1}, {"CActionWhile", 4},
    {"CActionWith", 1}, {"CEventObj", 8}, {"CEventAtFrame", 2}, {"CEventChanged", 1}, {"CEventEnterFrame", 2},
    {"CEventFunction", 1}, {"CEventInit", 1}, {"CEventLoad", 1}, {"CEventList", 1}, {"CEffectObj", 22},
    {"CEffectList", 1}, {"CEffectBlur", 3}, {"CEffectFade", 2}, {"CEffectFadeIn", 2}, {"CEffectFadeOut", 2},
    {"CEffectHide", 1}, {"CEffectRepeatFrames", 1}, {"CEffectShow", 1}, {"CEffectSlide", 1}, {"CEffectSoundPlay", 1},
    {"CSoundEffectObj", 1}, {"CEffectTransform", 1}, {"CEffectZoom", 1}, {"CTextEffectObj", 1},
    {"CTextEffectWithCascadeObj", 3}, {"CTextEffectWithCameraObj", 5}, {"CEffect3dSpin", 10}, {"CEffect3dWave", 13},
    {"CEffectAlternate", 11}, {"CEffectCartwheel", 8}, {"CEffectExplode", 9}, {"CEffectRevertText", 5},
    {"CEffectScaleLetter", 11}, {"CEffectSnake", 12}, {"CEffectSqueeze", 12}, {"CEffectTypewriter", 2},
    {"CEffectWave", 9}, {"CZanvoObj", 18}, {"CDocObj", 67}, {"CExportSettingsObj", 1}, {"CContentList", 1},
    {"CContentObj", 4}, {"CGradientObj", 2}, {"CImageObj", 6}, {"CLibFontObj", 1}, {"CMediaContentObj", 2},
    {"CSolidColorObj", 2}, {"CSoundObj", 3}, {"CSoundMP3", 1}, {"CSoundPCM", 4}, {"CSoundWave", 1}, {"CSymbolObj", 40},
    {"CSceneObj", 21}, {"CSpriteObj", 18}, {"CSymbolEditor", 1}, {"CDirectEditingContextObj", 1}, {"CButtonObj", 9},
    {"CCharObj", 1}, {"CGraphicObj", 6}, {"CPictureObj", 1}, {"CTextObj", 40}, {"CExternalObj", 4},
    {"CMediaStreamObj", 7}, {"CAudioObj", 1}, {"CVideoObj", 2}, {"CSoundtrackObj", 2}, {"CMediaObj", 6},
    {"CMediaTypeObj", 1}, {"CSampleDescriptionObj", 1}, {"CFLVTag", 1}, {"CBitsObj", 10}, {"CDib", 1}, {"CColor", 3},
    {"CColorTransform", 1}, {"CMatrix3", 2}, {"CChild", 2}, {"CTag", 1}, {"CCharacter", 5}, {"CFreeCharacter", 1},
    {"CBitsCore", 20}, {"CBitsJPEG", 10}, {"CJPEGTables", 1}, {"CCXform", 1}, {"CMatrix", 1}, {"CRGBA", 2},
    {"CSolidColor", 1}, {"CGradRecord", 1}, {"CGradient", 3}, {"CFillStyle", 3}, {"CFillStyleArray", 1},
    {"CFillSolid", 2}, {"CFillGrad", 6}, {"CFillLinearGrad", 1}, {"CFillRadialGrad", 1}, {"CFillBitmap", 9},
    {"CFillClippedBitmap", 1}, {"CFillTiledBitmap", 1}, {"CLineStyle", 4}, {"CLineStyleArray", 1}, {"CShapeRecord", 4},
    {"CEdge", 1}, {"CShapeRecords", 1}, {"CShapeWithStyle", 1}, {"CShapeCore", 10}, {"CFontCore", 1},
    {"CDefineFont", 1}, {"CDefineFont2", 2}, {"CDefineFontInfo", 2}, {"CDefineFontInfo2", 1}, {"CTextCore", 2},
    {"CDefineText", 1}, {"CDefineText2", 1}, {"CDefineButton", 2}, {"CDefineButton2", 1}, {"CDefineButtonCxform", 1},
    {"CDefineSprite", 1}, {"CDefineSymbol", 1}, {"CDisplayList", 1}, {"CDoAction", 1}, {"CDoInitAction", 1},
    {"CFrame", 2}, {"CFrameLabel", 1}, {"CImportAssetTag", 1}, {"CMediaCore", 12}, {"CPlaceObject", 3},
    {"CPlaceObject2", 5}, {"CRemoveObject", 1}, {"CRemoveObject2", 1},
};
// clang-format on

// No file of this program names these. The colour and matrix values write themselves as plain records; the fill
// kinds are kept by `CFillGrad` and `CFillBitmap`, and `CFillStyle` is only their base; direct editing is a state of
// the movie rather than an object in it.
constexpr std::string_view kNotStoredByName[] = {
    "CColor",
    "CColorTransform",
    "CMatrix3",
    "CFillStyle",
    "CFillLinearGrad",
    "CFillRadialGrad",
    "CFillClippedBitmap",
    "CFillTiledBitmap",
    "CDirectEditingContextObj",
};

// The check runs from the table to the registry and not back, so a registered class that is absent
// from the table goes unnoticed. A new stored class therefore needs a row of its own, and a
// deliberate change of a schema needs the new number in its row.
TEST(StoredClassesTest, EachIsCreatedByItsNameAndKeepsItsSchema)
{
    for (const auto& [name, schema] : kStoredClasses) {
        const CRuntimeClass* stored = CRuntimeClass::FromName(name);
        // True for a name that must be found, which is one that is absent from the short list.
        const bool named = std::ranges::find(kNotStoredByName, name) == std::end(kNotStoredByName);
        // Works in both directions. "CActionObj" is not in the short list, so it has to be found,
        // and its schema has to be 4. "CColor" is in the list, so the lookup has to give null; the
        // loop then moves on, and the 3 in its row is not compared with anything. The `ASSERT`
        // ends the test at the first name that breaks this, so later rows are not reached.
        ASSERT_EQ(stored != nullptr, named) << name;
        if (!stored)
            continue;
        EXPECT_EQ(stored->schema, schema) << name;
        // Compares addresses, so the new object must report the very class entry that was found by
        // name. A class that reported the entry of its base would fail here, and a file that named
        // it would bring back the wrong kind of object.
        EXPECT_EQ(stored->CreateObject()->GetRuntimeClass(), stored) << name;
    }
}

} // namespace
} // namespace zanvo
