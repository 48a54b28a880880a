#include "producer/project/Chapter.h"
#include "producer/JobStream.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/DVDButton.h"
#include "producer/project/ProducerProject.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

// One chapter read from the keys of its section.
std::unique_ptr<CProducerProject> ChapterOf(const JobStream& keys)
{
    auto project = std::make_unique<CProducerProject>();
    const QByteArray job = JobStream().Start().Int(u"NumChapters", 1).Start().Raw(keys.Bytes()).End().End().Bytes();
    EXPECT_TRUE(project->LoadData(job, nullptr, 0));
    return project;
}

// Image items lasting the given milliseconds; the first has the soundtrack mode and target.
JobStream Items(std::initializer_list<double> durations, int playMode = 0, int target = -1)
{
    JobStream items;
    items.Int(u"NumItems", int(durations.size()));
    bool first = true;
    for (const double ms : durations) {
        items.Int(u"Type", 0).Start().Start().Double(u"TotalMSToCapture", ms);
        if (first)
            items.Int(u"SoundtrackPlayMode", playMode).Int(u"ChapterItemIndexTarget", target);
        items.End().End();
        first = false;
    }
    return items;
}

TEST(Chapter, AChapterWithoutItemsLastsNothing)
{
    CProducerProject project;
    CChapter chapter(&project, u"Empty"_qs);
    EXPECT_EQ(chapter.GetTotalMs(), 0);
    EXPECT_EQ(chapter.GetTotalSeconds(), 0);
    EXPECT_EQ(chapter.GetTotalFrameCount(), 0);
    EXPECT_EQ(chapter.GetItemStartMs(nullptr), -1);
    EXPECT_EQ(GetItemDurationMs(nullptr), -1);
}

TEST(Chapter, DurationsAddUpAndTruncate)
{
    const auto project = ChapterOf(Items({2500, 2499.7, 1000}));
    const CChapter& chapter = *project->GetChapterAt(0);
    EXPECT_EQ(chapter.GetTotalMs(), 5999);
    EXPECT_EQ(chapter.GetTotalSeconds(), 5);
    EXPECT_EQ(chapter.GetItemStartMs(chapter.GetItemAt(2)), 4999);
    EXPECT_EQ(chapter.GetMsFromItem(chapter.GetItemAt(1)), 3499);
    EXPECT_EQ(chapter.GetMsFromItemThrough(chapter.GetItemAt(0), chapter.GetItemAt(1)), 4999);
    // A target before the item runs to the end.
    EXPECT_EQ(chapter.GetMsFromItemThrough(chapter.GetItemAt(1), chapter.GetItemAt(0)), 3499);
}

TEST(Chapter, AnItemsSoundtrackSpansItsPlayMode)
{
    const std::tuple<int, int, int> cases[] = {
        {0, -1, 1000}, {1, -1, 3000}, {2, 1, 2000}, {3, 2, 4000}, {2, 9, 0}, {7, 1, 0},
    };
    for (const auto& [mode, target, span] : cases) {
        SCOPED_TRACE(mode);
        const auto project = ChapterOf(Items({1000, 1000, 1000}, mode, target));
        const CChapter& chapter = *project->GetChapterAt(0);
        EXPECT_EQ(chapter.GetItemSoundSpanMs(chapter.GetItemAt(0)), span);
    }
}

TEST(Chapter, TheSoundtrackLoopKeyMatchesInAnyCase)
{
    for (const QStringView key : {u"SoundTrackLoop", u"SOUNDTRACKLOOP"}) {
        const auto project = ChapterOf(JobStream().Int(key, 0));
        EXPECT_EQ(project->GetChapterAt(0)->GetSoundtrackLoop(), 0);
    }
}

TEST(Chapter, ButtonsComeFromTheSectionOrAreTheStandardPair)
{
    const auto standard = ChapterOf(JobStream().String(u"Name", u"One"_qs));
    CChapter& chapter = *standard->GetChapterAt(0);
    ASSERT_EQ(chapter.GetButtonCount(), 2);
    EXPECT_EQ(chapter.GetFirstButton()->GetKeyID(), 0);
    EXPECT_EQ(chapter.FindButtonByKeyID(0)->GetChapterTargetIndex(), kChapterTargetPrevious);
    EXPECT_EQ(chapter.GetNextButton()->GetKeyID(), 1);
    EXPECT_EQ(chapter.FindButtonByKeyID(1)->GetChapterTargetIndex(), kChapterTargetNext);
    EXPECT_EQ(chapter.GetNextButton(), nullptr);

    EXPECT_EQ(ChapterOf(JobStream().Int(u"NumInteractivities", 0))->GetChapterAt(0)->GetButtonCount(), 0);

    JobStream keys;
    keys.Int(u"NumInteractivities", 4);
    for (const int key : {0, 1, 5, 12})
        keys.Start().Int(u"KeyID", key).End();
    const auto menu = ChapterOf(keys);
    const CChapter& buttons = *menu->GetChapterAt(0);
    EXPECT_EQ(buttons.GetUserButtonCount(), 1);
    EXPECT_EQ(buttons.GetMenuButtonAt(0)->GetKeyID(), 5);
    EXPECT_EQ(buttons.GetMenuButtonAt(1)->GetKeyID(), 12);
    EXPECT_EQ(buttons.GetMenuButtonAt(2), nullptr);
    EXPECT_EQ(buttons.GetUserButtonIndex(buttons.FindButtonByKeyID(12)), 0);
    EXPECT_EQ(buttons.GetUserButtonIndex(buttons.FindButtonByKeyID(5)), -1);
    EXPECT_TRUE(buttons.IsInteractive());
}

TEST(Chapter, AButtonReadForASectionHasTheDefaultLook)
{
    const auto project = ChapterOf(JobStream().Int(u"NumInteractivities", 1).Start().Int(u"KeyID", 12).End());
    const CDVDButton& button = *project->GetChapterAt(0)->FindButtonByKeyID(12);
    EXPECT_EQ(button.GetChapterTargetIndex(), kChapterTargetNext);
    EXPECT_EQ(button.GetX1(), 40.0f);
    EXPECT_EQ(button.GetY2(), 55.0f);
    EXPECT_EQ(button.GetRectThickness(), 3);
    EXPECT_EQ(button.GetType(), DvdButtonType::Rectangle);
    EXPECT_EQ(button.GetAdjacent(3), -1);
    EXPECT_EQ(button.GetText(), u"Text");
    EXPECT_EQ(button.GetTextSize(), 40);
    EXPECT_EQ(button.GetTextBold(), 1);
}

TEST(Chapter, InteractivityFollowsPlayAndWaitModes)
{
    const std::tuple<int, int, int, bool> cases[] = {
        {0, 1, 0, false},
        {0, 1, 5, true},
        {1, 1, 5, false},
        {0, 2, 0, true},
    };
    for (const auto& [playMode, waitMode, waitSecond, interactive] : cases) {
        const auto project =
            ChapterOf(JobStream().Int(u"PlayMode", playMode).Int(u"WaitMode", waitMode).Int(u"WaitSecond", waitSecond));
        EXPECT_EQ(project->GetChapterAt(0)->IsInteractive(), interactive) << playMode << waitMode << waitSecond;
    }
}

TEST(Chapter, MenuTexts)
{
    const auto timed = ChapterOf(JobStream().Int(u"WaitSecond", 8).Int(u"NumLoop", 3));
    EXPECT_EQ(timed->GetChapterAt(0)->GetWaitText(), u"8");
    EXPECT_EQ(timed->GetChapterAt(0)->GetNumLoopText(), u"3");
    EXPECT_EQ(timed->GetChapterAt(0)->GetJumpTimingText(), u"immediate");
    const auto waiting = ChapterOf(JobStream().Int(u"WaitMode", 0).Int(u"InteractivityReactionMode", 0));
    EXPECT_EQ(waiting->GetChapterAt(0)->GetWaitText(), u"-1");
    EXPECT_EQ(waiting->GetChapterAt(0)->GetJumpTimingText(), u"delayed");
}

TEST(Chapter, SoundComesFromAnExistingSoundtrackOrAnItem)
{
    const QString sound = MakeTestFile(u"tone.wav"_qs, "RIFF");
    EXPECT_TRUE(
        ChapterOf(JobStream().Int(u"HaveSoundtrack", 1).String(u"SoundtrackPath", sound))->GetChapterAt(0)->HasSound());
    EXPECT_FALSE(ChapterOf(JobStream().Int(u"HaveSoundtrack", 1).String(u"SoundtrackPath", sound + u"x"_qs))
                     ->GetChapterAt(0)
                     ->HasSound());
    EXPECT_TRUE(ChapterOf(JobStream().Int(u"NumItems", 1).Int(u"Type", 1).Start().End())->GetChapterAt(0)->HasSound());
}

} // namespace
} // namespace zanvo
