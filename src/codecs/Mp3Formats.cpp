/*
 * Holds the program-wide list of MP3 encoder formats and picks entries from it by rate, channels,
 * data rate or name. Searches reach the list through Formats, which builds it on first use by
 * asking LAME which of the movie rates it takes. Formats point to drivers owned by the same store,
 * so pointers to either die when the list is rebuilt or freed. The display name is also a key: it
 * finds saved choices and weeds out duplicates in the choice list.
 */
#include "codecs/Mp3Formats.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zanvo {

namespace {

// Ascending, and indexed by rate code; Mp3CodeOfRate relies on the order.
constexpr int kRates[] = {5512, 11025, 22050, 44100};
const QString kLameName = QStringLiteral("LAME");

// The kilobits per second of the constant rates that MP3 frames can name: MPEG-1 at 32 kHz and above, MPEG-2 and
// 2.5 below.
constexpr int kHighRateKilobits[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kLowRateKilobits[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// Drivers are held by pointer so that their addresses, which the formats keep, survive growth of
// the vector.
struct Mp3FormatLists {
    std::vector<std::unique_ptr<Mp3EncoderDriver>> drivers;
    std::vector<Mp3EncoderFormat> formats;
    bool built = false;
};

Mp3FormatLists& Lists()
{
    static Mp3FormatLists lists;
    return lists;
}

const std::vector<Mp3EncoderFormat>& Formats()
{
    // The flag is tested rather than an empty list, so a system with no encoder is not probed
    // again on each call.
    if (!Lists().built)
        RebuildMp3FormatList();
    return Lists().formats;
}

// Whether the encoder takes this rate as it is, without resampling.
bool EncoderTakesRate(int rate)
{
    lame_global_flags* flags = lame_init();
    if (!flags)
        return false;
    lame_set_in_samplerate(flags, rate);
    lame_set_out_samplerate(flags, rate);
    lame_set_num_channels(flags, 1);
    lame_set_mode(flags, MONO);
    // The bit rate must exist for the MPEG version of the rate: 64 is in the high table, 16 in the
    // low one.
    lame_set_brate(flags, rate >= 32000 ? 64 : 16);
    // LAME may settle on another output rate without failing, so the rate it chose is compared
    // too.
    const bool takes = lame_init_params(flags) >= 0 && lame_get_out_samplerate(flags) == rate;
    lame_close(flags);
    return takes;
}

bool IsLame(const QString& name)
{
    // A case-sensitive search within the name, so "LAME MP3" counts and "lame" does not.
    return name.contains(kLameName);
}

int DefaultTarget(int rate, int channels)
{
    // Bytes per second in proportion to the raw data rate: 44100 Hz stereo gives 16000 (128
    // kbit/s), 22050 Hz mono gives 4000 (32 kbit/s).
    return int(std::lround(rate * channels * 2 * 4000.0 / 44100));
}

bool PassesFilters(const Mp3EncoderFormat& format, int rateFilter, int channels)
{
    // A filter outside 1 to 4 must short-circuit the test below, as it would index outside kRates.
    const bool anyRate = rateFilter < 1 || rateFilter > 4;
    const bool anyChannels = channels != 1 && channels != 2;
    return (anyRate || format.sampleRate == kRates[rateFilter - 1]) && (anyChannels || format.channels == channels);
}

} // namespace

QString Mp3EncoderFormat::GetDisplayName() const
{
    return FormatMp3FormatName(driver ? driver->shortName : QString(), bytesPerSecond, flags);
}

int Mp3RateOfCode(int rateCode)
{
    return kRates[std::clamp(rateCode, 0, 3)];
}

int Mp3CodeOfRate(int rate)
{
    // Rounds up, so 8000 Hz gives code 1 (11025 Hz), while 48000 Hz falls through to 3.
    for (int code = 0; code < 4; ++code)
        if (kRates[code] >= rate)
            return code;
    return 3;
}

std::vector<Mp3DriverOffer> InstalledMp3Encoders()
{
    Mp3DriverOffer lame{QStringLiteral("LAME MP3"), {}};
    for (const int rate : kRates) {
        if (!EncoderTakesRate(rate))
            continue;
        const std::span<const int> kilobits =
            rate >= 32000 ? std::span<const int>(kHighRateKilobits) : std::span<const int>(kLowRateKilobits);
        // The null driver and index 0 are placeholders that RebuildMp3FormatList replaces. 64
        // kbit/s is stored as 8000 bytes per second.
        for (const int channels : {1, 2})
            for (const int rateKilobits : kilobits)
                lame.formats.push_back({nullptr, 0, rateKilobits * 1000 / 8, rate, channels, kMp3ConstantRateFlags});
    }
    if (lame.formats.empty())
        return {};
    return {lame};
}

void RebuildMp3FormatList()
{
    RebuildMp3FormatList(InstalledMp3Encoders());
}

void RebuildMp3FormatList(const std::vector<Mp3DriverOffer>& offers)
{
    FreeMp3FormatLists();
    Mp3FormatLists& lists = Lists();
    lists.built = true;
    for (const Mp3DriverOffer& offer : offers) {
        auto driver = std::make_unique<Mp3EncoderDriver>(Mp3EncoderDriver{offer.shortName});
        for (int index = 0; index < int(offer.formats.size()); ++index) {
            Mp3EncoderFormat format = offer.formats[size_t(index)];
            if ((format.channels != 1 && format.channels != 2) ||
                std::ranges::find(kRates, format.sampleRate) == std::end(kRates))
                continue;
            format.driver = driver.get();
            // The position in the offer, counting formats that were left out, so it can differ
            // from the position among the kept ones.
            format.formatIndex = index;
            lists.formats.push_back(format);
        }
        lists.drivers.push_back(std::move(driver));
    }
}

void FreeMp3FormatLists()
{
    Lists().formats.clear();
    Lists().drivers.clear();
    Lists().built = false;
}

const Mp3EncoderFormat* GetMp3Format(int index)
{
    const std::vector<Mp3EncoderFormat>& formats = Formats();
    return index >= 0 && index < int(formats.size()) ? &formats[size_t(index)] : nullptr;
}

bool HasMp3FormatAtRate(int rate)
{
    return std::ranges::any_of(Formats(), [rate](const Mp3EncoderFormat& f) { return f.sampleRate == rate; });
}

int FindFirstMp3Format(int rateFilter, int channels)
{
    const std::vector<Mp3EncoderFormat>& formats = Formats();
    for (size_t i = 0; i < formats.size(); ++i)
        if (PassesFilters(formats[i], rateFilter, channels))
            return int(i);
    return kNoMp3Format;
}

int FindBestMp3Format(int rate, int channels, int bytesPerSecond, const QString& driverName, uint32_t flags)
{
    const std::vector<Mp3EncoderFormat>& formats = Formats();
    const int target = bytesPerSecond == 0 ? DefaultTarget(rate, channels) : bytesPerSecond;
    // A LAME request lets every driver compete at once. Otherwise pass 0 looks at the other
    // drivers and pass 1 at LAME only.
    const bool wantLame = IsLame(driverName);
    for (int pass = 0; pass < 2; ++pass) {
        int best = kNoMp3Format;
        int bestDistance = 0;
        for (size_t i = 0; i < formats.size(); ++i) {
            const Mp3EncoderFormat& format = formats[i];
            const QString& name = format.driver->shortName;
            if ((!wantLame && IsLame(name) != (pass == 1)) || format.sampleRate != rate || format.channels != channels)
                continue;
            const int distance = std::abs(format.bytesPerSecond - target);
            bool wins = best == kNoMp3Format || distance < bestDistance;
            // On equal distance the earlier entry stays, unless the later one is from the named
            // driver and the current one is not, or both are and only the later has the wanted
            // flags. For a target of 15000, 14000 and 16000 tie in this way.
            if (!wins && distance == bestDistance && name == driverName) {
                const Mp3EncoderFormat& current = formats[size_t(best)];
                wins = current.driver->shortName != driverName || (format.flags == flags && current.flags != flags);
            }
            if (wins) {
                best = int(i);
                bestDistance = distance;
            }
        }
        if (best != kNoMp3Format)
            return best;
    }
    return kNoMp3Format;
}

const Mp3EncoderFormat* FindBestMp3FormatRecord(int rate, int channels, int bytesPerSecond, const QString& driverName,
                                                uint32_t flags)
{
    return GetMp3Format(FindBestMp3Format(rate, channels, bytesPerSecond, driverName, flags));
}

int FindMp3FormatByName(const QString& driverName, int bytesPerSecond, uint32_t flags, int rateFilter, int channels)
{
    // Matching by name is looser than by number: 15990 bytes per second rounds to 128 kbps and so
    // finds a format of 16000. Flags matter for LAME names only, and there only as CBR or ABR.
    const QString wanted = FormatMp3FormatName(driverName, bytesPerSecond, flags);
    if (wanted.isEmpty())
        return kNoMp3Format;
    const std::vector<Mp3EncoderFormat>& formats = Formats();
    for (size_t i = 0; i < formats.size(); ++i)
        if (PassesFilters(formats[i], rateFilter, channels) && formats[i].GetDisplayName() == wanted)
            return int(i);
    return kNoMp3Format;
}

QString FormatMp3FormatName(const QString& driverName, int bytesPerSecond, uint32_t flags)
{
    // A rate read from a damaged movie may be of any size, so it is scaled as a double.
    const int kilobits = int(std::lround(bytesPerSecond * 8.0 * 0.001));
    if (!IsLame(driverName))
        return QStringLiteral("%1 kbps (%2)").arg(kilobits).arg(driverName);
    return QStringLiteral("%1Kbps %2 (%3)").arg(kilobits).arg(flags > 2 ? u"CBR" : u"ABR").arg(driverName);
}

bool CompareMp3FormatsByRate(int a, int b)
{
    // Both indexes must be in the list, since the records are used without a null test.
    const int rateA = GetMp3Format(a)->bytesPerSecond;
    const int rateB = GetMp3Format(b)->bytesPerSecond;
    return rateA != rateB ? rateA < rateB : a < b;
}

Mp3FormatChoices ListMp3FormatChoices(int rateFilter, int channels, int selected)
{
    const std::vector<Mp3EncoderFormat>& formats = Formats();
    Mp3FormatChoices choices;
    if (selected >= int(formats.size()))
        selected = kNoMp3Format;
    std::vector<QString> names;
    for (size_t i = 0; i < formats.size(); ++i) {
        if (!PassesFilters(formats[i], rateFilter, channels))
            continue;
        QString name = formats[i].GetDisplayName();
        // Names show neither rate nor channels, so with open filters many formats share one; the
        // first in list order stands for them all.
        if (std::ranges::find(names, name) != names.end())
            continue;
        names.push_back(std::move(name));
        choices.order.push_back(int(i));
    }
    std::ranges::stable_sort(choices.order, CompareMp3FormatsByRate);
    if (std::ranges::find(choices.order, selected) != choices.order.end()) {
        choices.selected = selected;
        return choices;
    }
    if (selected != kNoMp3Format) {
        // The same share of the raw data rate, from the same kind of encoder where there is one.
        const Mp3EncoderFormat& old = formats[size_t(selected)];
        // 16000 bytes per second at 44100 Hz stereo is a share of about 0.18, which 8000 at 22050
        // Hz stereo matches exactly.
        const double ratio = double(old.bytesPerSecond) / (old.channels * old.sampleRate);
        const bool oldLame = IsLame(old.driver->shortName);
        for (int pass = 0; pass < 2 && choices.selected == kNoMp3Format; ++pass) {
            int below = kNoMp3Format;
            double belowRatio = -1;
            // The order ascends by bytes per second, so the first format to reach the old share is
            // the smallest that does. If none does, the one with the highest share below it is
            // taken.
            for (const int index : choices.order) {
                const Mp3EncoderFormat& format = formats[size_t(index)];
                if (!oldLame && IsLame(format.driver->shortName) != (pass == 1))
                    continue;
                const double r = double(format.bytesPerSecond) / (format.channels * format.sampleRate);
                if (r >= ratio) {
                    choices.selected = index;
                    break;
                }
                if (r > belowRatio) {
                    below = index;
                    belowRatio = r;
                }
            }
            if (choices.selected == kNoMp3Format)
                choices.selected = below;
        }
        if (choices.selected != kNoMp3Format)
            return choices;
    }
    if (!choices.order.empty()) {
        const int rate = rateFilter >= 1 && rateFilter <= 4 ? kRates[rateFilter - 1] : 44100;
        const int target = DefaultTarget(rate, channels == 1 ? 1 : 2);
        int bestDistance = 0;
        for (const int index : choices.order) {
            // Only a smaller distance replaces the choice, so a tie keeps the lower data rate.
            const int distance = std::abs(formats[size_t(index)].bytesPerSecond - target);
            if (choices.selected == kNoMp3Format || distance < bestDistance) {
                choices.selected = index;
                bestDistance = distance;
            }
        }
    }
    return choices;
}

} // namespace zanvo
