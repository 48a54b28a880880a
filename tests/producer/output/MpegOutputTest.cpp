/*
 * Encodes short chapters to MPEG for video CD, super video CD, plain files and DVD, then examines
 * the files with ffprobe and by their bytes. StoreChapter supplies the captured pictures,
 * StartMakingMpeg encodes, and FinishMakingMpeg puts the result under its final name; RunMpeg
 * joins the two steps. The DVD and cancel tests call StartMakingMpeg alone, because they look at
 * the encoded file before or without the finishing step.
 */
#include "producer/output/MpegOutput.h"
#include "producer/OutputFixtures.h"

#include "producer/support/FileHelpers.h"

#include <QFile>

namespace zanvo {
namespace {

// Answers the bare values, separated by commas and without section names. ffprobe prints them in
// its own order, whatever the order in `entries`, so an expected string has to follow ffprobe's.
// Counting frames decodes the stream, which makes nb_read_frames the number of pictures that can
// really be read.
QString Probe(const QString& path, const QString& stream, const QString& entries)
{
    return ToolOutput(u"ffprobe"_qs, {u"-v"_qs, u"error"_qs, u"-count_frames"_qs, u"-select_streams"_qs, stream,
                                      u"-show_entries"_qs, entries, u"-of"_qs, u"csv=p=0"_qs, path});
}

// Whether the program stream is made of whole packs of that size, each starting with its pack header.
bool IsMadeOfPacks(const QString& path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // The size has to be a whole multiple, so a short last pack fails. An empty file would pass
    // the loop without a single check and is refused here.
    if (bytes.isEmpty() || bytes.size() % size != 0)
        return false;
    for (qsizetype at = 0; at < bytes.size(); at += size) {
        // 000001BA is the start code of an MPEG pack header.
        if (bytes.mid(at, 4) != QByteArray::fromHex("000001BA"))
            return false;
    }
    return true;
}

// A chapter of `frames` captured frames of 40 x 30 pixels, ten seconds long at 25 frames a second.
void StoreChapter(TestOutputHost& host, CFrameStore& store, int frames)
{
    SetCapturedFrames(*host.Project().GetChapterAt(0), frames);
    // Only each tenth frame gets a picture: 250 frames have 25, and 25 frames have those of 0, 10
    // and 20. The encoder has to fill the gaps to reach the full frame count.
    for (int frame = 0; frame < frames; frame += 10)
        StoreFrame(store, frame, qRgb(frame % 256, 80, 160), 40, 30, frame);
}

// A PAL video CD, or a super video CD, written into the test's "vcd" folder.
JobStream PalVcdJob(bool svcd, bool sound)
{
    return JobStream()
        .Int(u"OutputFormat", 2)
        .Int(u"MPEGSVCD", svcd ? 1 : 0)
        .Int(u"MPEGPAL", 1)
        .Int(u"VCDOutputFormat", 1)
        .String(u"VCDLocalOutputPath", TestPath(u"vcd"_qs))
        .Int(u"CaptureImageType", 1)
        .Int(u"ProduceSound", sound ? 1 : 0);
}

// Again from StartMakingMpeg means that the encoded file is ready to be finished. Any other step,
// such as Stopped, is passed on, and FinishMakingMpeg is not called.
OutputStep RunMpeg(TestOutputHost& host, CMpegOutput& output)
{
    const OutputStep step = output.StartMakingMpeg(*host.Project().GetChapterAt(0));
    return step == OutputStep::Again ? output.FinishMakingMpeg() : step;
}

TEST(MpegOutput, PalVcdChapterDecodesAtTheVcdSizeAndRateAndLandsUnderTheNameTheDescriptionUses)
{
    // 10000 ms at 25 frames a second match the 250 frames stored below.
    TestOutputHost host(OutputProject(PalVcdJob(false, true), {1}, 10000));
    CFrameStore store(host.Project());
    StoreChapter(host, store, 250);
    CMpegOutput output(host, store);
    ASSERT_EQ(RunMpeg(host, output), OutputStep::ChapterDone)
        << (host.errors.empty() ? QString() : host.errors[0]).toStdString();
    const QString path = TestPath(u"vcd/mov_0001.mpg"_qs);
    // The name is asked of the same function that the disc description uses, so the file and the
    // description cannot drift apart unnoticed.
    ASSERT_EQ(GetVcdMpegFileName(host.Project(), 0), u"mov_0001.mpg"_qs);
    // The 40 x 30 pictures must come out at the PAL video CD size, and all 250 frames must decode
    // although only 25 were stored.
    EXPECT_EQ(Probe(path, u"v:0"_qs, u"stream=codec_name,width,height,r_frame_rate,nb_read_frames"_qs),
              u"mpeg1video,352,288,25/1,250"_qs);
    EXPECT_EQ(Probe(path, u"a:0"_qs, u"stream=codec_name,sample_rate,channels"_qs), u"mp2,44100,2"_qs);
    // A CD sector of video holds one pack whole, so that the imager need not pad the stream.
    EXPECT_TRUE(IsMadeOfPacks(path, 2324));
    // The captured frames are cleared once the file is in place.
    EXPECT_FALSE(QFile::exists(store.FramePath(0)));
    EXPECT_GT(output.GetOutputSize(), 0);
}

TEST(MpegOutput, SvcdPicturesLeaveRoomForTheScanOffsets)
{
    TestOutputHost host(OutputProject(PalVcdJob(true, false), {1}, 1000));
    CFrameStore store(host.Project());
    StoreChapter(host, store, 25);
    CMpegOutput output(host, store);
    ASSERT_EQ(RunMpeg(host, output), OutputStep::ChapterDone);
    const QString path = TestPath(u"vcd/mov_0001.mpg"_qs);
    // A super video CD holds MPEG-2 at 480 x 576, where the plain video CD above has MPEG-1 at 352
    // x 288.
    EXPECT_TRUE(Probe(path, u"v:0"_qs, u"stream=codec_name,width,height"_qs).startsWith(u"mpeg2video,480,576"_qs));
    EXPECT_TRUE(IsMadeOfPacks(path, 2324));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The user data of the scan information, which the imager looks for.
    EXPECT_TRUE(file.readAll().contains(QByteArray::fromHex("000001B2100E")));
}

TEST(MpegOutput, MpegFileIsCopiedAsPrefixAndNumberAndDvdKeepsItsElementaryStreams)
{
    {
        // A plain MPEG file is scaled to the size the job gives and named by prefix and chapter
        // number.
        TestOutputHost host(OutputProject(JobStream()
                                              .Int(u"OutputFormat", 3)
                                              .Int(u"MPEGVersion", 2)
                                              .Int(u"MPEGWidth", 320)
                                              .Int(u"MPEGHeight", 240)
                                              .Float(u"MPEGFPS", 25)
                                              .String(u"PublishPrefix", u"Demo"_qs)
                                              .String(u"MPEGOutputPath", TestPath(u"mpeg"_qs))
                                              .Int(u"CaptureImageType", 1)
                                              .Int(u"ProduceSound", 0),
                                          {1}, 1000));
        CFrameStore store(host.Project());
        StoreChapter(host, store, 25);
        CMpegOutput output(host, store);
        ASSERT_EQ(RunMpeg(host, output), OutputStep::ChapterDone);
        EXPECT_TRUE(Probe(TestPath(u"mpeg/Demo-0001.mpg"_qs), u"v:0"_qs, u"stream=codec_name,width,height"_qs)
                        .startsWith(u"mpeg2video,320,240"_qs));
        // The elementary video stream is only an intermediate here and must be gone once the
        // chapter is done.
        EXPECT_FALSE(QFile::exists(RemoveExtension(GetEncodedMpegPath(host.Project(), 0)) + u".m2v"_qs));
    }
    TestOutputHost host(OutputProject(JobStream()
                                          .Int(u"OutputFormat", 4)
                                          .Int(u"DVDPAL", 0)
                                          .Int(u"DVDOutputFormat", 0)
                                          .Int(u"CaptureImageType", 1)
                                          .Int(u"ProduceSound", 0),
                                      {1}, 1000));
    CFrameStore store(host.Project());
    StoreChapter(host, store, 30);
    CMpegOutput output(host, store);
    // FinishMakingMpeg is left out on purpose: the checks below look at what encoding alone leaves
    // at the encoded path.
    ASSERT_EQ(output.StartMakingMpeg(*host.Project().GetChapterAt(0)), OutputStep::Again);
    // A DVD sector holds 2048 bytes, so its packs are smaller than the 2324 of a video CD.
    EXPECT_TRUE(IsMadeOfPacks(GetEncodedMpegPath(host.Project(), 0), 2048));
    const QString base = RemoveExtension(GetEncodedMpegPath(host.Project(), 0));
    // NTSC runs at 30000/1001 frames a second, about 29.97, so the one-second chapter is stored
    // with 30 frames.
    EXPECT_TRUE(Probe(base + u".m2v"_qs, u"v:0"_qs, u"stream=codec_name,width,height,r_frame_rate"_qs)
                    .startsWith(u"mpeg2video,720,480,30000/1001"_qs));
    // The audio stream is expected even though the job has ProduceSound at 0, and at the 48000 Hz
    // of a DVD instead of the 44100 of a video CD.
    EXPECT_EQ(Probe(base + u".mp2"_qs, u"a:0"_qs, u"stream=codec_name,sample_rate"_qs), u"mp2,48000"_qs);
}

TEST(MpegOutput, CancelDuringEncodingStopsWithoutAFile)
{
    TestOutputHost host(OutputProject(JobStream()
                                          .Int(u"OutputFormat", 3)
                                          .Int(u"MPEGVersion", 1)
                                          .Int(u"MPEGWidth", 64)
                                          .Int(u"MPEGHeight", 48)
                                          .Float(u"MPEGFPS", 25)
                                          .String(u"MPEGOutputPath", TestPath(u"mpeg"_qs))
                                          .Int(u"CaptureImageType", 1),
                                      {1}, 1000));
    CFrameStore store(host.Project());
    StoreChapter(host, store, 25);
    // Set before StartMakingMpeg, because the encoding happens inside that call and leaves no
    // later point at which to cancel it.
    host.cancelAfter = 5;
    CMpegOutput output(host, store);
    EXPECT_EQ(output.StartMakingMpeg(*host.Project().GetChapterAt(0)), OutputStep::Stopped);
    EXPECT_TRUE(host.stopped);
    // A cancel is no failure: the step is Stopped, as after an error, but no message may be shown.
    EXPECT_TRUE(host.errors.empty()) << (host.errors.empty() ? QString() : host.errors[0]).toStdString();
    // The encoded path itself is checked, so a partly written file left behind by the cancel would
    // fail the test.
    EXPECT_FALSE(QFile::exists(GetEncodedMpegPath(host.Project(), 0)));
}

} // namespace
} // namespace zanvo
