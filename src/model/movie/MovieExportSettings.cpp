/*
 * Keeps the movie's export settings and works out what they mean for the movie at hand. A player
 * version that the user has not chosen is derived by a search through the objects and then
 * remembered in m_derivedSwfVersion, which SetExporting clears. Sound choices that name no fixed
 * value are resolved against the formats collected from the scenes. During an export the anchors,
 * commands and addresses that are met gather in m_exportedNames, without duplicates.
 */
#include "model/DocObj.h"

#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"

#include <QSet>

#include <algorithm>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MOVIE_USES_ANCHORS, 0, "uses named anchors");
ZANVO_TEXT(IDS_MOVIE_USES_VIDEO, 0, "contains video");

constexpr int kOldestSwfVersion = 4;
constexpr int kPlayer6 = 6;
constexpr std::array kSampleRates{5512, 11025, 22050, 44100};

// Searches depth first and returns the text of the first feature found, or an empty string. The
// object itself is looked at before its link target, its owned lists and its children.
QString FindPlayer6Feature(const CZanvoObj& object, QSet<const CZanvoObj*>& seenMasters)
{
    // A kept shape has none of them.
    if (const CSymbolObj* symbol = object.AsSymbol(); (symbol && symbol->IsKeptInPicture()) || object.IsExcluded())
        return {};
    if (object.IsSceneObj() && static_cast<const CSceneObj&>(object).GetOptions().anchor)
        return IDS_MOVIE_USES_ANCHORS;
    if (object.IsVideoObj())
        return IDS_MOVIE_USES_VIDEO;
    QString feature = object.GetPlayer6Feature();
    const auto search = [&](const CZanvoObj* part) {
        // Once a feature is known the remaining parts are passed over without a search, so the
        // first one found is the one reported.
        if (feature.isEmpty())
            feature = FindPlayer6Feature(*part, seenMasters);
    };
    // The master is noted before it is searched, so a chain of masters that leads back to itself
    // comes to an end, and a master with many links is searched once.
    if (const CZanvoObj* master = object.ResolveLinkChain(); master && !seenMasters.contains(master)) {
        seenMasters.insert(master);
        search(master);
    }
    if (!object.IsDocObj())
        std::ranges::for_each(object.GetOwnedLists(), search);
    if (!object.IsTextObj())
        std::ranges::for_each(object.ChildrenOf(), search);
    return feature;
}

// Choice 0 takes the lowest value among the sounds, any other the highest; `lowest` and `highest` bound both.
int Extreme(const std::vector<SoundFormat>& formats, int SoundFormat::*field, int choice, int lowest, int highest)
{
    const bool wantsLowest = choice == SoundExportSettings::kLowest;
    // The start is the bound opposite to the wish, so that a format within the bounds can replace
    // it. Without formats that start is the answer: for sample rates, choice 0 gives 44100 and
    // choice 5 gives 5512.
    int result = wantsLowest ? highest : lowest;
    for (const SoundFormat& format : formats)
        result = wantsLowest ? std::min(result, format.*field) : std::max(result, format.*field);
    // A sound outside the bounds must not leak through: with the highest wanted, one of 48000 Hz
    // gives 44100.
    return std::clamp(result, lowest, highest);
}

// Only the upper limit is applied: a side of 70000 becomes 65535, while smaller ones stay as they
// are.
RenderedOutputSettings Capped(RenderedOutputSettings settings)
{
    settings.width = std::min(settings.width, RenderedOutputSettings::kMaxSide);
    settings.height = std::min(settings.height, RenderedOutputSettings::kMaxSide);
    return settings;
}

// The list keeps the order in which the names first came up. Names that differ only in case count
// as different.
void AddOnce(QStringList& list, const QString& name)
{
    if (!list.contains(name))
        list.append(name);
}

} // namespace

void CDocObj::SetSwfSettings(const SwfExportSettings& settings)
{
    // The comparison has to come before the assignment below, which overwrites the old values. The
    // objects are told afterwards, so they find the new settings in place.
    const bool imagesChange = settings.imageQualityReduction != m_swf.imageQualityReduction ||
                              settings.imageResolutionReduction != m_swf.imageResolutionReduction;
    m_swf = settings;
    if (imagesChange)
        ForEachObject(&CZanvoObj::OnImageSettingsChanged);
}

int CDocObj::GetMinimumPlayerVersion() const
{
    // Zero counts as chosen too; only a negative version, such as kVersionNotChosen, leads to the
    // derived one.
    if (m_swf.version >= 0)
        return m_swf.version;
    // The search visits the whole movie, so its result is kept for later calls until it is reset.
    if (!m_derivedSwfVersion)
        m_derivedSwfVersion = NeedsPlayer6() ? kPlayer6 : kOldestSwfVersion;
    return *m_derivedSwfVersion;
}

// Returns the version that was in effect, not the stored number: a movie without a choice yields 4
// or 6 here, never -1.
int CDocObj::SetSwfVersion(int version)
{
    const int before = GetMinimumPlayerVersion();
    m_swf.version = version;
    return before;
}

bool CDocObj::NeedsPlayer6(QString* reason) const
{
    QSet<const CZanvoObj*> seenMasters;
    const QString feature = FindPlayer6Feature(*this, seenMasters);
    // The reason is also written when nothing was found; it is then empty.
    if (reason)
        *reason = feature;
    return !feature.isEmpty();
}

bool CDocObj::IsSwfVersionSufficient(QString* reason) const
{
    // With version 6 or higher the search is not run at all, and `reason` keeps what it held
    // before.
    return GetMinimumPlayerVersion() >= kPlayer6 || !NeedsPlayer6(reason);
}

void CDocObj::SetSoundSettings(const SoundExportSettings& settings)
{
    SoundExportSettings next = settings;
    next.adpcmBits = std::clamp(next.adpcmBits, SoundExportSettings::kMinAdpcmBits, SoundExportSettings::kMaxAdpcmBits);
    // The exchange stores the new settings and hands back the old ones. The comparison uses the
    // clamped copy, so asking for 9 ADPCM bits when 5 are stored changes nothing and notifies
    // nobody.
    if (std::exchange(m_sound, next) == next)
        return;
    // Every timeline encodes its sound with these settings.
    ForEachObject([](CZanvoObj& object) {
        if (object.IsDocObj() || object.IsSpriteObj())
            object.NotifyContentChanged();
    });
}

std::vector<SoundFormat> CDocObj::CollectSoundFormats(const CMediaCore* leftOut) const
{
    std::vector<SoundFormat> formats;
    for (CZanvoObj* scene : ChildrenOf()) {
        scene->ForEachObject([&](const CZanvoObj& object) {
            // A link is judged by the object at the end of its chain. A master with several links
            // adds its format several times, which does not alter a lowest or highest value.
            const CZanvoObj* master = object.ResolveLinkChain();
            if (const auto format = (master ? *master : object).GetSoundFormat(leftOut))
                formats.push_back(*format);
        });
    }
    return formats;
}

int CDocObj::ResolveSampleRate(int choice, const CMediaCore* leftOut) const
{
    // Choices 1 to 4 pick from the table, so 2 gives 11025, and the objects are not visited. Other
    // choices depend on the sounds: with 22050 and 44100 in the movie, 0 gives 22050 and 5 gives
    // 44100.
    const int rate = choice >= 1 && choice <= std::ssize(kSampleRates)
                         ? kSampleRates[choice - 1]
                         : Extreme(CollectSoundFormats(leftOut), &SoundFormat::sampleRate, choice, kSampleRates.front(),
                                   kSampleRates.back());
    // MP3 has no 5.5 kHz.
    return m_sound.compression == SoundExportSettings::kMp3 ? std::max(rate, kSampleRates[1]) : rate;
}

int CDocObj::ResolveChannels(int choice, const CMediaCore* leftOut) const
{
    // 1 and 2 are channel counts themselves; 0 and kHighestChannels go by the sounds.
    if (choice == 1 || choice == 2)
        return choice;
    return Extreme(CollectSoundFormats(leftOut), &SoundFormat::channels, choice, 1, 2);
}

bool CDocObj::IsEightBitSound() const
{
    const int choice = m_sound.bytesPerSampleIndex;
    if (choice == 1 || choice == 2)
        return choice == 1;
    // With the highest wanted, one sound of two bytes per sample is enough to make this false.
    // Without sounds the result is one byte, hence true.
    return Extreme(CollectSoundFormats(nullptr), &SoundFormat::bytesPerSample, choice, 1, 2) == 1;
}

void CDocObj::SetGifSettings(const GifExportSettings& settings)
{
    m_gif = settings;
    // These three fields were just copied unchecked with the rest, so they are overwritten with
    // their bounded values. Bits per pixel end up within 1 to 8, the range that loading demands.
    m_gif.frames = Capped(settings.frames);
    m_gif.loopCount = std::clamp(settings.loopCount, 0, GifExportSettings::kMaxLoops);
    m_gif.bitsPerPixel = std::clamp(settings.bitsPerPixel, 1, GifExportSettings::kMaxBitsPerPixel);
}

void CDocObj::SetPngSettings(const RenderedOutputSettings& settings)
{
    m_png = Capped(settings);
}

int CDocObj::GetTotalFrameCount() const
{
    // The sum runs in 64 bits, so that long scenes cannot overflow it before it is cut to INT_MAX.
    qint64 total = 0;
    for (const CZanvoObj* scene : ChildrenOf())
        total += scene->GetFrameCount();
    return static_cast<int>(std::min<qint64>(total, INT_MAX));
}

bool CDocObj::SetExporting(bool exporting)
{
    // A refusal leaves before anything is changed, so the caller must not go on with the export
    // after false.
    if (exporting && m_activity.previewMode == PlayMode::Movie && !ConfirmCloseSymbolEditor())
        return false;
    m_exporting = exporting;
    // Cleared at the start and at the end of an export, so that neither works with a version
    // derived from an earlier state of the movie.
    m_derivedSwfVersion.reset();
    return true;
}

void CDocObj::AddNamedAnchor(const QString& name)
{
    AddOnce(m_exportedNames.anchors, name);
}

void CDocObj::RecordFSCommand(const QString& command)
{
    AddOnce(m_exportedNames.fsCommands, command);
}

void CDocObj::RecordUrl(const QString& url)
{
    // Scripts that run in the page and calls of the page are no addresses.
    if (!url.isEmpty() && !url.startsWith(u"javascript:", Qt::CaseInsensitive) &&
        !url.startsWith(u"fscommand:", Qt::CaseInsensitive))
        AddOnce(m_exportedNames.urls, url);
}

} // namespace zanvo
