/*
 * Builds the page for a movie's soundtrack export settings. The constructor copies the movie's
 * sound settings into a SoundValues, the form edits that copy, and Settings() turns it back into
 * SoundExportSettings both for the change check and for applying. While MP3 is chosen, a new
 * compression, channel or rate choice first moves the rate to one MP3 has and then selects the
 * format again. SoundtrackMp3Choices builds the list of formats and sits outside the unnamed
 * namespace, so the same list can be had without the page.
 */
#include "codecs/Mp3Formats.h"
#include "framework/form/Form.h"
#include "model/DocObj.h"
#include "panels/publishing/ExportSettingsDialog.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SOUNDTRACK_PAGE_TITLE, 0, "Soundtrack");
ZANVO_TEXT(IDS_SOUND_COMPRESSION, 0, "Compression:");
ZANVO_TEXT(IDS_TIP_SOUND_COMPRESSION, 0, "What sort of audio compression do you want (if any)");
// The code compares the chosen position with Compression values, so the order of these entries has
// to match that enum.
ZANVO_TEXT(IDS_SOUND_COMPRESSIONS, 0, "None|ADPCM|MP3");
ZANVO_TEXT(IDS_SOUND_CHANNELS, 0, "Channels:");
ZANVO_TEXT(IDS_TIP_SOUND_CHANNELS, 0, "Number of channels (mono=1, stereo=2)");
ZANVO_TEXT(IDS_SOUND_CHANNEL_CHOICES, 0, "Lowest|1 = Mono|2 = Stereo|Highest");
ZANVO_TEXT(IDS_SOUND_SAMPLE_RATE, 0, "Sample rate:");
ZANVO_TEXT(IDS_SOUND_SAMPLE_RATES, 0, "Lowest|5.5125 kHz|11.025 kHz|22.050 kHz|44.100 kHz|Highest");
ZANVO_TEXT(IDS_SOUND_ADPCM_BITS, 0, "ADPCM bits:");
ZANVO_TEXT(IDS_TIP_SOUND_ADPCM_BITS, 0,
           "Number of bits to use for ADPCM compressions, lower values gives smaller file, higher values for better "
           "quality");
ZANVO_TEXT(IDS_SOUND_ADPCM_BIT_CHOICES, 0, "2 bits|3 bits|4 bits|5 bits");
ZANVO_TEXT(IDS_SOUND_MP3_FORMAT, 0, "MP3 format:");

using Compression = SoundExportSettings::Compression;

// Positions in IDS_SOUND_SAMPLE_RATES. Position 0 (Lowest) and position 5 (Highest) name no fixed
// rate and so have no constant here.
constexpr int kRateChoice5k = 1;
constexpr int kRateChoice11k = 2;
constexpr int kRateChoice22k = 3;
constexpr int kRateChoice44k = 4;

// The values behind the controls. They are positions in the choice lists, except mp3Format, which
// is a format index. The constructor fills this by position, so the order of the fields matters.
struct SoundValues {
    int compression = Compression::kMp3;
    int channels = SoundExportSettings::kHighestChannels;
    int sampleRate = SoundExportSettings::kHighestSampleRate;
    int adpcmBitsIndex = 3;
    int mp3Format = SoundExportSettings::kNoMp3Format;

    bool operator==(const SoundValues&) const = default;
};

class ExportSoundtrackDlg : public ExportSettingsPage {
public:
    explicit ExportSoundtrackDlg(const CDocObj& movie) : ExportSettingsPage(IDS_SOUNDTRACK_PAGE_TITLE), m_movie(movie)
    {
        const SoundExportSettings& sound = movie.GetSoundSettings();
        // The list of bits starts at position 0, while the movie stores the bit count itself;
        // Settings() adds the minimum back.
        m_values = {sound.compression, sound.channelsIndex, sound.sampleRateIndex,
                    sound.adpcmBits - SoundExportSettings::kMinAdpcmBits, sound.mp3Format};
        // The rate has to be settled before the format, because the list of formats is built for a
        // given rate.
        FitRateToMp3(m_values);
        // A movie that has chosen no format shows the one the list proposes, near what its writer takes then, and
        // keeps having chosen none until the user picks another.
        if (m_values.mp3Format == SoundExportSettings::kNoMp3Format) {
            FitFormatToMp3(m_values);
            m_proposedFormat = m_values.mp3Format;
        }

        const auto keepMp3Valid = [this](SoundValues& v) {
            FitRateToMp3(v);
            FitFormatToMp3(v);
        };
        m_form
            .AddChoice(IDS_SOUND_COMPRESSION, &SoundValues::compression,
                       ByPosition(IDS_SOUND_COMPRESSIONS().split(u'|')))
            .Tip(IDS_TIP_SOUND_COMPRESSION)
            // Players stream it badly, so the soundtrack is never written as ADPCM.
            .ChoiceEnabledIf(Compression::kAdpcm, [] { return false; })
            .OnChange(keepMp3Valid);
        m_form
            .AddChoice(IDS_SOUND_CHANNELS, &SoundValues::channels, ByPosition(IDS_SOUND_CHANNEL_CHOICES().split(u'|')))
            .Tip(IDS_TIP_SOUND_CHANNELS)
            .OnChange(keepMp3Valid);
        m_form
            .AddChoice(IDS_SOUND_SAMPLE_RATE, &SoundValues::sampleRate,
                       ByPosition(IDS_SOUND_SAMPLE_RATES().split(u'|')))
            .ChoiceEnabledIf(kRateChoice5k, [](const SoundValues& v) { return !IsMp3(v) || IsMp3Rate(kRateChoice5k); })
            .ChoiceEnabledIf(kRateChoice44k,
                             [](const SoundValues& v) { return !IsMp3(v) || IsMp3Rate(kRateChoice44k); })
            .OnChange(keepMp3Valid);
        m_form
            .AddChoice(IDS_SOUND_ADPCM_BITS, &SoundValues::adpcmBitsIndex,
                       ByPosition(IDS_SOUND_ADPCM_BIT_CHOICES().split(u'|')))
            .Tip(IDS_TIP_SOUND_ADPCM_BITS)
            .VisibleIf([](const SoundValues& v) { return v.compression == Compression::kAdpcm; });
        m_form
            .AddChoice(IDS_SOUND_MP3_FORMAT, &SoundValues::mp3Format, [this](const SoundValues& v) { return Rows(v); })
            .VisibleIf(IsMp3);
        m_form.Edit(m_values);
    }

    // No flag records an edit: the settings are rebuilt and compared, so changing a value and
    // changing it back counts as unmodified.
    bool IsModifiedFromMovie() const override { return !(Settings() == m_movie.GetSoundSettings()); }
    void ApplyToMovie(CDocObj& movie) const override { movie.SetSoundSettings(Settings()); }

private:
    SoundExportSettings Settings() const
    {
        // Starting from the movie's own settings keeps whatever this page has no control for.
        SoundExportSettings sound = m_movie.GetSoundSettings();
        sound.compression = m_values.compression;
        sound.channelsIndex = m_values.channels;
        sound.sampleRateIndex = m_values.sampleRate;
        sound.adpcmBits = m_values.adpcmBitsIndex + SoundExportSettings::kMinAdpcmBits;
        // With a proposal still selected, the assignment is skipped and the movie's "no format"
        // value stays in place. For example, if format 7 was proposed, leaving 7 stores nothing,
        // while picking 9 stores 9.
        if (m_proposedFormat == SoundExportSettings::kNoMp3Format || m_values.mp3Format != m_proposedFormat)
            sound.mp3Format = m_values.mp3Format;
        return sound;
    }

    static bool IsMp3(const SoundValues& v) { return v.compression == Compression::kMp3; }

    static bool IsMp3Rate(int choice)
    {
        // Lowest and Highest fall outside the fixed rates and are accepted here; the movie
        // resolves them to a real rate later.
        if (choice < kRateChoice5k || choice > kRateChoice44k)
            return true;
        // Rate codes count from 0 and choices from 1, so the 11.025 kHz choice, 2, is looked up as
        // code 1.
        return HasMp3FormatAtRate(Mp3RateOfCode(choice - kRateChoice5k));
    }

    // The form calls this with the current values, so the rows follow the chosen rate and
    // channels.
    Choices Rows(const SoundValues& v) const
    {
        return SoundtrackMp3Choices(m_movie, v.sampleRate, v.channels, v.mp3Format).rows;
    }

    // A rate that MP3 lacks gives way to the next one it has.
    static void FitRateToMp3(SoundValues& v)
    {
        if (v.compression != Compression::kMp3)
            return;
        // The lowest fixed rate moves up and the highest moves down, so either one lands on a
        // neighbour inside the list.
        if (v.sampleRate == kRateChoice5k && !IsMp3Rate(kRateChoice5k))
            v.sampleRate = kRateChoice11k;
        if (v.sampleRate == kRateChoice44k && !IsMp3Rate(kRateChoice44k))
            v.sampleRate = kRateChoice22k;
    }

    // After a change, the format follows the rate and the channels.
    void FitFormatToMp3(SoundValues& v) const
    {
        if (v.compression != Compression::kMp3)
            return;
        v.mp3Format = SoundtrackMp3Choices(m_movie, v.sampleRate, v.channels, v.mp3Format).selected;
    }

    // Held by reference, so the movie must outlive the page.
    const CDocObj& m_movie;
    SoundValues m_values;
    // Set once in the constructor, and only for a movie without a chosen format; otherwise it
    // stays at kNoMp3Format.
    int m_proposedFormat = SoundExportSettings::kNoMp3Format;
    Form<SoundValues> m_form{this};
};

} // namespace

SoundtrackMp3Rows SoundtrackMp3Choices(const CDocObj& movie, int sampleRateChoice, int channelsChoice, int selected)
{
    // The writer of the soundtrack takes the index into this same list.
    const int rate = movie.ResolveSampleRate(sampleRateChoice);
    // Both choices are resolved through the movie first, so Lowest and Highest become actual
    // values before any format is looked up.
    const int channels = movie.ResolveChannels(channelsChoice);
    // The + 1 turns a rate code back into the numbering of the choices, the reverse of the
    // subtraction in IsMp3Rate.
    const Mp3FormatChoices formats = ListMp3FormatChoices(Mp3CodeOfRate(rate) + 1, channels, selected);
    SoundtrackMp3Rows result{.selected = formats.selected};
    // Each row carries the format's own index, not its place in the list, so the order of display
    // can change without changing what is stored.
    for (const int index : formats.order)
        result.rows.emplace_back(index, GetMp3Format(index)->GetDisplayName());
    return result;
}

ExportSettingsPage* NewSoundtrackPage(const CDocObj& movie)
{
    return new ExportSoundtrackDlg(movie);
}

} // namespace zanvo
