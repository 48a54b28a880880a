#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zanvo {

// An MP3 encoder that the program can use.
struct Mp3EncoderDriver {
    QString shortName;
};

// One MP3 format an encoder offers at one of the four movie sample rates. Projects and settings keep a choice as
// driver name, bytes per second and flags, so that it is found again where other encoders are installed.
struct Mp3EncoderFormat {
    const Mp3EncoderDriver* driver = nullptr;
    int formatIndex = 0; // within its driver
    int bytesPerSecond = 0;
    int sampleRate = 0; // Hz
    int channels = 1;
    uint32_t flags = 0;

    QString GetDisplayName() const;
};

// Flags of a constant bit rate; those up to 2 name an average one.
constexpr uint32_t kMp3ConstantRateFlags = 3;
constexpr int kNoMp3Format = -1;

// Rate codes 0..3 are 5512, 11025, 22050 and 44100 Hz.
int Mp3RateOfCode(int rateCode);
// The first code whose rate is at least the rate, else 3.
int Mp3CodeOfRate(int rate);

// What one encoder offers; formats whose rate is none of the four or whose channels are not 1 or 2 are left out.
struct Mp3DriverOffer {
    QString shortName;
    std::vector<Mp3EncoderFormat> formats; // their driver and index are filled in
};

// The encoders of this system, one to a driver.
std::vector<Mp3DriverOffer> InstalledMp3Encoders();

// The program-wide list; an index into it stays valid for the whole run. Built from the installed encoders on first
// use.
void RebuildMp3FormatList();
void RebuildMp3FormatList(const std::vector<Mp3DriverOffer>& offers);
void FreeMp3FormatLists();
// Null for a negative index or one past the end.
const Mp3EncoderFormat* GetMp3Format(int index);
bool HasMp3FormatAtRate(int rate);

// Filters take a rate code plus 1 (1..4; anything else is any rate) and a channel count (1 or 2; else any).
int FindFirstMp3Format(int rateFilter, int channels);
// bytesPerSecond 0 targets the rate's share of 128 kbit/s at 44100 Hz stereo. Drivers named "LAME" are tried only
// when no other has the rate and channels, unless driverName names one.
int FindBestMp3Format(int rate, int channels, int bytesPerSecond, const QString& driverName, uint32_t flags);
const Mp3EncoderFormat* FindBestMp3FormatRecord(int rate, int channels, int bytesPerSecond, const QString& driverName,
                                                uint32_t flags);
int FindMp3FormatByName(const QString& driverName, int bytesPerSecond, uint32_t flags, int rateFilter, int channels);
QString FormatMp3FormatName(const QString& driverName, int bytesPerSecond, uint32_t flags);
// Ascending bytes per second, then list order.
bool CompareMp3FormatsByRate(int a, int b);

// The entries of a choice list of formats: their indexes in display order (one per display name), and the one to
// select, kept from `selected` when it is among them, else the nearest in quality, else the default target's.
struct Mp3FormatChoices {
    std::vector<int> order;
    int selected = kNoMp3Format;
};
Mp3FormatChoices ListMp3FormatChoices(int rateFilter, int channels, int selected);

} // namespace zanvo
