/*
 * Reads and writes an effect in a versioned binary format. Most functions serve both directions,
 * as the same archive call stores a field or fills it, so the order of the calls is the layout of
 * the file. Files older than the compact layout go through separate functions that only read and
 * that turn old modes and flags into the present ones. Loading starts from a reset effect, fills
 * in what the version holds, and ends with a range check and the last conversions.
 */
#include "effects/EffectObj.h"

#include "model/storage/ObjectStorage.h"
#include "script/objects/ZSObjectWithExpressions.h"

namespace zanvo {

// A new field needs a higher number here and a `version >=` test around its call, because older
// files do not have its bytes and everything after it would be read from the wrong place.
constexpr int kEffectVersion = 22;
ZANVO_SERIAL_CLASS(CEffectObj, kEffectVersion);

namespace {

// From this version on, groups of settings that are switched off are left out.
constexpr int kFirstCompactVersion = 11;
// Position, scale, angle, alpha and colour, the first five of EasedQuantity. Sound and video come
// after them, so that `first` can leave them out.
constexpr int kEasingsBeforeMedia = 5;
constexpr int kLeastCustomParameterSize = 3;

using Set = EffectTransformSet;

void SerializePoint(CArchive& ar, quint32& mode, CDoublePoint& value)
{
    ar.Dword(mode);
    ar.Double(value.x);
    ar.Double(value.y);
}

// Writes or reads whether the group is left out; true when it follows.
bool GroupFollows(CArchive& ar, bool isDefault)
{
    // On loading, the byte read replaces the argument, so what the caller passed counts only when
    // storing.
    ar.Byte(isDefault);
    return !isDefault;
}

void SerializeSet(CArchive& ar, Set& set, int version)
{
    SerializePoint(ar, set.positionMode, set.position);
    SerializePoint(ar, set.scaleMode, set.scale);
    SerializePoint(ar, set.angleMode, set.angles);
    ar.Dword(set.alphaMode);
    ar.Double(set.alphaPercent);
    ar.Dword(set.colorMode);
    for (int* offset : {&set.alphaOffset, &set.redOffset, &set.greenOffset, &set.blueOffset})
        ar.Int(*offset);
    for (double* percent : {&set.redPercent, &set.greenPercent, &set.bluePercent})
        ar.Double(*percent);
    // For older files FinishLoading derives the flag from the percentages.
    if (version >= 22)
        ar.Dword(set.advancedColor);
}

// The amounts come first, five of them before version 16 and seven since, then one byte for all
// atStart flags and one for all atEnd flags. The bit number is the EasedQuantity: easing in for
// position (0) and angle (2) gives 1 + 4 = 5. The flag loops cover all seven easings in every
// version.
void SerializeEasing(CArchive& ar, std::span<EffectEasing> easings, int version)
{
    for (EffectEasing& easing : easings.first(version >= 16 ? kEasedQuantityCount : kEasingsBeforeMedia))
        ar.Double(easing.amount);
    for (const auto flag : {&Easing::atStart, &Easing::atEnd}) {
        unsigned bits = 0;
        for (size_t index = 0; index < easings.size(); ++index)
            bits |= static_cast<unsigned>(easings[index].*flag) << index;
        // On loading this replaces the bits gathered above, and the loop below spreads them over
        // the easings. On storing, that loop only puts back the same values.
        ar.Byte(bits);
        for (size_t index = 0; index < easings.size(); ++index)
            easings[index].*flag = bits >> index & 1;
    }
}

// The settings are the effect's own, which says which of their groups are left at their defaults.
void SerializeMotion(CArchive& ar, EffectSettings& settings, const CEffectObj& effect, int version)
{
    ar.Dword(settings.pageOptionMask);
    // Before version 14 this flag was part of the start group. If such a file leaves that group
    // out, the flag is not in it at all and keeps its value from Reset.
    if (version >= 14)
        ar.Dword(settings.resetAtStart);
    ar.Byte(settings.smoothMotionPathAtKeyframe);
    ar.Byte(settings.orientToPath);
    ar.Byte(settings.orientOverride);
    ar.Byte(settings.continueFromPrevious);
    if (GroupFollows(ar, effect.IsStartSetDefault())) {
        SerializeSet(ar, settings.start, version);
        if (version < 14)
            ar.Dword(settings.resetAtStart);
    }
    if (GroupFollows(ar, effect.IsEndSetDefault()))
        SerializeSet(ar, settings.end, version);
    if (GroupFollows(ar, effect.IsEasingDefault()))
        SerializeEasing(ar, settings.easing, version);
}

void SerializeCustomParameters(CArchive& ar, std::vector<CustomParameter>& parameters, int version)
{
    qint64 count = std::ssize(parameters);
    ar.Dword(count);
    // The count comes from the file, so it passes CheckCount, with the least size of an entry,
    // before it sizes the vector. The loop below then fills the entries just made.
    if (ar.IsLoading())
        parameters.resize(ar.CheckCount(count, kLeastCustomParameterSize));
    for (CustomParameter& parameter : parameters) {
        ar.String(parameter.name);
        ar.String(parameter.prompt);
        // Entries from versions 12 to 14 have neither a type nor limits, and stay plain edit
        // fields with limits of 0.
        if (version >= 15) {
            ar.Int(parameter.type);
            ar.Int(parameter.minimum);
            ar.Int(parameter.maximum);
        }
        ar.String(parameter.valueText);
    }
}

// Has no bytes for groups left out: every field its version knows is present. A file of version 17
// holds the four sound levels and `blocks`, and nothing more. What is missing keeps its value from
// Reset, which is why this can be called for every version.
void SerializeMedia(CArchive& ar, EffectSettings& settings, int version)
{
    SoundEnvelope& sound = settings.sound;
    VideoEncodingOverrides& encoding = settings.videoEncoding;
    VideoAdjustments& video = settings.video;
    if (version >= 16) {
        for (double* level : {&sound.start.left, &sound.start.right, &sound.end.left, &sound.end.right})
            ar.Double(*level);
    }
    if (version >= 17)
        ar.Dword(encoding.blocks);
    if (version >= 18) {
        ar.Dword(encoding.startAsKeyframe);
        for (int* value : {&encoding.keyframeInterval, &encoding.keyframeQuality, &encoding.betweenFramesQuality,
                           &encoding.blockWidth, &encoding.blockHeight, &encoding.advancedValue})
            ar.Int(*value);
        ar.Dword(encoding.exhaustiveMotionSearch);
        // The start and end values alternate, field by field. The colours are not among them
        // because they were added to the format later, in version 20.
        for (const auto value : {&VideoPicture::contrast, &VideoPicture::brightness, &VideoPicture::saturation,
                                 &VideoPicture::hue, &VideoPicture::resolution}) {
            ar.Double(video.start.*value);
            ar.Double(video.end.*value);
        }
    }
    if (version >= 19)
        ar.Dword(encoding.restart);
    if (version >= 20) {
        ar.Int(video.start.backgroundColor);
        ar.Int(video.end.backgroundColor);
    }
}

// Before version 5 a mode was a choice for both axes, and a flag made the y value follow the x value.
void ConvertEarliestSet(Set& set, bool uniformScale, bool uniformAngles)
{
    // The modes come first, because the angles below depend on the converted one. 1 becomes add
    // and 2 becomes set, for both axes; 0 stays keep.
    for (quint32* mode : {&set.positionMode, &set.scaleMode, &set.angleMode, &set.alphaMode, &set.colorMode}) {
        if (*mode == 1 || *mode == 2)
            *mode = *mode == 1 ? kModeAddBoth : kModeSetBoth;
    }
    if (uniformScale)
        set.scale.y = set.scale.x;
    // The axes of an unskewed object are 90 degrees apart, so setting x to 30 means setting y to
    // 120. A relative turn adds the same 30 to both.
    if (uniformAngles)
        set.angles.y = set.angles.x + (set.angleMode == kModeSetBoth ? 90 : 0);
}

// Here the file goes quantity by quantity, with start before end, and not set by set as in the
// compact layout.
void LoadEarlyGeometry(CArchive& ar, EffectSettings& settings, int version)
{
    const std::array sets{&settings.start, &settings.end};
    // Consumes a number only in versions that have the flag, from `firstVersion` to 4. Otherwise
    // it returns false and leaves the position alone.
    const auto readFlag = [&](int firstVersion) { return version >= firstVersion && version < 5 && ar.ReadDword(); };
    for (Set* set : sets)
        SerializePoint(ar, set->positionMode, set->position);
    // The flags for the end stand right behind their quantity and exist since version 1. Those for
    // the start came with version 3 and stand behind the page mask. Each has to be read at its
    // place, even though none is used before the end of the function.
    const bool endScaleUniform = readFlag(1);
    for (Set* set : sets)
        SerializePoint(ar, set->scaleMode, set->scale);
    const bool endAnglesUniform = readFlag(1);
    for (Set* set : sets)
        SerializePoint(ar, set->angleMode, set->angles);
    for (Set* set : sets) {
        ar.Dword(set->alphaMode);
        ar.Double(set->alphaPercent);
    }
    if (version >= 2)
        ar.Dword(settings.pageOptionMask);
    const bool startScaleUniform = readFlag(3);
    const bool startAnglesUniform = readFlag(3);
    // From version 5 on, the modes are already bits for each axis, and converting them again would
    // be wrong.
    if (version < 5) {
        ConvertEarliestSet(settings.start, startScaleUniform, startAnglesUniform);
        ConvertEarliestSet(settings.end, endScaleUniform, endAnglesUniform);
    }
}

// Called for versions 5 to 10, which again alternate start and end for each field.
void LoadEarlyColorAndEasing(CArchive& ar, EffectSettings& settings, int version)
{
    ar.Dword(settings.start.colorMode);
    ar.Dword(settings.end.colorMode);
    for (const auto offset : {&Set::alphaOffset, &Set::redOffset, &Set::greenOffset, &Set::blueOffset}) {
        ar.Int(settings.start.*offset);
        ar.Int(settings.end.*offset);
    }
    for (const auto percent : {&Set::redPercent, &Set::greenPercent, &Set::bluePercent}) {
        ar.Double(settings.start.*percent);
        ar.Double(settings.end.*percent);
    }
    const auto easings = std::span(settings.easing).first(kEasingsBeforeMedia);
    // Version 5 stored whole numbers, later ones doubles. Sound and video easings are not in these
    // files and keep their values from Reset.
    for (EffectEasing& easing : easings)
        easing.amount = version == 5 ? ar.ReadInt() : ar.ReadDouble();
    // One full number for each flag, where the compact layout packs them into bits.
    for (const auto flag : {&Easing::atStart, &Easing::atEnd}) {
        for (EffectEasing& easing : easings)
            ar.Dword(easing.*flag);
    }
}

// A flag that the version does not know becomes false instead of keeping its default. So
// smoothMotionPathAtKeyframe, which is true in new settings, is false for files before version 7.
void LoadEarlySettings(CArchive& ar, EffectSettings& settings, const CEffectObj& effect, int version)
{
    if (version >= 1)
        LoadEarlyGeometry(ar, settings, version);
    settings.resetAtStart = version >= 4 && ar.ReadDword();
    if (version >= 5)
        LoadEarlyColorAndEasing(ar, settings, version);
    settings.smoothMotionPathAtKeyframe = version >= 7 && ar.ReadDword();
    settings.orientToPath = version >= 8 && ar.ReadDword();
    settings.orientOverride = version >= 9 && ar.ReadDword();
    // Before version 10 an effect carried on from the previous one if it had no start state of its
    // own. The answer depends on the start modes, so it has to come after everything above that
    // reads them.
    settings.continueFromPrevious = version >= 10 ? ar.ReadDword() != 0 : effect.IsStartSetDefault();
}

} // namespace

void CEffectObj::Serialize(CArchive& ar)
{
    // Fields that an older version does not have are not touched below, so they must hold their
    // defaults before reading starts.
    if (ar.IsLoading())
        Reset(false);
    CZanvoObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kEffectVersion);
    // Version 0 has no frames, and none of the settings either.
    if (version >= 1) {
        ar.Int(m_startFrame);
        ar.Int(m_duration);
    }
    if (version < kFirstCompactVersion)
        LoadEarlySettings(ar, m_settings, *this, version);
    else
        SerializeMotion(ar, m_settings, *this, version);
    if (version >= 12) {
        SerializeCustomParameters(ar, m_settings.customParameters, version);
        if (ar.IsLoading())
            TrimCustomParameters(m_settings.customParameters.size());
        SerializeExpressions(ar);
    }
    if (version >= 13)
        ar.Dword(m_settings.onlyCustomPage);
    SerializeMedia(ar, m_settings, version);
    if (ar.IsLoading())
        FinishLoading(version);
}

// Without expressions a single 0 is stored. On loading, the next four bytes are compared without
// moving the position: if all are zero they are skipped, otherwise LoadExpressions reads the table
// from its beginning. With fewer than four bytes left the comparison fails, and the table is read
// as well.
void CEffectObj::SerializeExpressions(CArchive& ar)
{
    if (ar.IsStoring() && m_expressions) {
        m_expressions->StoreExpressions(ar);
    } else if (ar.IsStoring()) {
        ar.WriteInt(0);
    } else if (ar.Data().mid(ar.Position(), sizeof(qint32)) == QByteArray(sizeof(qint32), '\0')) {
        // An empty table needs no script object.
        ar.ReadInt();
    } else {
        GetExpressions().LoadExpressions(ar);
    }
}

void CEffectObj::FinishLoading(int version)
{
    // The start may be negative, the duration may be 0 but not less. Values outside these ranges
    // end the load with an exception.
    if (m_startFrame < -kMaxFrame || m_startFrame > kMaxFrame || m_duration < 0 || m_duration > kMaxFrame)
        CArchive::Fail();
    // Before version 21 a fade-in was stored as rising from 0 to the incoming volume. Only that
    // exact pair is replaced, so other old envelopes stay as they were, as does the same pair in
    // newer files.
    constexpr SoundEnvelope kOldFadeIn{{0, 0}, {SoundEnvelope::kIncoming, SoundEnvelope::kIncoming}};
    if (version < 21 && m_settings.sound == kOldFadeIn)
        m_settings.sound = SoundEnvelope::FadeIn();
    // Red and green at 50 with blue at 80 need separate fields, so the flag is set. One that was
    // read as true stays true.
    for (Set* set : {&m_settings.start, &m_settings.end})
        set->advancedColor = set->advancedColor || set->HasUnevenColor();
}

} // namespace zanvo
