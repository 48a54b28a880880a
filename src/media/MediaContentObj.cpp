/*
 * Binds a library item to a media core, which answers for its media, sound and linkage. Every
 * constructor goes through ResetToDefaults, which makes a first core, so most methods use m_core
 * without testing it. AttachCore is the way to exchange it: it lets go of the old core, takes the
 * new one and renames the item after its file. Cache entries are found by the core's id, so they
 * can be bound again when a core is rebuilt. For playback, the item hands out a ScriptSound that
 * shares the core and writes its definition, start and stop records.
 */
#include "media/MediaContentObj.h"

#include "codecs/media/MediaObj.h"
#include "media/LegacySound.h"
#include "media/MediaCache.h"
#include "media/MediaCore.h"
#include "model/DocObj.h"
#include "model/library/LinkageForwarding.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SymbolObj.h"
#include "swf/Swf.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace zanvo {

ZANVO_SERIAL_CLASS(CMediaContentObj, CMediaContentObj::kSchema);

namespace {

// A library sound as scripts and statements play it: its DefineSound, then start and stop records for its id.
class CoreScriptSound : public ScriptSound {
public:
    CoreScriptSound(CSmartHandle<CMediaCore> core, CSymbolObj* user) : m_core(std::move(core)), m_user(user) {}

    void WriteDefinition(CSwf& swf) override { swf.WriteCharacter(m_core.get(), kAutomaticId, m_user); }
    void WriteStart(CSwf& swf, SoundStart request) override
    {
        // The request is a copy, so filling in the id, count and rate leaves the caller's
        // untouched.
        request.soundId = m_core->GetCharacterId();
        // A negative count would turn into a huge unsigned one, -1 into 4294967295, so it is
        // raised to 0.
        request.sampleCount = static_cast<uint32_t>(std::max(m_core->GetLastSampleCount(), 0));
        request.rateCode = SoundRateIndex(m_core->GetTargetSampleRate(true));
        swf.WriteStartSound(request);
    }
    void WriteStop(CSwf& swf, bool withTag) override { swf.WriteStopSound(m_core->GetCharacterId(), withTag); }

private:
    CSmartHandle<CMediaCore> m_core;
    // Not owned, so it must still exist when the definition is written.
    CSymbolObj* m_user;
};

} // namespace

CMediaContentObj::CMediaContentObj(CZanvoObj* parent) : CContentObj(parent)
{
    ResetToDefaults(false);
}

CMediaContentObj::CMediaContentObj(CSoundObj& sound) : CMediaContentObj(nullptr)
{
    CopyBaseFrom(sound);
    // Has to follow the delegated constructor, whose AttachCore sets the word to 0.
    SetAttributeWord(sound.GetAttributeWord());
    m_core->ConvertLegacySound(sound);
}

CMediaContentObj::~CMediaContentObj()
{
    // Others may hold the core longer than the item lives, so its owner pointer must not be left
    // on a destroyed item. An owner that has taken over since is kept, and a core that is merely
    // shown is not touched.
    if (m_core && !m_showsOnly) {
        m_core->SetParent(nullptr);
        if (m_core->GetOwner() == this)
            m_core->SetOwner(nullptr);
    }
}

void CMediaContentObj::ResetToDefaults(bool full)
{
    CContentObj::ResetToDefaults(full);
    // A new core replaces the old one instead of being reset in place, so whoever shares the old
    // one keeps its media and settings.
    AttachCore(std::make_shared<CMediaCore>(GetDocObj()));
    SetName({});
    m_core->LoadDefaultSettings();
}

void CMediaContentObj::Attach()
{
    m_core->SetParent(nullptr);
    m_core->SetOwner(this);
    // An item without a movie leaves the core's document alone; SetParent passes it on later.
    if (CDocObj* movie = GetDocObj())
        m_core->SetOwnerDocument(movie);
}

// A null core is ignored and the present one stays. Name and attribute word are overwritten, so a
// caller with its own values must set them afterwards, as Serialize does.
void CMediaContentObj::AttachCore(CSmartHandle<CMediaCore> core)
{
    if (!core)
        return;
    if (m_core && m_core != core && m_core->GetOwner() == this)
        m_core->SetOwner(nullptr);
    m_core = std::move(core);
    m_showsOnly = false;
    Attach();
    SetAttributeWord(0);
    SetName(QFileInfo(GetSourcePath()).fileName());
}

bool CMediaContentObj::HasVideo() const
{
    return m_core->HasFlaggedMediaData();
}

bool CMediaContentObj::HasSound() const
{
    return m_core->HasUsableMedia();
}

int CMediaContentObj::GetTreeIconId() const
{
    // Video is asked first, so an item with both gets the video icon.
    return HasVideo() ? kVideoIcon : HasSound() ? kSoundIcon : 0;
}

QString CMediaContentObj::GetDisplayName() const
{
    const QString name = GetName();
    return name.isEmpty() ? GetSourcePath() : name;
}

bool CMediaContentObj::DrawPreview(QPainter& painter, const QRect& rect) const
{
    const QImage poster = m_core->GetMedia() ? m_core->GetMedia()->GetThumbnail() : QImage();
    if (poster.isNull() || poster.width() <= 0 || poster.height() <= 0)
        return false;
    painter.drawImage(FitPosterInto(rect, poster.size()), poster);
    return true;
}

QRect FitPosterInto(const QRect& rect, const QSize& poster)
{
    // At least 1, since the sides serve as divisors below.
    const int width = std::max(poster.width(), 1);
    const int height = std::max(poster.height(), 1);
    // Rounded to the nearest pixel, as the scaled side of a fitted picture always is.
    const auto scaled = [](int length, int numerator, int denominator) {
        return int(std::lround(double(length) * numerator / denominator));
    };
    if (height < width) {
        const int drawnHeight = scaled(rect.width(), height, width);
        // The bottom of a QRect is its top plus height minus 1, hence the added 1. A 200 by 100
        // poster in a 100 by 100 rectangle at 0, 0 is drawn 50 high, from 100 / 2 - 25 = 25.
        // Square posters take the branch below.
        return {rect.left(), (rect.top() + rect.bottom() + 1) / 2 - drawnHeight / 2, rect.width(), drawnHeight};
    }
    const int drawnWidth = scaled(rect.height(), width, height);
    return {(rect.left() + rect.right() + 1) / 2 - drawnWidth / 2, rect.top(), drawnWidth, rect.height()};
}

void CMediaContentObj::SetParent(CZanvoObj* parent)
{
    CContentObj::SetParent(parent);
    // Comes after the base call, so that the movie is looked up through the new parent.
    if (CDocObj* movie = GetDocObj())
        m_core->SetOwnerDocument(movie);
}

bool CMediaContentObj::IsEqual(const CZanvoObj& other) const
{
    if (&other == this)
        return true;
    const auto* item = dynamic_cast<const CMediaContentObj*>(&other);
    if (!item || !CContentObj::IsEqual(other))
        return false;
    // Items that share a core are equal without comparing its content.
    return m_core == item->m_core || m_core->IsEqual(*item->m_core);
}

void CMediaContentObj::RegisterTimelines(MediaCache& cache)
{
    CContentObj::RegisterTimelines(cache);
    cache.RebindCore(*m_core);
}

void CMediaContentObj::UnregisterTimelines(MediaCache& cache)
{
    CContentObj::UnregisterTimelines(cache);
    // Marks the core's entries that have no object, so that the next purge of the cache spares
    // them.
    cache.MarkEntries(nullptr, m_core->GetId(), 1);
}

QString CMediaContentObj::GetSourcePath() const
{
    return m_core->GetMedia() ? m_core->GetMedia()->GetPath() : QString();
}

void CMediaContentObj::SetSourcePath(const QString& path)
{
    // Without media there is nowhere to keep a path, and the call does nothing.
    if (m_core->GetMedia())
        m_core->GetMedia()->SetPath(path);
}

bool CMediaContentObj::LoadFromFile(const QString& path, quint32 attributeWord)
{
    return LoadMediaFile(path, attributeWord) == 0;
}

int CMediaContentObj::LoadMediaFile(const QString& path, quint32 attributeWord, bool withVideo)
{
    // Loads into the present core, so those who share it see the result. On failure the item's
    // name and word stay as they were.
    const int result = m_core->LoadFromFile(path, withVideo);
    if (result != 0)
        return result;
    SetAttributeWord(attributeWord);
    SetName(QFileInfo(path).fileName());
    return 0;
}

std::unique_ptr<ScriptSound> CMediaContentObj::MakeScriptSound(CSymbolObj* user)
{
    return HasSound() ? std::make_unique<CoreScriptSound>(m_core, user) : nullptr;
}

CSmartHandle<CMediaCore> CMediaContentObj::GetSoundHandle() const
{
    return HasSound() ? m_core : nullptr;
}

ZANVO_FORWARD_ALL_LINKAGE(CMediaContentObj, m_core)

bool CMediaContentObj::WriteSwfAsset(CSwf& swf)
{
    // The extra handle keeps the core alive until the call returns, even if the item lets go of it
    // meanwhile.
    const CSmartHandle<CMediaCore> core = m_core;
    return core->WriteSwfAsset(swf);
}

void CMediaContentObj::Serialize(CArchive& ar)
{
    // Must precede the base class's loading, because it empties the name. It also provides the
    // core that the old layout fills.
    if (ar.IsLoading())
        ResetToDefaults(false);
    CContentObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    if (ar.IsStoring()) {
        ar.WriteByte(kSchema);
        ar.WriteInt(IsUndoSnapshot(ar) ? 1 : 0);
        ar.WriteObject(m_core.get());
        return;
    }
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kSchema);
    // The snapshot flag is not used on loading, but it has to be read to reach what follows.
    ar.ReadInt();
    if (version >= 2) {
        // AttachCore would pass over a null core and leave the default one in place, so a missing
        // core fails the load instead.
        auto core = ar.ReadSharedObject<CMediaCore>();
        if (!core)
            CArchive::Fail(CArchiveException::Cause::BadData);
        // Attaching names the item after its file and clears its word; the record keeps both.
        const QString name = GetName();
        const quint32 attributeWord = GetAttributeWord();
        AttachCore(std::move(core));
        SetName(name);
        SetAttributeWord(attributeWord);
    } else {
        LoadOldLayout(ar);
    }
}

// The first layout kept the sound settings in the item itself.
void CMediaContentObj::LoadOldLayout(CArchive& ar)
{
    // Starts from the core's present settings, so those the old layout does not hold keep their
    // defaults.
    MediaCoreSettings settings = m_core->GetSettings();
    // The reads follow the stored order and must not be rearranged. Each number is forced into its
    // range before use: a stored rate index of 7 becomes 3, while -1 is kept.
    m_core->SetPlacementKind(static_cast<PlacementKind>(std::clamp(ar.ReadInt(), 0, 5)));
    settings.soundCompression = std::clamp(ar.ReadInt(), 0, 2);
    settings.adpcmBits = std::clamp(ar.ReadInt(), 2, 5);
    settings.sampleRateIndex = std::clamp(ar.ReadInt(), -1, 3);
    settings.sound8Bit = ar.ReadByte() != 0;
    settings.mono = ar.ReadByte() != 0;
    settings.useLame = ar.ReadByte() != 0;
    auto media = std::make_shared<CMediaObj>();
    media->Serialize(ar);
    m_core->SetMedia(std::move(media));
    m_core->TakeStoredSettings(settings);
    // Comes last, when the core has both its media and its settings.
    m_core->ShareIdenticalMedia();
}

} // namespace zanvo
