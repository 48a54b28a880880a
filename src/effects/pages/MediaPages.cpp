/*
 * Exchanges the audio and video pages with an effect. Loading shows the values in force, which may
 * come from the media or from earlier effects, while the video page's check boxes tell which of
 * them the effect sets itself. Applying clamps numbers in the page itself, so the caller sees the
 * corrected values, and converts levels from page units to stored ones. A cleared box is stored as
 * a marker for "not set", which lets the inherited value through again.
 */
#include "effects/pages/PageExchange.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolObj.h"

#include <algorithm>

namespace zanvo {
namespace {

using Encoding = VideoEncodingOverrides;

constexpr int kMaxKeyframeInterval = 65535;
constexpr int kMaxQuality = 100;
constexpr int kMaxAdvancedValue = 31;
// Set in a stored colour that is undefined. With its box off, 0x112233 is stored as 0xFF112233, so
// the colour itself survives.
constexpr quint32 kUndefinedColorBits = 0xFF000000;

struct PictureLevel {
    double VideoPicture::*stored;
    CheckedValue<double> PicturePageValues::*shown;
    // The range on the page, and how many of its units make one stored unit.
    double lowest;
    double highest;
    double factor;
};

constexpr PictureLevel kPictureLevels[] = {
    {&VideoPicture::contrast, &PicturePageValues::contrast, -100, 100, 100},
    {&VideoPicture::brightness, &PicturePageValues::brightness, -100, 100, 100},
    {&VideoPicture::saturation, &PicturePageValues::saturation, -100, 100, 100},
    {&VideoPicture::hue, &PicturePageValues::hue, -180, 180, 1},
    {&VideoPicture::resolution, &PicturePageValues::resolution, 0, 100, 100},
};

// A negative left level does not link, even when both sides are equal.
bool CanBeLinked(const StereoVolume& volume)
{
    return volume.left >= 0 && volume.left == volume.right;
}

// Whether a free choice that the page already shows describes the named envelope just as well.
bool KeepsChoice(int shown, AudioEnvelopePattern found)
{
    if (shown == kEnvelopeFromTo)
        return found == kEnvelopeReset || found == kEnvelopeMute;
    return shown == kEnvelopeRampTo && (found == kEnvelopeFadeIn || found == kEnvelopeFadeOut);
}

// Writes the clamped levels back to the page and returns them as fractions. Linked levels of 150
// and 20 become 100 and 100 on the page and 1 and 1 in the result.
StereoVolume TakeLevels(double& left, double& right, bool linked)
{
    left = std::clamp(left, 0.0, 100.0);
    right = linked ? left : std::clamp(right, 0.0, 100.0);
    return {left / 100, right / 100};
}

// Lays the values that over sets on top of encoding and leaves the rest alone. A negative number
// means "not set", so an interval of 0 does override.
void Override(Encoding& encoding, const Encoding& over)
{
    for (const auto value : {&Encoding::keyframeInterval, &Encoding::blockWidth, &Encoding::blockHeight}) {
        if (over.*value >= 0)
            encoding.*value = over.*value;
    }
    // For the qualities 0 means "not set" too, and the two are overridden independently.
    for (const auto quality : {&Encoding::keyframeQuality, &Encoding::betweenFramesQuality}) {
        if (over.*quality > 0)
            encoding.*quality = over.*quality;
    }
    // The search flag has no "not set" state of its own, so it travels with the advanced value.
    if (over.advancedValue >= 0) {
        encoding.advancedValue = over.advancedValue;
        encoding.exhaustiveMotionSearch = over.exhaustiveMotionSearch;
    }
}

// Starts from the media's values and applies the target's effects in list order up to this one,
// whose own settings come last and win. Later effects have no say. Without a target just the
// effect's own settings are applied.
Encoding GetEncodingInForce(const CEffectObj& effect, Encoding media)
{
    media.betweenFramesQuality = MediaVideoSettings::kDefaultQuality;
    if (const CSymbolObj* target = effect.GetTarget()) {
        for (const CEffectObj* earlier : target->Effects()) {
            if (earlier == &effect)
                break;
            Override(media, earlier->GetSettings().videoEncoding);
        }
    }
    Override(media, effect.GetSettings().videoEncoding);
    return media;
}

Encoding TakeEncoding(VideoPageValues& page)
{
    page.keyframeInterval = std::clamp(page.keyframeInterval, 0, kMaxKeyframeInterval);
    page.keyframeQuality = std::clamp(page.keyframeQuality, 0, kMaxQuality);
    page.betweenFramesQuality = std::clamp(page.betweenFramesQuality, 0, kMaxQuality);
    page.advancedValue = std::clamp(page.advancedValue, 0, kMaxAdvancedValue);

    Encoding encoding = page;
    // These markers must match the tests in Override and the box tests in LoadVideoPage, or a
    // cleared box would come back checked.
    if (!page.keyframeIntervalBox)
        encoding.keyframeInterval = -1;
    if (!page.qualityBox)
        encoding.keyframeQuality = encoding.betweenFramesQuality = 0;
    if (!page.blockBox)
        encoding.blockWidth = encoding.blockHeight = -1;
    if (!page.advancedBox) {
        encoding.advancedValue = -1;
        encoding.exhaustiveMotionSearch = false;
    }
    return encoding;
}

PicturePageValues ShowPicture(const VideoPicture& own, const VideoPicture& inForce)
{
    PicturePageValues page;
    page.backgroundColor = {own.HasBackgroundColor(), static_cast<ColorRef>(inForce.backgroundColor)};
    for (const PictureLevel& level : kPictureLevels) {
        // The box is on if the effect's own value lies within the range, with some room for
        // rounding at the lower end. For contrast the limit is -100 / 100 = -1; a value in force
        // of 0.25 is shown as 25.
        const bool defined = own.*level.stored >= level.lowest / level.factor - kEpsilon;
        page.*level.shown = {defined, inForce.*level.stored * level.factor};
    }
    return page;
}

// True when the picture has changed.
bool TakePicture(PicturePageValues& page, VideoPicture& picture)
{
    const VideoPicture before = picture;
    // An undefined colour keeps the one shown in its low bytes.
    picture.backgroundColor =
        static_cast<int>(page.backgroundColor.on ? page.backgroundColor.value & ~kUndefinedColorBits
                                                 : page.backgroundColor.value | kUndefinedColorBits);
    for (const PictureLevel& level : kPictureLevels) {
        CheckedValue<double>& shown = page.*level.shown;
        shown.value = std::clamp(shown.value, level.lowest, level.highest);
        // An unchecked level goes back to the value of a default VideoPicture, whatever number the
        // page shows.
        const double value = shown.on ? shown.value / level.factor : VideoPicture().*level.stored;
        // Skips differences that are mere rounding from the conversion to page units and back,
        // which would otherwise count as a change.
        if (!IsAlmostEqual(value, picture.*level.stored))
            picture.*level.stored = value;
    }
    return picture != before;
}

} // namespace

bool IsInSingleFrameTimeline(const CEffectObj& effect)
{
    const CSymbolObj* target = effect.GetTarget();
    // The search starts at the parent, so a target that is itself a timeline is not judged by its
    // own frame count.
    const CSceneObj* timeline = target && target->GetParent() ? target->GetParent()->FindTimelineAncestor() : nullptr;
    return timeline && timeline->GetFrameCount() == 1;
}

void LoadAudioPage(CEffectObj& effect, AudioPageValues& page)
{
    const SoundEnvelope& sound = effect.GetSettings().sound;
    page.restart = effect.RestartsMedia();
    if (effect.IsTargetSoundMono()) {
        // For a mono sound, loading already changes the effect: the right levels take over the
        // left ones.
        effect.EditSettings().sound = {{sound.start.left, sound.start.left}, {sound.end.left, sound.end.left}};
        page.startLinked = page.endLinked = true;
    } else {
        page.startLinked = page.startLinked && CanBeLinked(sound.start);
        page.endLinked = page.endLinked && CanBeLinked(sound.end);
    }
    // Several patterns can describe the same envelope. If the page shows kEnvelopeFromTo and the
    // levels amount to kEnvelopeMute, the choice stays instead of jumping to the named pattern.
    if (const AudioEnvelopePattern found = FindEnvelopePattern(sound); !KeepsChoice(page.pattern, found))
        page.pattern = found;
    const StereoVolume start = effect.GetStartVolume(effect.GetIncomingVolume());
    const StereoVolume end = effect.GetEndVolume(effect.GetIncomingVolume());
    page.startLeft = start.left * 100;
    page.startRight = start.right * 100;
    page.endLeft = end.left * 100;
    page.endRight = end.right * 100;
    // One frame leaves no room for a change of volume, so the end shows the start levels.
    if (IsInSingleFrameTimeline(effect)) {
        page.endLeft = page.startLeft;
        page.endRight = page.startRight;
        page.startLinked = page.endLinked = true;
    }
}

bool ApplyAudioPage(CEffectObj& effect, AudioPageValues& page)
{
    const SoundEnvelope sound =
        MakeEnvelope(page.pattern, TakeLevels(page.startLeft, page.startRight, page.startLinked),
                     TakeLevels(page.endLeft, page.endRight, page.endLinked));
    if (page.restart == effect.RestartsMedia() && sound == effect.GetSettings().sound)
        return false;
    effect.EditSettings().sound = sound;
    effect.EditSettings().videoEncoding.restart = page.restart;
    effect.MarkTargetTimelineChanged();
    return true;
}

void LoadVideoPage(const CEffectObj& effect, VideoPageValues& page)
{
    const CSymbolObj* source = effect.GetTargetMedia();
    const MediaVideoSettings media = source ? source->GetVideoSettings() : MediaVideoSettings();
    const Encoding& own = effect.GetSettings().videoEncoding;
    // Overwrites all encoding fields of the page, including three that Override does not touch and
    // that would show the media's values. The next lines put the effect's own ones back.
    static_cast<Encoding&>(page) = GetEncodingInForce(effect, media.encoding);
    page.startAsKeyframe = own.startAsKeyframe;
    page.restart = own.restart;
    page.blocks = own.blocks;
    page.keyframeIntervalBox = own.keyframeInterval >= 0;
    page.qualityBox = own.keyframeQuality > 0 && own.betweenFramesQuality > 0;
    page.blockBox = own.blockWidth >= 0 && own.blockHeight >= 0;
    page.advancedBox = own.advancedValue >= 0;

    const VideoPicture incoming = effect.GetIncomingVideo();
    page.start = ShowPicture(effect.GetSettings().video.start, effect.GetStartVideo(incoming));
    page.end = ShowPicture(effect.GetSettings().video.end, effect.GetEndVideo(incoming));
}

bool ApplyVideoPage(CEffectObj& effect, VideoPageValues& page)
{
    EffectSettings& settings = effect.EditSettings();
    const Encoding encoding = TakeEncoding(page);
    bool changed = std::exchange(settings.videoEncoding, encoding) != encoding;
    // The |= makes both pictures get stored; a short-circuiting || would skip them once a change
    // was found.
    changed |= TakePicture(page.start, settings.video.start);
    changed |= TakePicture(page.end, settings.video.end);
    if (changed)
        effect.MarkTargetChanged();
    return changed;
}

} // namespace zanvo
