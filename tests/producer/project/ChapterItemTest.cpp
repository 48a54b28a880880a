#include "producer/project/ChapterItem.h"
#include "producer/JobStream.h"
#include "producer/SwfFixtures.h"
#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

// A project of the given format keys with one chapter holding one item section; the caller keeps the movie.
std::unique_ptr<CProducerProject> ItemOf(int type, const JobStream& itemKeys, const JobStream& projectKeys = {},
                                         const QByteArray& movie = {})
{
    auto project = std::make_unique<CProducerProject>();
    const QByteArray job = JobStream()
                               .Start()
                               .Raw(projectKeys.Bytes())
                               .Int(u"NumChapters", 1)
                               .Start()
                               .Int(u"NumItems", 1)
                               .Int(u"Type", type)
                               .Start()
                               .Raw(itemKeys.Bytes())
                               .End()
                               .End()
                               .End()
                               .Bytes();
    EXPECT_TRUE(project->LoadData(job, reinterpret_cast<const uint8_t*>(movie.constData()), int(movie.size())));
    return project;
}

CChapterItem& FirstItem(CProducerProject& project)
{
    return *project.GetChapterAt(0)->GetItemAt(0);
}

JobStream ImagePart(const JobStream& keys)
{
    return JobStream().Start().Raw(keys.Bytes()).End();
}

TEST(ChapterItem, AnImageOfOneFrameLastsOneOutputFrame)
{
    const auto project = ItemOf(0, ImagePart(JobStream().Int(u"SetTo1FrameLength", 1)));
    auto& item = dynamic_cast<CBitmapChapterItem&>(FirstItem(*project));
    EXPECT_DOUBLE_EQ(item.GetDurationMs(), 40.0);
    bool done = false;
    EXPECT_TRUE(item.SaveBitmapToFile({.frameIndex = 1}, done));
    EXPECT_TRUE(done);
}

TEST(ChapterItem, AnImageIsDoneAfterItsFrames)
{
    const auto project = ItemOf(0, ImagePart(JobStream().Double(u"TotalMSToCapture", 1000)));
    auto& item = dynamic_cast<CBitmapChapterItem&>(FirstItem(*project));
    for (const auto& [frame, last] : {std::pair{1, false}, {24, false}, {25, true}}) {
        bool done = !last;
        EXPECT_TRUE(item.SaveBitmapToFile({.frameIndex = frame}, done));
        EXPECT_EQ(done, last) << frame;
    }
}

TEST(ChapterItem, ABackgroundOfPlainColour)
{
    const auto project = ItemOf(2, ImagePart(JobStream().Int(u"BgrColor", 0x00FF00).Int(u"ResizeFillColor", 7)));
    const auto& item = dynamic_cast<const CBackgroundChapterItem&>(FirstItem(*project));
    EXPECT_EQ(item.GetImageWidth(), 300);
    EXPECT_EQ(item.GetImageHeight(), 300);
    EXPECT_EQ(item.GetFillColor(), 0x00FF00u);
    const auto picture =
        ItemOf(2, JobStream().Int(u"BackgroundType", 1).Raw(ImagePart(JobStream().Int(u"ResizeFillColor", 7)).Bytes()));
    EXPECT_EQ(dynamic_cast<const CBackgroundChapterItem&>(FirstItem(*picture)).GetFillColor(), 7u);
}

TEST(ChapterItem, ABackgroundOfAnUnreadableMp3LastsNothing)
{
    const QString sound = MakeTestFile(u"song.MP3"_qs, "ID3");
    const auto project =
        ItemOf(2, ImagePart(JobStream().String(u"SoundtrackPath", sound).Double(u"TotalMSToCapture", 5000)));
    EXPECT_EQ(FirstItem(*project).GetDurationMs(), 0.0);
    const auto timed = ItemOf(2, JobStream()
                                     .Int(u"DurationIsSoundLength", 0)
                                     .Raw(ImagePart(JobStream().Double(u"TotalMSToCapture", 5000)).Bytes()));
    EXPECT_EQ(FirstItem(*timed).GetDurationMs(), 5000.0);
}

TEST(ChapterItem, ASwfItemTakesTheHeaderOfTheMovieInMemory)
{
    const QByteArray movie = SwfMovie(550, 400, 12, 30, {}, true);
    const auto project = ItemOf(1, JobStream().String(u"SWFPath", u"pointer"_qs), {}, movie);
    const auto& item = dynamic_cast<const CSwfChapterItem&>(FirstItem(*project));
    EXPECT_EQ(item.GetTotalMsToCapture(), 2500.0);
    EXPECT_EQ(item.GetFrameRate(), 12.0f);
    EXPECT_EQ(item.GetMovieWidth(), 550);
    EXPECT_EQ(item.GetMovieHeight(), 400);
    EXPECT_EQ(item.GetSwfPath(), u"pointer");

    const auto timed =
        ItemOf(1, JobStream().String(u"SWFPath", u"Pointer"_qs).Double(u"TotalMSToCapture", 2000), {}, movie);
    EXPECT_EQ(FirstItem(*timed).GetDurationMs(), 2000.0);
}

TEST(ChapterItem, ASwfFileWithoutFramesLastsNothing)
{
    const QString path = MakeTestFile(u"empty.swf"_qs, SwfMovie(100, 100, 25, 0, {}));
    const auto project = ItemOf(1, JobStream().String(u"SWFPath", path));
    const auto& item = dynamic_cast<const CSwfChapterItem&>(FirstItem(*project));
    EXPECT_EQ(item.GetDurationMs(), 0.0);
    EXPECT_EQ(item.GetSourceFrameCount(), 1);

    const auto stopped =
        ItemOf(1, JobStream().String(u"SWFPath", MakeTestFile(u"still.swf"_qs, SwfMovie(10, 10, 0, 5, {}))));
    EXPECT_EQ(FirstItem(*stopped).GetDurationMs(), 0.0);

    const auto missing = ItemOf(1, JobStream().Double(u"TotalMSToCapture", 900).String(u"SWFPath", u"gone.swf"_qs));
    EXPECT_EQ(FirstItem(*missing).GetDurationMs(), 900.0);
    EXPECT_EQ(dynamic_cast<const CSwfChapterItem&>(FirstItem(*missing)).GetSwfPath(), u"gone.swf");
}

TEST(ChapterItem, ASwfItemHasSoundWhenItCapturesIt)
{
    EXPECT_TRUE(ItemOf(1, {})->GetChapterAt(0)->GetItemAt(0)->HasSound());
    EXPECT_FALSE(ItemOf(1, JobStream().Int(u"CaptureSound", 0))->GetChapterAt(0)->GetItemAt(0)->HasSound());
}

TEST(ChapterItem, CaptureSamplesKeepTheirOrder)
{
    CSwfChapterItem item(nullptr, {});
    item.AddCaptureSample(1, 2, 3, 4, 5, 6);
    const CaptureSample& sample = item.GetCaptureSamples().front();
    EXPECT_EQ(sample.time1, 5.0f);
    EXPECT_EQ(sample.time2, 3.0f);
    EXPECT_EQ(sample.time3, 4.0f);
    EXPECT_EQ(sample.frame1, 1);
    EXPECT_EQ(sample.frame2, 2);
    EXPECT_EQ(sample.time4, 6.0f);
}

} // namespace
} // namespace zanvo
