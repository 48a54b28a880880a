/*
 * Keeps the media of a stream object on the stage, saves and loads it, and writes its timeline to
 * an SWF. The media is either a core of the object's own in m_media or, when m_mediaName is set,
 * that of a library item found by name. SetMediaName switches between the two, and clearing the
 * name first copies the item's settings into the own core. Queries go through GetMediaHandle, so
 * they serve both cases. The audio object reuses all this, but has no visible area and writes a
 * sprite only when scripts can reach it.
 */
#include "media/MediaStreamObj.h"

#include "media/MediaCache.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/SoundStreamWriter.h"
#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/storage/ObjectStorage.h"
#include "swf/Swf.h"

#include <QFileInfo>

namespace zanvo {

ZANVO_SERIAL_CLASS(CMediaStreamObj, CMediaStreamObj::kSchema);
ZANVO_SERIAL_CLASS(CAudioObj, CAudioObj::kSchema);

CMediaStreamObj::CMediaStreamObj(CZanvoObj* parent) : CSymbolObj(parent)
{
    ResetMedia();
}

CMediaStreamObj::CMediaStreamObj(CZanvoObj* parent, const CMediaContentObj& item) : CMediaStreamObj(parent)
{
    // The item must hold media, as it is dereferenced here. The library path is then cut to its
    // last part, so clips/intro.mp4 is named intro.mp4.
    SetSettingsFrom(item.GetDocObj(), *item.GetMedia());
    SetName(QFileInfo(item.GetName()).fileName());
}

CMediaStreamObj::~CMediaStreamObj()
{
    // The core is shared and may outlive this object, so its owner pointer must not stay behind.
    // If another object has become the owner meanwhile, that link is left alone.
    if (m_media && m_media->GetOwner() == this)
        m_media->SetOwner(nullptr);
}

void CMediaStreamObj::ResetMedia()
{
    SetOwnMedia(nullptr);
    m_mediaName.clear();
}

// The old core is released before the new one is taken over, and the new one gets this object as
// owner and its document, if there is one.
void CMediaStreamObj::SetOwnMedia(CSmartHandle<CMediaCore> core)
{
    if (m_media && m_media->GetOwner() == this)
        m_media->SetOwner(nullptr);
    m_media = std::move(core);
    if (m_media) {
        m_media->SetOwner(this);
        if (CDocObj* movie = GetDocObj())
            m_media->SetOwnerDocument(movie);
    }
}

// An empty name stands for the own core. Null comes back when there is no document, or the name
// belongs to no media item.
CSmartHandle<CMediaCore> CMediaStreamObj::ResolveMedia(const QString& name) const
{
    if (name.isEmpty())
        return m_media;
    const CDocObj* movie = GetDocObj();
    const auto* item = movie ? dynamic_cast<const CMediaContentObj*>(movie->FindLibraryMedia(name)) : nullptr;
    return item ? item->GetMedia() : nullptr;
}

// Answers whether the name changed. With a document, a name that finds no media is refused;
// without one it is taken unchecked. Setting a name leaves the own core in place, unused until the
// name is cleared.
bool CMediaStreamObj::SetMediaName(const QString& name)
{
    if (name == m_mediaName)
        return false;
    if (!name.isEmpty()) {
        if (GetDocObj() && !ResolveMedia(name))
            return false;
        m_mediaName = name;
    } else {
        // The handle is taken while the name still leads to the library item, and keeps that core
        // alive during the copy. The name must be empty before SetSettingsFrom runs, because that
        // calls back here through EnsureOwnMediaCore and would otherwise recurse without end.
        const CSmartHandle<CMediaCore> used = GetMediaHandle();
        m_mediaName.clear();
        if (used)
            SetSettingsFrom(GetDocObj(), *used);
    }
    OnMediaChanged();
    return true;
}

// Afterwards the name is empty and m_media is set. A new core gets the given document or else the
// object's own; an existing core changes its document only if one is given.
void CMediaStreamObj::EnsureOwnMediaCore(CDocObj* document)
{
    SetMediaName({});
    if (!m_media)
        SetOwnMedia(std::make_shared<CMediaCore>(document ? document : GetDocObj()));
    else if (document)
        m_media->SetOwnerDocument(document);
}

void CMediaStreamObj::SetSettingsFrom(CDocObj* document, const CMediaCore& core)
{
    // Copying the own core onto itself has nothing to do. This also means that a set name stays
    // when the core passed in is m_media.
    if (m_media.get() == &core)
        return;
    EnsureOwnMediaCore(document);
    // CopySettingsFrom gives this core separate media, so later changes to the library item do not
    // reach it.
    m_media->CopySettingsFrom(core);
    m_media->SetPlacementKind(core.GetStoredPlacementKind());
}

bool CMediaStreamObj::UsesMediaCore(const CMediaCore* core) const
{
    return (core && GetMediaHandle().get() == core) || CSymbolObj::UsesMediaCore(core);
}

// The object keeps the media as its own copy, so the library item can go away. If the core was
// already its own, the name is empty and nothing changes, though the answer is still true.
bool CMediaStreamObj::DetachMedia(const CSmartHandle<CMediaCore>& core)
{
    if (!UsesMediaCore(core.get()))
        return false;
    SetMediaName({});
    return true;
}

void CMediaStreamObj::UnlinkAsset(const AssetRef& asset)
{
    if (const auto* core = std::get_if<const CMediaCore*>(&asset); core && *core) {
        // Just this object's own media is compared here; other uses of the asset are left to the
        // base class below.
        if (const CSmartHandle<CMediaCore> used = GetMediaHandle(); used.get() == *core)
            DetachMedia(used);
    }
    CSymbolObj::UnlinkAsset(asset);
}

bool CMediaStreamObj::HasUsableMedia() const
{
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    return core && core->HasUsableMedia();
}

double CMediaStreamObj::GetVideoDuration() const
{
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    return core && core->HasFlaggedMediaData() ? core->GetVideoDuration() : 0;
}

double CMediaStreamObj::GetSoundDuration() const
{
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    return core && core->HasUsableMedia() ? core->GetSoundDuration() : 0;
}

// The caller can leave out one core: an object using it answers as if it had no sound.
std::optional<SoundFormat> CMediaStreamObj::GetSoundFormat(const CMediaCore* leftOut) const
{
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    if (!core || core.get() == leftOut || !core->HasUsableMedia())
        return std::nullopt;
    return SoundFormat{core->GetTargetSampleRate(false), core->GetTargetChannels(false),
                       core->GetTargetSampleBytes(false)};
}

bool CMediaStreamObj::HasScriptFor(const CSwf* swf) const
{
    const CZanvoObj* parent = GetParent();
    // A child of a group counts as scripted even if it has no script itself.
    return CSymbolObj::HasScriptFor(swf) || (parent && parent->IsGroupObj());
}

void CMediaStreamObj::RenameReferences(LibraryKind kind, const QString& oldName, const QString& newName)
{
    // Names are matched without regard to case, so Intro.mp4 also renames a link to intro.MP4. The
    // name is set directly, since SetMediaName would look it up and report a media change though
    // the media is the same.
    if (kind == LibraryKind::Media && m_mediaName.compare(oldName, Qt::CaseInsensitive) == 0)
        m_mediaName = newName;
    CSymbolObj::RenameReferences(kind, oldName, newName);
}

void CMediaStreamObj::RegisterTimelines(MediaCache& cache)
{
    CSymbolObj::RegisterTimelines(cache);
    // The own core is bound again even while a library name is in use.
    if (m_media)
        cache.RebindCore(*m_media);
}

// The entries that this object's exports made: of its own stream, and of its video.
void CMediaStreamObj::UnregisterTimelines(MediaCache& cache)
{
    CSymbolObj::UnregisterTimelines(cache);
    if (GetFrameCount() > 0)
        cache.MarkEntries(&GetId(), UObjectId(true), 1);
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    if (core && core->HasFlaggedMediaData()) {
        // Entries for the video are marked both without an object id and under this object's id.
        cache.MarkEntries(nullptr, core->GetId(), 1);
        cache.MarkEntries(&GetId(), core->GetId(), 1);
    }
}

void CMediaStreamObj::Serialize(CArchive& ar)
{
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    if (ar.IsStoring()) {
        ar.WriteByte(kSchema);
        // The loader reads this value and drops it; it has to stay for the layout to match.
        ar.WriteDword(0);
        ar.WriteObject(m_media.get());
        ar.WriteString(m_mediaName);
        return;
    }
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kSchema);
    // From version 6 on, own core and name are stored side by side. Older forms have no name, so
    // it is cleared after they are loaded.
    if (version >= 6) {
        ar.ReadDword();
        SetOwnMedia(ar.ReadSharedObject<CMediaCore>());
        m_mediaName = ar.ReadString();
    } else {
        LoadOldForm(ar, version);
        m_mediaName.clear();
    }
    // The document comes from the archive here, as the object may not be attached to one yet while
    // loading.
    if (m_media) {
        if (CDocObj* movie = GetArchiveDocObj(ar))
            m_media->SetOwnerDocument(movie);
    }
}

// Older objects pointed at a library item and kept some settings of their own, which now go into an own core.
void CMediaStreamObj::LoadOldForm(CArchive& ar, int version)
{
    CDocObj* movie = GetArchiveDocObj(ar);
    const auto coreOfItem = [](const CZanvoObj* object) -> CSmartHandle<CMediaCore> {
        const auto* item = dynamic_cast<const CMediaContentObj*>(object);
        return item ? item->GetMedia() : nullptr;
    };
    SetOwnMedia(nullptr);
    // What is stored depends on the version: 0 and 1 name the library item by path, 1 and later
    // have a dword, 2 and later hold the item itself. The order of these blocks is the order in
    // the file.
    if (version <= 1) {
        const QString path = ar.ReadString();
        SetName(path);
        if (movie)
            SetOwnMedia(coreOfItem(movie->FindLibraryMedia(path)));
    }
    if (version >= 1)
        ar.ReadDword();
    if (version >= 2) {
        LoadedObject<CZanvoObj> item = ar.ReadObjectOrReference<CZanvoObj>();
        SetOwnMedia(coreOfItem(item.object));
        // The loaded item joins the library only during a transfer. Otherwise it ends with this
        // block, while m_media keeps its core alive.
        if (m_media && movie && movie->GetActivity().transferring)
            movie->AddToLibrary(std::move(item.owned));
    }
    if (!m_media)
        return;
    // The ten bytes of settings that objects kept before their cores did.
    if (version >= 3) {
        uint8_t bytes[10];
        ar.Read(bytes, sizeof bytes);
        // The settings are changed on a copy and handed back in one step. Bytes 2, 3 and 5 of the
        // ten are read but not used.
        MediaCoreSettings settings = m_media->GetSettings();
        settings.mediaFlags = bytes[0];
        settings.videoCodec = bytes[1];
        settings.videoQuality = std::min<int>(bytes[4], 100);
        settings.videoOption = bytes[6];
        settings.deepMotion = bytes[7] != 0;
        settings.screenBlockWidth = bytes[8];
        settings.screenBlockHeight = bytes[9];
        if (version >= 4)
            settings.keyFrameSeconds = ar.ReadWord() / 30.0;
        if (version >= 5)
            settings.backgroundColour = ar.ReadDword();
        m_media->TakeStoredSettings(settings);
    }
}

// Writes a sprite with one pass over the frames, each holding its block of sound and its video
// picture. A videoId of 0 means sound only.
void CMediaStreamObj::WriteOwnTimeline(CSwf& swf, int videoId)
{
    const CDocObj* movie = GetDocObj();
    // Without a usable frame rate 12 is taken, so frame 6 asks for the picture at 0.5 seconds and
    // the division below cannot be by zero.
    const double frameRate = movie && movie->GetFrameRate() > 0 ? movie->GetFrameRate() : 12;
    const int frames = std::max(GetMediaLengthInFrames(), 1);
    CSoundStreamWriter sound(*this);
    int id = BeginSwfDefinition(swf, frames);
    // The stream head has to stand before the first sound block. If it is refused, no blocks are
    // written.
    const bool hasSound = sound.WriteStreamHead(&swf);
    const CMatrix3 matrix = CMatrix3::Translation(GetBounds().GetTopLeft());
    int shownFrame = -1;
    for (int frame = 0; frame < frames; ++frame) {
        // The sound may cover part of the timeline; its blocks are numbered from its own first
        // frame.
        if (hasSound && frame >= sound.GetFirstFrame() && frame <= sound.GetLastFrame())
            sound.WriteFrameBlock(&swf, frame - sound.GetFirstFrame(), nullptr, false, nullptr);
        if (VideoStreamExporter* exporter = videoId > 0 ? swf.GetVideoExporter(videoId) : nullptr) {
            const int ratio = exporter->WriteFrameAt(swf, frame / frameRate);
            // A placement is written only when the picture changes: ratios 0, 0, 1 give one at the
            // first frame and one at the third. The first places the video with its matrix, and
            // later ones move it, changing just the ratio.
            if (ratio != shownFrame) {
                swf.WritePlaceObject2({.characterId = static_cast<CharacterId>(frame == 0 ? videoId : 0),
                                       .depth = 1,
                                       .matrix = frame == 0 ? &matrix : nullptr,
                                       .isMove = frame > 0,
                                       .ratio = ratio,
                                       .forceRatio = true});
                shownFrame = ratio;
            }
        }
        // The last frame gets no tag here; closing the definition follows directly.
        if (frame + 1 < frames)
            swf.WriteShowFrame();
    }
    // The id returned at the end replaces the one from the start, so placement, name and
    // registration must use this one.
    id = EndSwfDefinition(swf, id, true);
    m_placeInfo.placementId = m_placeInfo.spriteId = id;
    if (HasName())
        swf.SetCharacterName(id, GetName());
    RegisterSprite(swf, id);
}

QString CAudioObj::GetTypeName() const
{
    return IDS_AUDIO_TYPE_NAME;
}

// An empty rectangle, as sound has no extent on the stage; the hit test below likewise refuses all
// points.
CDoubleRect CAudioObj::ComputeBounds(int, bool, bool) const
{
    return CDoubleRect(0, 0, 0, 0);
}

bool CAudioObj::HitTestPoint(int, const CDoublePoint&, bool) const
{
    return false;
}

void CAudioObj::Serialize(CArchive& ar)
{
    CMediaStreamObj::Serialize(ar);
    // The version of this class follows the base's data, and that order is fixed by stored files.
    ar.Version(kSchema);
}

// Its sound goes into the stream of its timeline; only a sound that scripts reach needs a sprite of its own.
bool CAudioObj::WriteDefinition(CSwf& swf, bool, int)
{
    // Cleared first, so the id of an earlier export does not linger when no sprite is written this
    // time. The answer is true either way.
    m_placeInfo.placementId = 0;
    if (IsTargetable() && IsExport(&swf))
        WriteOwnTimeline(swf, 0);
    return true;
}

} // namespace zanvo
