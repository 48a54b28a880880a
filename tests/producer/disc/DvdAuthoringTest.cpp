#include "producer/disc/DvdAuthoring.h"
#include "producer/OutputFixtures.h"
#include "producer/disc/DvdDisc.h"
#include "producer/output/MpegOutput.h"

#include <QRegularExpression>

namespace zanvo {
namespace {

JobStream MovieItem()
{
    JobStream item;
    item.Int(u"Type", 1).Start().String(u"SWFPath", TestPath(u"none.swf"_qs)).Double(u"TotalMSToCapture", 1000).End();
    return item;
}

// A menu whose two buttons lead to two plain chapters, which lead on to the end.
std::unique_ptr<CProducerProject> MenuJob(int output = 3)
{
    QDir().mkpath(TestPath(u"work"_qs));
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    picture.save(TestPath(u"menu.png"_qs));
    JobStream job;
    job.Start()
        .String(u"TemporaryPath", TestPath(u"work"_qs))
        .Int(u"OutputFormat", 4)
        .Int(u"DVDPAL", 0)
        .Int(u"DVDMode", 0)
        .Int(u"DVDOutputFormat", output)
        .String(u"DVDLocalOutputPath", TestPath(u"dvd"_qs))
        .Int(u"CaptureImageType", 1)
        .Int(u"ProduceSound", 0)
        .Int(u"NumChapters", 3);
    job.Start().Int(u"NumItems", 1).Int(u"Type", 0).Start().Start().String(u"BitmapPath", TestPath(u"menu.png"_qs));
    job.End().End().Int(u"NumInteractivities", 2);
    job.Start().Int(u"KeyID", 10).Int(u"ChapterTargetIndex", 1).Float(u"DVDButtonX1", 10).Float(u"DVDButtonY1", 40);
    job.Float(u"DVDButtonX2", 40).Float(u"DVDButtonY2", 60).End();
    job.Start().Int(u"KeyID", 11).Int(u"ChapterTargetIndex", 2).Float(u"DVDButtonX1", 60).Float(u"DVDButtonY1", 40);
    job.Float(u"DVDButtonX2", 90).Float(u"DVDButtonY2", 60).End().End();
    for (int plain = 0; plain < 2; ++plain)
        job.Start().Int(u"PlayMode", 1).Int(u"NumItems", 1).Raw(MovieItem().Bytes()).End();
    job.End();
    auto project = std::make_unique<CProducerProject>();
    EXPECT_TRUE(project->LoadData(job.Bytes(), nullptr, 0));
    return project;
}

void EncodeChapters(TestOutputHost& host)
{
    CProducerProject& project = host.Project();
    for (int index = 0; index < 3; ++index) {
        CChapter& chapter = *project.GetChapterAt(index);
        if (auto* still = dynamic_cast<CBitmapChapterItem*>(chapter.GetItemAt(0)))
            still->SetFrameCount(15);
        else
            SetCapturedFrames(chapter, 15);
        CFrameStore store(project);
        StoreFrame(store, 0, qRgb(40 * index, 120, 200), 64, 48);
        CMpegOutput output(host, store);
        ASSERT_EQ(output.Start(chapter), OutputStep::Again)
            << (host.errors.empty() ? QString() : host.errors[0]).toStdString();
        ASSERT_EQ(output.Finish(), OutputStep::ChapterDone);
    }
}

TEST(DvdAuthoring, MenuAndTwoChaptersMakeADiscThatLsdvdReadsWithTheDummyTitleFirst)
{
    TestOutputHost host(MenuJob());
    CProducerProject& project = host.Project();
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    DvdPlan plan;
    QString error;
    ASSERT_TRUE(BuildDvdPlan(project, plan, error)) << error.toStdString();
    ASSERT_EQ(plan.titles.size(), 3u);
    ASSERT_EQ(plan.menus.size(), 2u);
    // The first chapter is the menu: the dummy title calls the dispatcher, which falls through to menu 2.
    EXPECT_EQ(plan.titles[0].post, std::vector<DvdCommand>{SetDvdCallSS(kDvdTitleSetRootMenu, 0, 1)});
    EXPECT_EQ(plan.menus[0].pre.back(), SetDvdLinkPgcn(2));
    ASSERT_EQ(plan.menus[1].buttons.size(), 2u);
    EXPECT_EQ(plan.menus[1].buttons[0].commands, std::vector<DvdCommand>{SetDvdJumpVtsTT(2)});
    EXPECT_EQ(plan.menus[1].buttons[1].commands, std::vector<DvdCommand>{SetDvdJumpVtsTT(3)});
    EXPECT_EQ(plan.menus[1].buttons[0].neighbours[3], 2);
    ASSERT_TRUE(AuthorDvd(plan, error)) << error.toStdString();

    // The reader finds the dummy title and the two chapters' titles, in 720 x 480 NTSC.
    const QString listing = ToolOutput(u"lsdvd"_qs, {u"-v"_qs, TestPath(u"dvd"_qs)});
    EXPECT_EQ(listing.count(QRegularExpression(u"^Title: 0[1-3],"_qs, QRegularExpression::MultilineOption)), 3)
        << listing.toStdString();
    EXPECT_FALSE(listing.contains(u"Title: 04"));
    EXPECT_TRUE(listing.contains(u"NTSC"));
}

TEST(DvdAuthoring, ImageOutputLeavesADiscImageThatTheReaderOpens)
{
    TestOutputHost host(MenuJob(1));
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    ASSERT_EQ(MakeDvd(host), DiscStep::Finished) << (host.errors.empty() ? QString() : host.errors[0]).toStdString();
    const QString image = TestPath(u"dvd/Untitled.img"_qs);
    EXPECT_TRUE(ToolOutput(u"lsdvd"_qs, {image}).contains(u"Title: 03"));
    EXPECT_FALSE(QFile::exists(image + u".part"_qs));
}

} // namespace
} // namespace zanvo
