#include "producer/JobStream.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/DVDButton.h"
#include "producer/project/ProducerProject.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

bool Load(CProducerProject& project, const QByteArray& job)
{
    return project.LoadData(job, nullptr, 0);
}

QByteArray Written(CProducerProject& project)
{
    CArchive ar;
    project.SerializeKeyed(ar);
    return ar.Data();
}

TEST(JobFile, AnEmptySectionKeepsEveryDefault)
{
    CProducerProject project;
    const QByteArray defaults = Written(project);
    ASSERT_TRUE(Load(project, JobStream().Start().End().Bytes()));
    EXPECT_EQ(project.GetOutputFormat(), OutputFormat::Avi);
    EXPECT_EQ(project.GetPublishPrefix(), u"Untitled");
    EXPECT_EQ(project.GetNumChapters(), 0);
    EXPECT_EQ(Written(project), defaults);
}

TEST(JobFile, KeysMatchInAnyCaseAndEitherStringForm)
{
    CProducerProject project;
    const QByteArray job = JobStream()
                               .Key(u"startsection")
                               .Int(u"VERSION", -7)
                               .Int(u"outputformat", 5)
                               .NarrowKey("GIFNumLoops")
                               .Raw(QByteArray::fromHex("03000000"))
                               .Raw(QByteArray(1, '\0')) // a lone zero byte is an empty key
                               .String(u"publishprefix", u"Demo"_qs)
                               .Key(u"ENDSECTION")
                               .Bytes();
    ASSERT_TRUE(Load(project, job));
    EXPECT_EQ(project.GetOutputFormat(), OutputFormat::Gif);
    EXPECT_EQ(project.GetGIFNumLoops(), 3);
    EXPECT_EQ(project.GetPublishPrefix(), u"Demo");
}

TEST(JobFile, AWrittenProjectReadsBackTheSame)
{
    CProducerProject source;
    JobStream job;
    job.Start()
        .Int(u"OutputFormat", 4)
        .Float(u"MPEGFPS", 23.5f)
        .Double(u"BitmapDefaultDuration", 2.25)
        .Dword(u"AVIOutputCodec", 0x64697678)
        .String(u"TemporaryPath", u"/tmp/run"_qs)
        .Dword(u"SoundDriverGUIDData1", 0xA1B2C3D4)
        .Dword(u"SoundDriverGUIDData2", 0x1234ABCD)
        .Dword(u"SoundDriverGUIDData47", 0x1FF)
        .Int(u"NumChapters", 1)
        .Start()
        .String(u"Name", u"Intro"_qs)
        .Int(u"PlayMode", 1)
        .Int(u"NumItems", 2)
        .Int(u"Type", 0)
        .Start()
        .Start()
        .Int(u"SetTo1FrameLength", 1)
        .String(u"BitmapPath", u"missing.png"_qs)
        .Int(u"BgrColor", 0x123456)
        .End()
        .End()
        .Int(u"Type", 2)
        .Key(u"StartSection")
        .Int(u"Version", 1)
        .Int(u"BackgroundType", 1)
        .Start()
        .Int(u"Resize", 0)
        .Double(u"TotalMSToCapture", 1500)
        .End()
        .End()
        .Int(u"NumInteractivities", 1)
        .Start()
        .Int(u"KeyID", 12)
        .Float(u"DVDButtonX2", 77.5f)
        .End()
        .End()
        .End();
    ASSERT_TRUE(Load(source, job.Bytes()));
    const QByteArray written = Written(source);

    CProducerProject copy;
    ASSERT_TRUE(Load(copy, written));
    EXPECT_EQ(Written(copy), written);
    EXPECT_EQ(copy.GetSoundDeviceGuid().data1, 0xA1B2C3D4u);
    EXPECT_EQ(copy.GetSoundDeviceGuid().data2, 0xABCDu);
    EXPECT_EQ(copy.GetSoundDeviceGuid().data4[7], 0xFFu);
    ASSERT_EQ(copy.GetNumChapters(), 1);
    const CChapter& chapter = *copy.GetChapterAt(0);
    EXPECT_EQ(chapter.GetName(), u"Intro");
    ASSERT_EQ(chapter.GetItemCount(), 2);
    const auto& image = dynamic_cast<const CImageChapterItem&>(*chapter.GetItemAt(0));
    EXPECT_EQ(image.GetSetTo1FrameLength(), 1);
    EXPECT_EQ(image.GetBgrColor(), 0x123456u);
    const auto& background = dynamic_cast<const CBackgroundChapterItem&>(*chapter.GetItemAt(1));
    EXPECT_EQ(background.GetBackgroundType(), 1);
    EXPECT_EQ(background.GetResize(), 0);
    EXPECT_EQ(background.GetTotalMsToCapture(), 1500);
    ASSERT_EQ(chapter.GetButtonCount(), 1);
    const CDVDButton* button = chapter.FindButtonByKeyID(12);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetX2(), 77.5f);
    EXPECT_EQ(button->GetTextFont(), u"Arial");
}

TEST(JobFile, TheColourTableReadsItsFortyEightComponentsWhateverTheirKeys)
{
    JobStream job;
    job.Start().Int(u"DVDColorTable", 3);
    for (int component = 0; component < 48; ++component)
        job.Int(component == 5 ? u"Colour" : u"Color", 0x100 + component);
    job.Int(u"DVDMode", 1).End();
    CProducerProject project;
    ASSERT_TRUE(Load(project, job.Bytes()));
    int red = 0;
    int green = 0;
    int blue = 0;
    project.GetDVDColor(1, red, green, blue);
    EXPECT_EQ(red, 3);
    EXPECT_EQ(green, 4);
    EXPECT_EQ(blue, 5);
    project.GetDVDColor(15, red, green, blue);
    EXPECT_EQ(blue, 47);
    EXPECT_EQ(project.GetDVDMode(), 1);
}

TEST(JobFile, TheWatermarkHasAlphaWhenItIsAGifOrPng)
{
    const std::pair<QString, int> cases[] = {
        {u"/pictures/mark.PNG"_qs, 1}, {u"/pictures/mark.gif"_qs, 1}, {u".png"_qs, 0},
        {u"/pictures/mark"_qs, 0},     {u"/pictures/mark.jpg"_qs, 0},
    };
    for (const auto& [path, alpha] : cases) {
        CProducerProject project;
        ASSERT_TRUE(Load(project, JobStream().Start().String(u"WatermarkImagePath", path).End().Bytes()));
        EXPECT_EQ(project.GetWatermarkHasAlpha(), alpha) << path.toStdString();
    }
}

TEST(JobFile, DataThatEndsInsideASectionFailsAndKeepsWhatWasRead)
{
    CProducerProject project;
    EXPECT_FALSE(Load(project, QByteArray()));

    const QByteArray job = JobStream()
                               .Start()
                               .Int(u"OutputFormat", 0)
                               .Int(u"NumChapters", 2)
                               .Start()
                               .String(u"Name", u"First"_qs)
                               .End()
                               .Start()
                               .String(u"Name", u"Second"_qs)
                               .Bytes();
    EXPECT_FALSE(Load(project, job));
    EXPECT_EQ(project.GetOutputFormat(), OutputFormat::ImageSequence);
    ASSERT_EQ(project.GetNumChapters(), 2);
    EXPECT_EQ(project.GetChapterAt(1)->GetName(), u"Second");
}

TEST(JobFile, CountsThatTheDataCannotHoldFailAtOnce)
{
    for (const QStringView key : {u"NumChapters", u"NumItems", u"NumInteractivities"}) {
        JobStream job;
        job.Start();
        if (key != u"NumChapters")
            job.Int(u"NumChapters", 1).Start();
        job.Int(key, 0x7FFFFFFF).End().End();
        CProducerProject project;
        EXPECT_FALSE(Load(project, job.Bytes())) << key.toString().toStdString();
    }
}

TEST(JobFile, AnItemOfUnknownTypeFailsTheLoad)
{
    const QByteArray job = JobStream()
                               .Start()
                               .Int(u"NumChapters", 1)
                               .Start()
                               .Int(u"NumItems", 1)
                               .Int(u"Type", 7)
                               .Start()
                               .End()
                               .End()
                               .End()
                               .Bytes();
    CProducerProject project;
    EXPECT_FALSE(Load(project, job));
    EXPECT_EQ(project.GetChapterAt(0)->GetItemCount(), 0);
}

TEST(JobFile, NoChaptersAndRepeatedChapterCountsAppend)
{
    CProducerProject project;
    ASSERT_TRUE(Load(project, JobStream().Start().Int(u"NumChapters", 0).End().Bytes()));
    EXPECT_EQ(project.GetNumChapters(), 0);

    const QByteArray twice =
        JobStream().Start().Int(u"NumChapters", 1).Start().End().Int(u"NumChapters", 1).Start().End().End().Bytes();
    ASSERT_TRUE(Load(project, twice));
    EXPECT_EQ(project.GetNumChapters(), 2);
}

TEST(JobFile, AMissingFileLeavesTheDefaults)
{
    CProducerProject project;
    EXPECT_FALSE(project.Load(TestPath(u"absent.xml"_qs), nullptr, 0));
    EXPECT_EQ(project.GetOutputFormat(), OutputFormat::Avi);
    EXPECT_EQ(project.GetPublishPrefix(), u"Untitled");
    EXPECT_EQ(project.GetNumChapters(), 0);
}

} // namespace
} // namespace zanvo
