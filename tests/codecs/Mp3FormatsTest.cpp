#include "codecs/Mp3Formats.h"

#include <gmock/gmock.h>

#include <limits>

namespace zanvo {

namespace {

using testing::ElementsAre;

Mp3EncoderFormat Format(int rate, int channels, int bytesPerSecond, uint32_t flags = 0)
{
    return {nullptr, 0, bytesPerSecond, rate, channels, flags};
}

// Builds the program-wide list from these encoders for one test, and the installed one again afterwards.
class Mp3FormatList : public testing::Test {
protected:
    void Use(const std::vector<Mp3DriverOffer>& offers) { RebuildMp3FormatList(offers); }
    ~Mp3FormatList() override { RebuildMp3FormatList(); }
};

} // namespace

TEST_F(Mp3FormatList, KeepsOnlyTheMovieRatesAndOneOrTwoChannels)
{
    Use({{"System MP3",
          {Format(48000, 2, 16000), Format(32000, 1, 8000), Format(22050, 3, 8000), Format(22050, 1, 4000),
           Format(44100, 2, 16000)}}});
    ASSERT_NE(GetMp3Format(1), nullptr);
    EXPECT_EQ(GetMp3Format(0)->sampleRate, 22050);
    EXPECT_EQ(GetMp3Format(1)->formatIndex, 4);
    EXPECT_EQ(GetMp3Format(-1), nullptr);
    EXPECT_EQ(GetMp3Format(2), nullptr);
    EXPECT_TRUE(HasMp3FormatAtRate(44100));
    EXPECT_FALSE(HasMp3FormatAtRate(48000));
    EXPECT_EQ(FindFirstMp3Format(4, 2), 1);
    EXPECT_EQ(FindFirstMp3Format(0, 0), 0);
    EXPECT_EQ(FindFirstMp3Format(2, 1), kNoMp3Format);
}

TEST_F(Mp3FormatList, NamesFormatsByTheirEncoder)
{
    EXPECT_EQ(FormatMp3FormatName("LAME MP3", 16000, 3), "128Kbps CBR (LAME MP3)");
    EXPECT_EQ(FormatMp3FormatName("LAME MP3", 16000, 2), "128Kbps ABR (LAME MP3)");
    EXPECT_EQ(FormatMp3FormatName("System MP3", 16000, 3), "128 kbps (System MP3)");
    EXPECT_EQ(FormatMp3FormatName("System MP3", 1500, 0), "12 kbps (System MP3)");
    // Rates stored in damaged movies.
    EXPECT_EQ(FormatMp3FormatName("LAME MP3", 620756992, 3), "4966056Kbps CBR (LAME MP3)");
    EXPECT_EQ(FormatMp3FormatName("System MP3", std::numeric_limits<int>::min(), 0), "-17179869 kbps (System MP3)");
}

TEST_F(Mp3FormatList, FindsTheBestMatchPreferringOtherEncodersToLame)
{
    Use({{"LAME MP3", {Format(44100, 2, 16000, 3), Format(44100, 2, 17000, 3), Format(11025, 1, 1000, 3)}},
         {"System MP3", {Format(44100, 2, 15000), Format(44100, 2, 17000), Format(22050, 1, 4000)}}});
    // Without a wish the system encoder is taken while it has the rate; 0 bytes a second aims at 16000, and of
    // 15000 and 17000 the first in the list wins.
    EXPECT_EQ(FindBestMp3Format(44100, 2, 0, {}, 0), 3);
    // An encoder that is wished for wins a tie.
    EXPECT_EQ(FindBestMp3Format(44100, 2, 17000, "LAME MP3", 3), 1);
    EXPECT_EQ(FindBestMp3Format(44100, 2, 16000, "LAME MP3", 3), 0);
    EXPECT_EQ(FindBestMp3Format(44100, 2, 15000, "System MP3", 0), 3);
    EXPECT_EQ(FindBestMp3Format(22050, 1, 0, {}, 0), 5);
    // Lame only where the others lack the rate.
    EXPECT_EQ(FindBestMp3Format(11025, 1, 0, {}, 0), 2);
    EXPECT_EQ(FindBestMp3Format(5512, 1, 0, {}, 0), kNoMp3Format);
    EXPECT_EQ(FindBestMp3FormatRecord(44100, 2, 0, {}, 0)->bytesPerSecond, 15000);
    EXPECT_EQ(FindMp3FormatByName("System MP3", 17000, 0, 4, 2), 4);
    EXPECT_EQ(FindMp3FormatByName("System MP3", 12000, 0, 4, 2), kNoMp3Format);
}

TEST_F(Mp3FormatList, ListsChoicesOnceSortedAndKeepsTheQualityOfASelection)
{
    Use({{"System MP3",
          {Format(22050, 1, 4000), Format(22050, 1, 2000), Format(22050, 1, 4000), Format(44100, 1, 8000),
           Format(44100, 1, 4000), Format(11025, 1, 2000)}}});
    // Two formats of the same name show once; the cheapest first.
    const Mp3FormatChoices choices = ListMp3FormatChoices(3, 1, 0);
    EXPECT_THAT(choices.order, ElementsAre(1, 0));
    EXPECT_EQ(choices.selected, 0);
    // A selection at another rate moves to the format of at least its share of the raw rate: 8000 of 44100 Hz is
    // about what 4000 is of 22050 Hz.
    EXPECT_EQ(ListMp3FormatChoices(3, 1, 3).selected, 0);
    EXPECT_EQ(ListMp3FormatChoices(2, 1, 4).selected, 5);
    // Without a selection, the default target: 22050 * 2 * 4000 / 44100 = 4000 bytes a second at 22050 Hz mono.
    EXPECT_EQ(ListMp3FormatChoices(3, 1, kNoMp3Format).selected, 0);
    EXPECT_EQ(ListMp3FormatChoices(3, 1, 99).selected, 0);
    EXPECT_EQ(ListMp3FormatChoices(1, 1, 0).selected, kNoMp3Format);
}

// The encoder this program carries offers constant rates at 11025, 22050 and 44100 Hz, and none at 5512 Hz, which
// MP3 cannot hold.
TEST_F(Mp3FormatList, TheInstalledEncoderCoversTheMovieRatesMp3Has)
{
    RebuildMp3FormatList();
    EXPECT_FALSE(HasMp3FormatAtRate(5512));
    for (const int rate : {11025, 22050, 44100})
        EXPECT_TRUE(HasMp3FormatAtRate(rate)) << rate;
    const Mp3EncoderFormat* best = FindBestMp3FormatRecord(44100, 2, 0, {}, uint32_t(-1));
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetDisplayName(), "128Kbps CBR (LAME MP3)");
    EXPECT_EQ(Mp3CodeOfRate(5512), 0);
    EXPECT_EQ(Mp3CodeOfRate(30000), 3);
    EXPECT_EQ(Mp3CodeOfRate(96000), 3);
    EXPECT_EQ(Mp3RateOfCode(7), 44100);
}

} // namespace zanvo
