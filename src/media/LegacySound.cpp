#include "media/LegacySound.h"

#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {
namespace {

constexpr int kSoundSchema = 3;
constexpr int kPcmSchema = 4;
constexpr int kWaveSchema = 1;
constexpr int kMp3Schema = 1;
constexpr int kRates[] = {5512, 11025, 22050, 44100};

} // namespace

ZANVO_SERIAL_CLASS(CSoundObj, kSoundSchema);
ZANVO_SERIAL_CLASS(CSoundPCM, kPcmSchema);
ZANVO_SERIAL_CLASS(CSoundWave, kWaveSchema);
ZANVO_SERIAL_CLASS(CSoundMP3, kMp3Schema);
ZANVO_SERIAL_CLASS(CSoundtrackObj, CSoundtrackObj::kSchema);

int RateIndexOf(int rate)
{
    for (int index = 0; index < 3; ++index) {
        if (kRates[index] >= rate)
            return index;
    }
    return 3;
}

int RateOfIndex(int index)
{
    return kRates[std::clamp(index, 0, 3)];
}

void CSoundObj::Serialize(CArchive& ar)
{
    CContentObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(kSoundSchema);
        for (const int value : {m_channels, m_sampleCount, m_bytesPerSample, m_sampleRate, m_mediaSetting})
            ar.WriteDword(static_cast<uint32_t>(value));
        ar.WriteString(m_sourceFileName);
        return;
    }
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kSoundSchema);
    m_channels = m_sampleCount = m_bytesPerSample = m_sampleRate = 0;
    m_mediaSetting = 4;
    if (version >= 1) {
        m_channels = static_cast<int>(ar.ReadDword());
        m_sampleCount = static_cast<int>(ar.ReadDword());
        m_bytesPerSample = static_cast<int>(ar.ReadDword());
        m_sampleRate = static_cast<int>(ar.ReadDword());
    }
    if (version >= 2)
        m_mediaSetting = static_cast<int>(ar.ReadDword());
    m_sourceFileName = version >= 3 ? ar.ReadString() : GetRecordedPath();
    if (m_channels < 0 || m_channels > 2 || m_sampleCount < 0)
        CArchive::Fail(CArchiveException::Cause::BadData);
}

int CSoundPCM::GetChannels(bool exported) const
{
    return exported ? (m_mono ? 1 : 2) : CSoundObj::GetChannels(false);
}

int CSoundPCM::GetSampleRate(bool exported) const
{
    return exported ? RateOfIndex(m_rateIndex) : CSoundObj::GetSampleRate(false);
}

int CSoundPCM::GetBytesPerSample(bool exported) const
{
    return exported ? (m_eightBit ? 1 : 2) : CSoundObj::GetBytesPerSample(false);
}

void CSoundPCM::Serialize(CArchive& ar)
{
    CSoundObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(kPcmSchema);
        ar.Write(m_samples.data(), qsizetype(m_samples.size()) * 2);
        for (const int value : {m_compression, int(m_useLame), m_adpcmBits, m_rateIndex, int(m_eightBit), int(m_mono)})
            ar.WriteDword(static_cast<uint32_t>(value));
        return;
    }
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kPcmSchema);
    m_samples.clear();
    if (version >= 1) {
        const int64_t values = int64_t(m_channels) * m_sampleCount;
        m_samples.resize(static_cast<size_t>(ar.CheckCount(values, 2)));
        ar.Read(m_samples.data(), qsizetype(m_samples.size()) * 2);
    }
    m_compression = version >= 2 ? static_cast<int>(ar.ReadDword()) : 2;
    m_useLame = version >= 3 ? ar.ReadDword() != 0 : true;
    if (version >= 4) {
        m_adpcmBits = static_cast<int>(ar.ReadDword());
        m_rateIndex = static_cast<int>(ar.ReadDword());
        m_eightBit = ar.ReadDword() != 0;
        m_mono = (ar.ReadDword() & 0xFF) != 0;
    } else {
        m_adpcmBits = 5;
        m_rateIndex = RateIndexOf(m_sampleRate);
        m_eightBit = m_bytesPerSample < 2;
        m_mono = m_channels < 2;
    }
}

void CSoundWave::Serialize(CArchive& ar)
{
    CSoundPCM::Serialize(ar);
    ar.Version(kWaveSchema);
}

void CSoundMP3::Serialize(CArchive& ar)
{
    CSoundObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(kMp3Schema);
        ar.WriteDword(static_cast<uint32_t>(m_data.size()));
        ar.Write(m_data);
        return;
    }
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kMp3Schema);
    m_data.clear();
    if (version >= 1)
        m_data = ar.Read(ar.CheckCount(ar.ReadDword()));
}

CSoundtrackObj::~CSoundtrackObj() = default;

CMediaContentObj* CSoundtrackObj::GetMediaAt(int)
{
    if (!m_media && !m_mediaName.isEmpty()) {
        if (CDocObj* movie = GetDocObj()) {
            m_media = dynamic_cast<CMediaContentObj*>(movie->FindLibraryMedia(m_mediaName));
            if (m_media)
                m_mediaName.clear();
        }
    }
    return m_media;
}

QString CSoundtrackObj::GetTypeName() const
{
    return IDS_AUDIO_TYPE_NAME;
}

void CSoundtrackObj::Serialize(CArchive& ar)
{
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kSchema);
    if (ar.IsStoring()) {
        ar.WriteDword(IsUndoSnapshot(ar) ? 1 : 0);
        ar.WriteObject(m_media);
        return;
    }
    ++ar.State<MovieArchiveState>().soundtracks;
    m_media = nullptr;
    m_ownMedia.reset();
    m_mediaName.clear();
    if (version < 2) {
        m_mediaName = ar.ReadString();
        SetName(m_mediaName);
    }
    if (version >= 1)
        ar.ReadDword();
    if (version >= 2) {
        LoadedObject<CMediaContentObj> media = ar.ReadObjectOrReference<CMediaContentObj>();
        m_media = media.object;
        m_ownMedia = std::move(media.owned);
    }
}

namespace {

// The audio object that plays what the soundtrack played, where it played it.
std::unique_ptr<CAudioObj> AudioFor(CSoundtrackObj& soundtrack)
{
    auto audio = std::make_unique<CAudioObj>(soundtrack.GetParent());
    CMediaContentObj* media = soundtrack.GetMediaAt(0);
    const bool inLibrary = media && media->GetParent() && media->GetParent()->IsContentList();
    if (inLibrary)
        audio->SetMediaName(media->GetName());
    else if (media)
        audio->SetSettingsFrom(soundtrack.GetDocObj(), *media->GetMedia());
    if (media && !inLibrary)
        audio->GetOwnMedia()->SetMedia(media->GetMedia()->GetMedia());
    audio->SetName(soundtrack.GetName());
    audio->SetMatrix(soundtrack.GetMatrix());
    for (const CZanvoObj* effect : soundtrack.GetEffectList().ChildrenOf()) {
        if (std::unique_ptr<CZanvoObj> copy = effect->CloneObject())
            audio->GetEffectList().AppendChild(std::move(copy));
    }
    return audio;
}

} // namespace

void ConvertLegacySounds(CDocObj& movie, int soundtracks)
{
    CContentList& library = movie.GetLibrary();
    for (int position = 0; position < library.GetChildCount(); ++position) {
        const auto* sound = dynamic_cast<const CSoundObj*>(library.GetChildAt(position));
        if (!sound)
            continue;
        auto item = std::make_unique<CMediaContentObj>(*sound);
        const std::unique_ptr<CZanvoObj> old = library.SetChildAt(position, std::move(item));
        movie.RelinkSoundtracks(static_cast<CContentObj*>(library.GetChildAt(position)));
    }
    if (soundtracks == 0)
        return;
    std::vector<CSoundtrackObj*> found;
    movie.ForEachObject([&](CZanvoObj& object) {
        if (auto* soundtrack = dynamic_cast<CSoundtrackObj*>(&object))
            found.push_back(soundtrack);
    });
    for (CSoundtrackObj* soundtrack : found) {
        CZanvoObj* parent = soundtrack->GetParent();
        const int position = parent ? parent->GetChildPosition(soundtrack) : kNoPosition;
        if (position == kNoPosition || (!soundtrack->GetMediaAt(0)))
            continue;
        parent->SetChildAt(position, AudioFor(*soundtrack));
    }
}

} // namespace zanvo
