#include "producer/project/ProducerProject.h"
#include "producer/JobStream.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "support/TestSupport.h"

#include <QImage>

namespace zanvo {
namespace {

std::unique_ptr<CProducerProject> ProjectOf(const JobStream& keys)
{
    auto project = std::make_unique<CProducerProject>();
    EXPECT_TRUE(project->LoadData(JobStream().Start().Raw(keys.Bytes()).End().Bytes(), nullptr, 0));
    return project;
}

TEST(ProducerProject, FrameAndPictureSizesFollowTheFormat)
{
    struct Case {
        const char* name;
        JobStream keys;
        int frameWidth, frameHeight, encodeWidth, encodeHeight;
        float scaleX, scaleY;
        double fps;
    };
    const Case cases[] = {
        {"DVD PAL wide", JobStream().Int(u"OutputFormat", 4).Int(u"DVDPAL", 1).Int(u"DVDMode", 1), 1024, 576, 720, 576,
         0.703125f, 1.0f, 25.0},
        {"DVD NTSC 4:3", JobStream().Int(u"OutputFormat", 4), 720, 540, 720, 480, 1.0f, 0.8888889f, 29.9703},
        {"VCD NTSC", JobStream().Int(u"OutputFormat", 2).Int(u"MPEGSVCD", 0), 352, 240, 352, 240, 1.0f, 1.0f, 29.9703},
        {"SVCD PAL", JobStream().Int(u"OutputFormat", 2).Int(u"MPEGPAL", 1), 720, 576, 480, 576, 0.6666667f, 1.0f,
         25.0},
        {"AVI", JobStream().Int(u"OutputFormat", 1).Int(u"AVIWidth", 550).Float(u"AVIFPS", 12), 550, 400, 550, 400,
         1.0f, 1.0f, 12.0},
        {"GIF", JobStream().Int(u"OutputFormat", 5), 320, 200, 320, 200, 1.0f, 1.0f, 12.0},
        {"unknown", JobStream().Int(u"OutputFormat", 9), -1, -1, -1, -1, 1.0f, 1.0f, -1.0},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        const auto project = ProjectOf(expected.keys);
        EXPECT_EQ(project->GetFrameWidth(), expected.frameWidth);
        EXPECT_EQ(project->GetFrameHeight(), expected.frameHeight);
        EXPECT_EQ(project->GetEncodeWidth(), expected.encodeWidth);
        EXPECT_EQ(project->GetEncodeHeight(), expected.encodeHeight);
        EXPECT_FLOAT_EQ(project->GetEncodeScaleX(), expected.scaleX);
        EXPECT_FLOAT_EQ(project->GetEncodeScaleY(), expected.scaleY);
        EXPECT_DOUBLE_EQ(project->GetOutputFps(), expected.fps);
    }
}

TEST(ProducerProject, OnlyDiscsKeepSafetyMargins)
{
    const JobStream margins = JobStream().Int(u"SafetyMarginLeft", 20).Int(u"SafetyMarginRight", 12);
    const auto vcd = ProjectOf(JobStream().Int(u"OutputFormat", 2).Int(u"MPEGSVCD", 0).Raw(margins.Bytes()));
    EXPECT_EQ(vcd->GetSafeWidth(), 352 - 20 - 12);
    EXPECT_EQ(vcd->GetSafeHeight(), 240 - 35 - 35);
    const auto avi = ProjectOf(JobStream().Int(u"AVIWidth", 640).Raw(margins.Bytes()));
    EXPECT_EQ(avi->GetSafeWidth(), 640);
}

TEST(ProducerProject, SoundAndAlphaDependOnTheFormat)
{
    const auto gif = ProjectOf(JobStream().Int(u"OutputFormat", 5).Int(u"ProduceSound", 1));
    EXPECT_FALSE(gif->ShouldProduceSound(nullptr));
    EXPECT_TRUE(gif->ProducesAlpha());

    const auto avi = ProjectOf(JobStream().Int(u"ProduceAVIAlpha", 1));
    EXPECT_TRUE(avi->ShouldProduceSound(nullptr));
    EXPECT_TRUE(avi->ProducesAlpha());
    CChapter chapter(avi.get(), {});
    CSwfChapterItem silent(&chapter, {});
    const auto muted = ProjectOf(JobStream()
                                     .Int(u"NumChapters", 1)
                                     .Start()
                                     .Int(u"NumItems", 1)
                                     .Int(u"Type", 1)
                                     .Start()
                                     .Int(u"CaptureSound", 0)
                                     .End()
                                     .End());
    EXPECT_FALSE(muted->ShouldProduceSound(muted->GetChapterAt(0)->GetItemAt(0)));
    EXPECT_TRUE(avi->ShouldProduceSound(&silent));
}

TEST(ProducerProject, TheWatermarkIsPlacedByItsPicturesSize)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = TestPath(u"mark.png"_qs);
    ASSERT_TRUE(picture.save(path));
    const std::tuple<int, int, int> cases[] = {
        {0, 10, 10}, {1, 610, 10}, {3, 610, 480}, {4, 310, 245}, {5, 7, 9}, {9, 310, 480}, {11, 646, 466},
    };
    for (const auto& [position, x, y] : cases) {
        SCOPED_TRACE(position);
        const auto project = ProjectOf(JobStream()
                                           .Int(u"OutputFormat", 4)
                                           .String(u"WatermarkImagePath", path)
                                           .Int(u"WatermarkPosition", position)
                                           .Int(u"WatermarkCustomPosX", 7)
                                           .Int(u"WatermarkCustomPosY", 9));
        EXPECT_EQ(project->GetWatermarkX(), x);
        EXPECT_EQ(project->GetWatermarkY(), y);
    }
    const auto unreadable = ProjectOf(JobStream().Int(u"OutputFormat", 4).String(u"WatermarkImagePath", u"none"_qs));
    EXPECT_EQ(unreadable->GetWatermarkX(), 646);
}

// Chapters with the given numbers of image items.
std::unique_ptr<CProducerProject> ProjectWithItems(std::initializer_list<int> itemCounts)
{
    auto project = std::make_unique<CProducerProject>();
    for (const int count : itemCounts) {
        auto chapter = std::make_unique<CChapter>(project.get(), QString::number(project->GetNumChapters()));
        for (int item = 0; item < count; ++item)
            chapter->AppendItem(std::make_unique<CImageChapterItem>(chapter.get(), QString()));
        project->AppendChapter(std::move(chapter));
    }
    return project;
}

TEST(ProducerProject, ChapterTargetsResolveAroundTheChapter)
{
    const auto project = ProjectWithItems({1, 1, 1, 1});
    const CChapter* third = project->GetChapterAt(2);
    EXPECT_EQ(project->GetChapterTargetId(third, kChapterTargetNext), u"0004");
    EXPECT_EQ(project->GetChapterTargetId(third, kChapterTargetPrevious), u"0002");
    EXPECT_EQ(project->GetChapterTargetId(third, kChapterTargetEnd), u"end");
    EXPECT_EQ(project->GetChapterTargetId(third, 0), u"0001");
    EXPECT_EQ(project->GetChapterTargetId(third, 4), u"");
    EXPECT_EQ(project->GetChapterTargetId(project->GetChapterAt(3), kChapterTargetNext), u"");
    EXPECT_FALSE(project->IsChapterTargetValid(project->GetChapterAt(0), kChapterTargetPrevious));
    EXPECT_TRUE(project->IsChapterTargetValid(project->GetChapterAt(0), kChapterTargetEnd));
    CChapter stranger(project.get(), {});
    EXPECT_FALSE(project->IsChapterTargetValid(&stranger, kChapterTargetEnd));
    EXPECT_EQ(project->GetNextChapterId(third), u"0004");
}

TEST(ProducerProject, IterationSkipsChaptersWithoutItems)
{
    const auto project = ProjectWithItems({2, 0, 0, 1});
    EXPECT_EQ(project->GetFirstChapterWithItems(), project->GetChapterAt(0));
    EXPECT_EQ(project->GetNextChapterWithItems(), project->GetChapterAt(3));
    EXPECT_EQ(project->GetNextChapterWithItems(), nullptr);
    EXPECT_EQ(project->GetNextChapterWithItems(), nullptr);

    EXPECT_EQ(project->GetFirstChapter(), project->GetChapterAt(0));
    EXPECT_EQ(project->GetNextChapter(), project->GetChapterAt(1));
    EXPECT_EQ(ProjectWithItems({0, 0})->GetFirstChapterWithItems(), nullptr);
}

TEST(ProducerProject, ChaptersAreCountedAmongTheirKind)
{
    const auto project = ProjectOf(JobStream()
                                       .Int(u"NumChapters", 3)
                                       .Start()
                                       .Int(u"WaitSecond", 5)
                                       .End()
                                       .Start()
                                       .Int(u"PlayMode", 1)
                                       .End()
                                       .Start()
                                       .Int(u"WaitSecond", 2)
                                       .End());
    EXPECT_EQ(project->GetInteractiveChapterIndex(project->GetChapterAt(2)), 1);
    EXPECT_EQ(project->GetPlainChapterIndex(project->GetChapterAt(1)), 0);
    EXPECT_EQ(project->GetPlainChapterIndex(project->GetChapterAt(0)), -1);
}

TEST(ProducerProject, OutputFoldersMarkTheProjectWhenTheyChange)
{
    CProducerProject project;
    project.SetAVIOutputPath(project.GetAVIOutputPath());
    EXPECT_FALSE(project.IsModified());
    project.SetAVIOutputPath(u"/elsewhere"_qs);
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(project.GetAVIOutputPath(), u"/elsewhere");
}

TEST(ProducerProject, TheBinaryFileKeepsTheBurnsAndTheTimings)
{
    const auto project = ProjectWithItems({1, 0});
    project->SetLastCDBurnDone(1);
    project->SetLastCDBurnDrive(u"0,1,0"_qs);
    project->SetLastCDBurnRate(4.5f);
    project->GetChapterAt(0)->SetSpeedRatio(12.5f);
    const QString path = TestPath(u"timings.bin"_qs);
    ASSERT_TRUE(project->SaveBinary(path));

    CArchive ar(FileBytes(path));
    EXPECT_EQ(ar.ReadInt(), 1);
    EXPECT_EQ(ar.ReadInt(), 1);
    EXPECT_EQ(ar.ReadString(), u"0,1,0");
    EXPECT_EQ(ar.ReadFloat(), 4.5f);
    EXPECT_EQ(ar.ReadInt(), 0);
    EXPECT_EQ(ar.ReadString(), u"");
    EXPECT_EQ(ar.ReadFloat(), 0.0f);
    EXPECT_EQ(ar.ReadInt(), 2);
    // A chapter: version, five timings, its item count and each item's version and four timings.
    EXPECT_EQ(ar.ReadInt(), 1);
    for (const float timing : {0.0f, 0.0f, 12.5f, 0.0f, 0.0f})
        EXPECT_EQ(ar.ReadFloat(), timing);
    EXPECT_EQ(ar.ReadInt(), 1);
    EXPECT_EQ(ar.ReadInt(), 1);
    ar.Skip(4 * 4);
    EXPECT_EQ(ar.ReadInt(), 1);
    ar.Skip(5 * 4);
    EXPECT_EQ(ar.ReadInt(), 0);
    EXPECT_TRUE(ar.AtEnd());

    EXPECT_FALSE(project->SaveBinary(TestPath(u"no/such/folder/timings.bin"_qs)));
}

} // namespace
} // namespace zanvo
