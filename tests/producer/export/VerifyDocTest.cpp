/*
 * Builds small projects from job streams and checks the text and return code that RSM_VerifyDoc
 * gives for them. ProjectOf lays down settings that pass and then adds the test's own keys; Verify
 * makes the call and returns the message text. Verification is not read-only, since missing output
 * folders are replaced in the project itself.
 */
#include "producer/JobStream.h"
#include "producer/export/ReelsmithExports.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"
#include "support/TestSupport.h"

#include <QImage>

namespace zanvo {
namespace {

// A project whose output folders all exist, with the given keys added.
std::unique_ptr<CProducerProject> ProjectOf(const JobStream& keys)
{
    // This folder exists, so the five output folder checks pass unless a test overrides the paths.
    const QString folder = TestPath();
    JobStream job;
    job.Start();
    for (const QStringView key :
         {u"ImageOutputFolder", u"AVIOutputPath", u"MPEGOutputPath", u"VCDLocalOutputPath", u"DVDLocalOutputPath"})
        job.String(key, folder);
    // The test's keys come after the defaults, so a repeated key takes its later value. The test
    // of missing output folders depends on this order.
    job.Raw(keys.Bytes()).End();
    auto project = std::make_unique<CProducerProject>();
    EXPECT_TRUE(project->LoadData(job.Bytes(), nullptr, 0));
    return project;
}

// A passing project must still set the text, to an empty string: if the pointer stays null, the
// result is (none) and a comparison with an empty text fails.
QString Verify(CProducerProject& project, uint8_t expected)
{
    const QString* text = nullptr;
    EXPECT_EQ(RSM_VerifyDoc(&text, &project), expected);
    return text ? *text : u"(none)"_qs;
}

TEST(VerifyDoc, AProjectWithEverythingInPlacePasses)
{
    // A real picture has to be written, because a watermark file that exists but cannot be decoded
    // is reported too.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString mark = TestPath(u"mark.png"_qs);
    ASSERT_TRUE(picture.save(mark));
    const auto project = ProjectOf(JobStream().Int(u"HaveWatermark", 1).String(u"WatermarkImagePath", mark));
    EXPECT_EQ(Verify(*project, 1), u"");
}

TEST(VerifyDoc, MissingOutputFoldersAreReportedAndReplaced)
{
    const QString gone = TestPath(u"gone"_qs);
    JobStream keys;
    for (const QStringView key :
         {u"ImageOutputFolder", u"AVIOutputPath", u"MPEGOutputPath", u"VCDLocalOutputPath", u"DVDLocalOutputPath"})
        keys.String(key, gone);
    const auto project = ProjectOf(keys);
    EXPECT_EQ(Verify(*project, 0), u"The image output folder '%1' does not exist\n"
                                   u"The AVI output folder '%1' does not exist\n"
                                   u"The MPEG output folder '%1' does not exist\n"
                                   u"The local VCD output folder '%1' does not exist\n"
                                   u"The local DVD output folder '%1' does not exist.\n"_qs.arg(gone));
    // The replacement happens within the failing call, so the caller's project has changed
    // although the answer was 0.
    const QString documents = GetDocumentsFolder();
    EXPECT_EQ(project->GetImageOutputFolder(), documents);
    EXPECT_EQ(project->GetAVIOutputPath(), documents);
    EXPECT_EQ(project->GetMPEGOutputPath(), documents);
    EXPECT_EQ(project->GetVCDLocalOutputPath(), documents);
    EXPECT_EQ(project->GetDVDLocalOutputPath(), documents);
    EXPECT_TRUE(project->IsModified());
}

TEST(VerifyDoc, MissingAndUnreadableFilesAreEachReported)
{
    const QString notAPicture = MakeTestFile(u"broken.png"_qs, "not a picture");
    const QString absent = TestPath(u"absent.wav"_qs);
    // Type comes before each item's block and settles what kind of item is read from it, so the
    // two must stay together. The Start and End pairs must balance, or later keys land in the
    // wrong block.
    const auto project = ProjectOf(JobStream()
                                       .Int(u"HaveWatermark", 1)
                                       .String(u"WatermarkImagePath", notAPicture)
                                       .Int(u"HaveSoundtrack", 1)
                                       .String(u"SoundtrackPath", absent)
                                       .Int(u"NumChapters", 1)
                                       .Start()
                                       .Int(u"HaveSoundtrack", 1)
                                       .String(u"SoundtrackPath", absent)
                                       .Int(u"NumItems", 3)
                                       .Int(u"Type", 0)
                                       .Start()
                                       .Start()
                                       .String(u"BitmapPath", TestPath(u"absent.png"_qs))
                                       .Int(u"HasSoundtrack", 1)
                                       .String(u"SoundtrackPath", absent)
                                       .End()
                                       .End()
                                       .Int(u"Type", 1)
                                       .Start()
                                       .String(u"SWFPath", TestPath(u"absent.swf"_qs))
                                       .End()
                                       .Int(u"Type", 1)
                                       .Start()
                                       .String(u"SWFPath", u"Pointer"_qs)
                                       .End()
                                       .End());
    // Three soundtrack paths are absent: the movie's, the chapter's and the picture item's. The
    // last is reported in the chapter's words, which is why that line appears twice. The second
    // SWF item names Pointer and draws no message. The multi-argument arg fills %1 to %4 in one
    // pass, so a percent sign inside a path is not replaced again.
    EXPECT_EQ(Verify(*project, 0), u"The watermark file '%1' cannot be opened\n"
                                   u"The movie soundtrack file '%2' does not exist\n"
                                   u"The chapter soundtrack file '%2' does not exist\n"
                                   u"The chapter soundtrack file '%2' does not exist\n"
                                   u"The chapter item's image file '%3' does not exist\n"
                                   u"The chapter item's SWF file '%4' does not exist\n"_qs.arg(
                                       notAPicture, absent, TestPath(u"absent.png"_qs), TestPath(u"absent.swf"_qs)));
}

TEST(VerifyDoc, VcdChaptersMustLastFourSeconds)
{
    // At 3999 ms the chapter is one millisecond under the limit of 4000. DurationIsSoundLength 0
    // makes its length come from TotalMSToCapture.
    const JobStream chapter = JobStream()
                                  .Int(u"NumChapters", 1)
                                  .Start()
                                  .String(u"Name", u"Short"_qs)
                                  .Int(u"NumItems", 1)
                                  .Int(u"Type", 2)
                                  .Start()
                                  .Int(u"DurationIsSoundLength", 0)
                                  .Start()
                                  .Double(u"TotalMSToCapture", 3999)
                                  .End()
                                  .End()
                                  .End();
    const auto vcd = ProjectOf(JobStream().Int(u"OutputFormat", 2).Raw(chapter.Bytes()));
    EXPECT_EQ(Verify(*vcd, 0), u"The chapter 'Short' is shorter than 4 seconds.\n The VCD format needs every chapter "
                               u"to last at least 4 seconds.\n");
    // The same chapter passes without OutputFormat 2, so the limit belongs to VCD output.
    const auto avi = ProjectOf(chapter);
    EXPECT_EQ(Verify(*avi, 1), u"");
}

TEST(VerifyDoc, EachCallReportsOnlyItsOwnChecks)
{
    // The failing project goes first, so that text left over from it would show up in the second
    // result.
    const auto failing = ProjectOf(JobStream().Int(u"HaveSoundtrack", 1).String(u"SoundtrackPath", u"x.wav"_qs));
    const auto passing = ProjectOf({});
    Verify(*failing, 0);
    EXPECT_EQ(Verify(*passing, 1), u"");
}

} // namespace
} // namespace zanvo
