/*
 * Writes a producer job for a movie and compares it byte for byte with a stream that is spelled
 * out field by field, then checks how an output path gets its extension. The names, types and
 * order of the fields all count, so a change to any of them shows up as a difference.
 */
#include "exchange/ProducerExport.h"
#include "exchange/PublishOptions.h"
#include "model/DocObj.h"
#include "model/DocumentFixture.h"
#include "producer/JobStream.h"

namespace zanvo {
namespace {

using ProducerJobTest = DocumentFixture;

TEST_F(ProducerJobTest, APngJobDescribesOneChapterWithTheMovieInMemory)
{
    Movie().SetFrameRate(10);
    RenderedOutputSettings png = Movie().GetPngSettings();
    png.useMovieSize = false;
    png.width = 320;
    png.height = 240;
    png.extraFrames = 4;
    Movie().SetPngSettings(png);
    kOptionPngExportAlpha.Set(true);
    kOptionPngAllowChangeFps.Set(false);
    // The extra frames count towards the capture time below: a movie of one frame would give 5
    // frames, which at 10 frames a second is 500 ms.
    const int frames = Movie().GetTotalFrameCount() + 4;

    CArchive ar;
    WriteProducerJob(ar, Movie(), {ProducerExportKind::Png, u"/out/Demo.png"_qs, u"/tmp/work/"_qs});
    JobStream expected;
    // The output path is split into the folder /out and the prefix Demo, and the temporary path
    // loses its trailing slash.
    expected.Key(u"StartSection").Int(u"Version", 14).Int(u"OutputFormat", 0).String(u"PublishPrefix", u"Demo"_qs);
    expected.Int(u"SoundDriverGUIDData1", 0).Int(u"SoundDriverGUIDData2", 0).Int(u"SoundDriverGUIDData3", 0);
    expected.String(u"ImageOutputFolder", u"/out"_qs).Float(u"ImagesFPS", 10).Int(u"ImagesWidth", 320);
    expected.Int(u"ImagesHeight", 240).Int(u"ImageOutputType", 2).Int(u"ImageOutputQuality", 100);
    expected.Int(u"ProduceImageAlpha", 1).String(u"TemporaryPath", u"/tmp/work"_qs).Int(u"CanSpeedUpCapture", 0);
    expected.Int(u"ProduceSound", 0).Int(u"CaptureImageType", 1).Int(u"NumChapters", 1);
    expected.Key(u"StartSection").Int(u"Version", 2).String(u"Name", u"Chapter_1"_qs).Int(u"NumItems", 1);
    expected.Int(u"Type", 1).Key(u"StartSection").Int(u"Version", 2).String(u"SWFPath", u"Pointer"_qs);
    expected.Int(u"CaptureSound", 0).Double(u"TotalMSToCapture", frames / 10.0 * 1000);
    // Three sections are open by now, the job, its chapter and the chapter's item, and each needs
    // its own end.
    expected.End().End().End();
    EXPECT_EQ(ar.Data(), expected.Bytes());
}

TEST_F(ProducerJobTest, TheOutputGetsTheKindsExtensionOnlyWhenItHasNone)
{
    EXPECT_EQ(WithProducerExtension(ProducerExportKind::Avi, u"/m/out"_qs), u"/m/out.avi"_qs);
    EXPECT_EQ(WithProducerExtension(ProducerExportKind::Gif, u"/m/out.GIF"_qs), u"/m/out.GIF"_qs);
    // The dot in a.b belongs to a folder, so the file still counts as having no extension.
    EXPECT_EQ(WithProducerExtension(ProducerExportKind::Png, u"/m/a.b/out"_qs), u"/m/a.b/out.png"_qs);
}

} // namespace
} // namespace zanvo
