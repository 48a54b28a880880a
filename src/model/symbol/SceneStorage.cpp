/*
 * Reads and writes timelines and movie clips, taking layouts of older versions into account on
 * loading. A clip's record holds the base symbol's data, then the scene's part under the scene
 * version, then the clip's part under a version number of its own. Most helpers run the same
 * archive calls in both directions, so the order of the calls is the file format; a clip's sound
 * settings have separate load and store methods that must agree. What depends on the whole movie
 * waits for OnDocumentLoaded, which acts on the version that Serialize left in m_loadedVersion.
 */
#include "codecs/Mp3Formats.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SpriteObj.h"

#include <algorithm>

namespace zanvo {

// The two numbers count independently, so version 14 of a scene and version 14 of a clip have
// nothing to do with each other. A change of layout needs a higher number here and a test against
// it at the place of the change.
constexpr int kSceneVersion = 21;
constexpr int kSpriteVersion = 18;
ZANVO_SERIAL_CLASS(CSceneObj, kSceneVersion);
ZANVO_SERIAL_CLASS(CSpriteObj, kSpriteVersion);

namespace {

constexpr int kDwordSize = 4;
// A guide takes a Dword for the direction and a Double for the position: 4 + 8 bytes.
constexpr int kGuideRecordSize = 12;

// Before version 14 there were several kinds of shapes to choose from, and 4 meant the movie's setting.
int ConvertOldTextDefinedAs(int stored)
{
    if (stored == 0)
        return kTextAsText;
    return stored == 4 ? kTextDefinitionInherited : kTextAsShapes;
}

} // namespace

void CSceneObj::Serialize(CArchive& ar)
{
    // Has to come before any reading, as it would otherwise discard what was read.
    if (ar.IsLoading())
        ResetScene();
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kSceneVersion);
    SerializeView(ar, version);
    SerializeOptions(ar, version);
    if (version >= 8 && version < 15)
        LoadOldSceneEvents(ar);
    // Versions 12 to 14 hold two event lists in a row, versions 8 to 11 only one; the second
    // list's events end up behind the first's.
    if (version >= 12 && version < 15)
        LoadOldSceneEvents(ar);
    if (version < 15) {
        // An upgrade may add effects.
        for (const CSymbolObj* child : Symbols())
            std::ranges::for_each(child->Effects().ToVector(), &CEffectObj::UpgradeFromOldScene);
    }
    if (version >= 17)
        SerializeGuides(ar);
    // Passes over 28 bytes for a clip and 24 for a scene, so that whatever follows is read from
    // the right place.
    if (version == 19 && !HasLinkName())
        ar.Skip((IsSpriteObj() ? 7 : 6) * kDwordSize);
}

void CSceneObj::SerializeView(CArchive& ar, int version)
{
    if (version >= 1) {
        ar.Int(m_view.firstFrame);
        ar.Int(m_currentFrame);
        // A file can hold any number, so the frame is brought into range; kNoFrame itself remains
        // allowed.
        m_currentFrame = std::clamp(m_currentFrame, kNoFrame, CEffectObj::kMaxFrame);
        if (version < 7)
            ar.Skip(kDwordSize);
        ar.String(m_options.clickLinkUrl);
        ar.String(m_options.clickLinkFrame);
    }
    if (version >= 2)
        ar.Int(m_view.firstRow);
    if (version >= 3 && version < 16)
        ar.Skip(kDwordSize);
}

void CSceneObj::SerializeOptions(CArchive& ar, int version)
{
    if (version >= 4)
        ar.Int(m_options.sharedFonts);
    if (version >= 6)
        ar.Int(m_options.textDefinedAs);
    // For example, a stored 4 becomes the inherited setting, 0 stays text, and 2 becomes shapes.
    if (version >= 6 && version < 14)
        m_options.textDefinedAs = ConvertOldTextDefinedAs(m_options.textDefinedAs);
    if (version >= 9) {
        ar.Dword(m_options.clickAdvance);
        ar.Dword(m_options.stopAtEnd);
    }
    if (version >= 10)
        ar.Dword(m_options.background);
    if (version >= 11) {
        ar.Dword(m_options.labelScene);
        ar.Dword(m_options.anchor);
    }
    // The byte exists in versions 13 and 14 only. The version test stands first so that older
    // files have nothing read and get false.
    if (version < 15)
        SetTrackAsMenu(version >= 13 && ar.ReadByte() != 0);
    if (version >= 14) {
        ar.Double(m_options.imageQualityOffset);
        ar.Double(m_options.shapeQualityOffset);
        ar.Double(m_options.imageResolutionOffset);
    }
    // The archive follows the order of these lines, not of the version numbers: the overlap of
    // version 18 precedes the colour of version 5.
    if (version >= 18)
        ar.Int(m_options.overlap);
    if (version >= 5)
        m_options.backgroundColor.Serialize(ar);
}

void CSceneObj::SerializeGuides(CArchive& ar)
{
    // When storing, this is the number to write; when loading, the call below replaces it with the
    // number read.
    qint64 count = GetGuideLineCount();
    ar.Dword(count);
    if (ar.IsLoading()) {
        DeleteGuideLines();
        // The list was just cleared, so resizing yields null pointers only, and each must get its
        // guide before the loop below dereferences it.
        m_guides.resize(ar.CheckCount(count, kGuideRecordSize));
        std::ranges::generate(m_guides, [] { return std::make_unique<CGuideLine>(); });
    }
    for (const auto& guide : m_guides) {
        ar.Dword(guide->horizontal);
        ar.Double(guide->position);
    }
}

void CSceneObj::LoadOldSceneEvents(CArchive& ar)
{
    // A temporary list does the reading, so the events already in the object's own list stay.
    // Detaching them passes ownership on before the temporary is destroyed.
    CEventList stored(this);
    stored.Serialize(ar);
    for (auto& event : stored.DetachAllChildren())
        GetEventList().AppendChild(std::move(event));
}

void CSpriteObj::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ResetClip(true);
    CSceneObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kSpriteVersion);
    const bool snapshot = IsUndoSnapshot(ar);
    const CDocObj* movie = GetDocObj();
    // The value read on loading goes into a local and is dropped; reading it only keeps the
    // archive in step.
    if (bool marker = snapshot || (movie && movie->IsUndoSnapshot()); version >= 12)
        ar.Dword(marker);
    if (version >= 2)
        m_ownMatrix.Serialize(ar);
    SerializeClipOptions(ar, version);
    // An undo snapshot leaves m_loadedVersion alone, so restoring one does not make
    // OnDocumentLoaded change the reference points.
    if (ar.IsLoading() && !snapshot) {
        m_targetable = true;
        m_loadedVersion = version;
    }
    if (version == 13 || version == 14)
        ar.ReadObjectOrReference();
    // An instance takes its sound settings from its library symbol.
    if (HasLinkName())
        return;
    if (ar.IsLoading())
        LoadSoundSettings(ar, version);
    else
        StoreSoundSettings(ar);
}

void CSpriteObj::SerializeClipOptions(CArchive& ar, int version)
{
    if (version >= 3)
        ar.Dword(m_clip.showCheckerboard);
    else
        m_clip.showCheckerboard = false;
    // Versions 4 to 7 store the opposite: 1 for loop gives false here, 0 gives true. Before
    // version 4 nothing is read and the result is false. Either way this replaces what the scene's
    // options set.
    if (version < 8)
        m_options.stopAtEnd = version >= 4 && ar.ReadDword() == 0; // stored as "loop"
    if (version >= 4)
        ar.Dword(m_clip.masked);
    if (version >= 5)
        ar.Dword(m_clip.showAsIcon);
    if (version >= 6)
        ar.Dword(m_clip.showFirstFrame);
    if (version >= 7 && version < 14)
        ar.Skip(kDwordSize);
    if (version >= 10)
        ar.Dword(m_clip.timelineShown);
    else
        m_clip.timelineShown = IsExpanded();
}

// Scripts address a clip by its origin, so one from a file keeps both reference points fixed, whatever is put into it.
// This has to wait for the whole movie, because the bounds of an instance are those of its library symbol.
void CSpriteObj::OnDocumentLoaded()
{
    CSceneObj::OnDocumentLoaded();
    // Taking the value out makes the adjustment happen once per load; a later call finds nothing
    // and returns.
    const std::optional<int> version = std::exchange(m_loadedVersion, std::nullopt);
    if (!version)
        return;
    // Must precede the two calls below, since this test needs the reference point type that they
    // overwrite.
    if (*version >= 11 && GetRefPointType() != kRefOrigin && IsExpanded() && !IsTimelineShown())
        MoveOriginToRefPoint();
    SetRefPointType(kRefOrigin, false);
    SetReshapeRefPointType(kRefOrigin);
}

void CSpriteObj::LoadSoundSettings(CArchive& ar, int version)
{
    SoundExportSettings& encoding = m_sound.encoding;
    m_sound.mp3 = {};
    // Version 16 has no format in its data, so this value stands until FitMp3Format runs.
    encoding.mp3Format = kNoMp3Format;
    if (version >= 16) {
        ar.Int(encoding.sampleRateIndex);
        ar.Int(encoding.channelsIndex);
        ar.Int(encoding.bytesPerSampleIndex);
        ar.Int(encoding.compression);
        ar.Int(encoding.adpcmBits);
        ar.Dword(encoding.useLame);
    }
    if (version == 17) {
        // An index into the encoders of the machine that wrote it.
        ar.Skip(kDwordSize);
        // The search uses the sample rate and channels, which therefore have to be read first.
        encoding.mp3Format = FindFirstMp3Format(encoding.sampleRateIndex, encoding.channelsIndex);
    } else if (version >= 18) {
        ar.Int(m_sound.mp3.byteRate);
        ar.String(m_sound.mp3.driverName);
        ar.Int(m_sound.mp3.flags);
        encoding.mp3Format =
            FindMp3FormatByName(m_sound.mp3.driverName, m_sound.mp3.byteRate, static_cast<uint32_t>(m_sound.mp3.flags),
                                encoding.sampleRateIndex, encoding.channelsIndex);
    }
    // Tested apart from the fields above because it lies behind the format data, which versions
    // 16, 17 and 18 store differently.
    if (version >= 16)
        ar.Dword(m_sound.useParentSettings);
    FitMp3Format();
}

// The format in use is stored by what finds it again elsewhere; without one the choice read is kept.
void CSpriteObj::StoreSoundSettings(CArchive& ar) const
{
    const SoundExportSettings& encoding = m_sound.encoding;
    // Six Dwords in the order in which LoadSoundSettings reads them; the format data and the
    // parent flag follow.
    for (const int value : {encoding.sampleRateIndex, encoding.channelsIndex, encoding.bytesPerSampleIndex,
                            encoding.compression, encoding.adpcmBits, int(encoding.useLame)})
        ar.WriteDword(static_cast<quint32>(value));
    Mp3Choice mp3 = m_sound.mp3;
    // The namespace is spelled out because the inherited member GetMp3Format, which takes no
    // arguments, would hide the function. A null result leaves the copied choice as it is, and a
    // format without a driver is stored with an empty name.
    if (const Mp3EncoderFormat* format = zanvo::GetMp3Format(encoding.mp3Format))
        mp3 = {format->bytesPerSecond, format->driver ? format->driver->shortName : QString(),
               static_cast<int>(format->flags)};
    ar.WriteDword(static_cast<quint32>(mp3.byteRate));
    ar << mp3.driverName;
    ar.WriteDword(static_cast<quint32>(mp3.flags));
    ar.WriteDword(m_sound.useParentSettings ? 1 : 0);
}

} // namespace zanvo
