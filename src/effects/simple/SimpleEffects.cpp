#include "effects/simple/SimpleEffects.h"

#include "effects/EffectKinds.h"
#include "media/MediaStreamObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/GraphicObj.h"

#include <algorithm>

namespace zanvo {

constexpr int kSimpleEffectVersion = 1;
ZANVO_SERIAL_CLASS(CEffectHide, kSimpleEffectVersion);
ZANVO_SERIAL_CLASS(CEffectShow, kSimpleEffectVersion);
ZANVO_SERIAL_CLASS(CEffectTransform, kSimpleEffectVersion);
ZANVO_SERIAL_CLASS(CSoundEffectObj, kSimpleEffectVersion);
ZANVO_SERIAL_CLASS(CEffectSoundPlay, kSimpleEffectVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_REMOVE, 8018, "Remove");
ZANVO_TEXT(IDS_EFFECT_TYPE_PLACE, 8022, "Place");
ZANVO_TEXT(IDS_EFFECT_TYPE_MOVE, 8026, "Move");
ZANVO_TEXT(IDS_EFFECT_REMOVE, 7178, "Remove");
ZANVO_TEXT(IDS_EFFECT_PLACE, 7183, "Place");
ZANVO_TEXT(IDS_EFFECT_MOVE, 7186, "Move");
ZANVO_TEXT(IDS_EFFECT_PLAY, 7352, "Play");

constexpr int kPlaceIcon = 563;
constexpr int kRemoveIcon = 564;
constexpr QRgb kPlayBarColor = 0x9999FF;

[[maybe_unused]] const bool kRegistered[] = {
    RegisterEffectKind<CEffectHide>(IDS_EFFECT_TYPE_REMOVE, kAddRemove),
    RegisterEffectKind<CEffectShow>(IDS_EFFECT_TYPE_PLACE, kAddPlace),
    RegisterEffectKind<CEffectTransform>(IDS_EFFECT_TYPE_MOVE, kAddMove),
};

void SerializeVersion(CArchive& ar, const CEffectObj& effect)
{
    const CLoadFailObjs guard(ar, effect);
    ar.Version(kSimpleEffectVersion);
}

} // namespace

bool IsBitmapShape(const CSymbolObj& object)
{
    return object.IsGraphicObj() && static_cast<const CGraphicObj&>(object).HasBitmapFill();
}

CInstantEffectObj::CInstantEffectObj(CZanvoObj* parent) : CEffectObj(parent)
{
    SetDurationRaw(1);
}

void CInstantEffectObj::Serialize(CArchive& ar)
{
    SetDurationRaw(1);
    CEffectObj::Serialize(ar);
    SerializeVersion(ar, *this);
}

int CEffectHide::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_REMOVE.id;
}

int CEffectHide::GetDisplayNameId() const
{
    return IDS_EFFECT_REMOVE.id;
}

int CEffectHide::GetTreeIconId() const
{
    return kRemoveIcon;
}

bool CEffectHide::RenderFrame(CSwf& swf, int, const Placement&)
{
    RemoveTarget(swf);
    return true;
}

CEffectShow::CEffectShow(CZanvoObj* parent) : CInstantEffectObj(parent)
{
    EditSettings().smoothMotionPathAtKeyframe = false;
}

int CEffectShow::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_PLACE.id;
}

int CEffectShow::GetDisplayNameId() const
{
    return IDS_EFFECT_PLACE.id;
}

int CEffectShow::GetTreeIconId() const
{
    return kPlaceIcon;
}

bool CEffectShow::RenderFrame(CSwf& swf, int, const Placement& placement)
{
    CSymbolObj* target = GetTarget();
    if (!target)
        return true;
    Placement placed = placement;
    const auto animates = [this](const CEffectObj* effect) { return effect != this && !effect->RemovesTarget(); };
    if (IsBitmapShape(*target) && std::ranges::any_of(target->Effects(), animates))
        placed.color.alphaMul = std::min(placed.color.alphaMul, kFullBitmapAlpha);
    target->WritePlacement(swf, placed);
    return true;
}

CEffectTransform::CEffectTransform(CZanvoObj* parent) : CEffectObj(parent)
{
    const CSymbolObj* target = GetTarget();
    const bool playsSound = target && target->HasSound() && !target->HasEffects();
    SetDurationRaw(playsSound ? std::clamp(target->GetMediaLengthInFrames(), 1, kMaxFrame) : kSimpleEffectDuration);
}

void CEffectTransform::Serialize(CArchive& ar)
{
    CEffectObj::Serialize(ar);
    SerializeVersion(ar, *this);
}

int CEffectTransform::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_MOVE.id;
}

int CEffectTransform::GetDisplayNameId() const
{
    return IDS_EFFECT_MOVE.id;
}

void CSoundEffectObj::Serialize(CArchive& ar)
{
    CEffectObj::Serialize(ar);
    SerializeVersion(ar, *this);
}

void CEffectSoundPlay::Serialize(CArchive& ar)
{
    CSoundEffectObj::Serialize(ar);
    SerializeVersion(ar, *this);
    int start = GetStartFrame();
    ar.Int(start);
    SetStartFrame(start);
}

int CEffectSoundPlay::GetDisplayNameId() const
{
    return IDS_EFFECT_PLAY.id;
}

QColor CEffectSoundPlay::GetBarColor() const
{
    return kPlayBarColor;
}

int CEffectSoundPlay::GetDuration() const
{
    const CAudioObj* audio = FindAudioAncestor();
    return audio ? audio->GetMediaLengthInFrames() : 0;
}

void ConvertPlayEffectsToMove(CSymbolObj& object)
{
    const auto* play = dynamic_cast<const CEffectSoundPlay*>(object.GetFirstEffect());
    if (!play || !object.IsAudioObj())
        return;
    auto move = std::make_unique<CEffectTransform>(&object.GetEffectList());
    move->SetStartFrame(play->GetStartFrame());
    move->SetDuration(play->GetDuration());
    object.GetEffectList().SetChildAt(0, std::move(move));
}

} // namespace zanvo
