/*
 * Renders a movie to GIF, PNG images or AVI by handing it to the producer library. ProduceMovie
 * builds the SWF in memory, checks an AVI codec with a trial file, loads the library, writes the
 * job file and calls the library's entry with both the job path and the movie bytes.
 * WriteProducerJob turns the movie's settings and the user's options into the keys of that job.
 * The job, the trial file and the SWF's nominal path share one temporary folder, which has to last
 * until the library returns.
 */
#include "exchange/ProducerExport.h"

#include "codecs/AviWriter.h"
#include "exchange/MovieTests.h"
#include "exchange/PublishOptions.h"
#include "exchange/SwfExport.h"
#include "model/DocObj.h"
#include "model/output/MovieBuilds.h"
#include "platform/Archive.h"
#include "platform/FileSpec.h"
#include "platform/Files.h"
#include "platform/JobFile.h"
#include "platform/ProducerEntries.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "swf/Swf.h"
#include "swf/writer/FileMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PRODUCER_MISSING, 6209,
           "The export operation failed because a required module, %1, could not be found.");
ZANVO_TEXT(IDS_JOB_NOT_WRITTEN, 0, "The export settings could not be written to '%1'.");

// The job's version of the project, its chapter and its item.
constexpr int kProjectVersion = 14;
constexpr int kSectionVersion = 2;
constexpr int kMovieItemType = 1;
constexpr int kImageTypePng = 2;
constexpr int kCaptureBmp = 1;
// Stands in the job where the path of an SWF file would be; the movie itself goes to the library
// as bytes in the call to its entry.
constexpr QStringView kMovieInMemory = u"Pointer";
constexpr QStringView kJobFileName = u"ReelsmithXML.xml";

struct KindValues {
    QStringView extension;
    int outputFormat;
    QStringView swfName;
};

// Indexed by the value of ProducerExportKind, so the rows must keep the order Gif, Png, Avi.
constexpr KindValues kKinds[] = {
    {u".gif", 5, u"ExportGIF.swf"},
    {u".png", 0, u"ExportPNG.swf"},
    {u".avi", 1, u"ExportAVI.swf"},
};

const KindValues& Values(ProducerExportKind kind)
{
    return kKinds[int(kind)];
}

// Opens a section and writes its version but does not close it; the caller has to write one
// kJobEndSection for each call.
void Section(CArchive& ar, int version)
{
    WriteJobKey(ar, kJobStartSection);
    WriteJobValue(ar, kJobVersion, int32_t(version));
}

// The frame size of a rendered export: the stage's, or the one asked for.
QSize RenderedSize(const CDocObj& movie, const RenderedOutputSettings& frames)
{
    // The stage size is held in doubles and the casts cut off the fraction, so a stage 550.6 wide
    // is rendered 550 wide.
    if (frames.useMovieSize)
        return {int(movie.GetMovieSize().x), int(movie.GetMovieSize().y)};
    return {frames.width, frames.height};
}

// Works out the AVI frame size for both the codec test and the job, so the codec is tried with the
// size that the job asks for. The aspect lock counts only for a size the user entered, because the
// stage's own size has the right proportions already. The ratio falls back to 1.0 when the stage
// has no height, which avoids a division by zero.
QSize AviFrameSize(const CDocObj& movie)
{
    const RenderedOutputSettings& frames = movie.GetAviSettings().frames;
    const CDoublePoint stage = movie.GetMovieSize();
    const bool keepAspect = frames.lockAspect && !frames.useMovieSize;
    const double width = frames.useMovieSize ? stage.x : double(unsigned(frames.width));
    const double height = frames.useMovieSize ? stage.y : double(unsigned(frames.height));
    int outWidth = 0;
    int outHeight = 0;
    ComputeFrameSize(width, height, keepAspect, stage.y > 0 ? stage.x / stage.y : 1.0, outWidth, outHeight);
    return {outWidth, outHeight};
}

// The folder of a path, with its trailing separator.
QString FolderWithSeparator(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    // The root folder already ends in a separator and must not get a second one.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Gives the length of the capture in milliseconds. For example, 30 frames and 6 extra ones at 12
// frames per second make 36 / 12 * 1000 = 3000. At least one frame is counted even if the total is
// zero or negative, and a rate that is not positive is replaced by 12.
double CaptureMilliseconds(const CDocObj& movie, int extraFrames)
{
    const int frames = std::max(1, movie.GetTotalFrameCount() + extraFrames);
    const double rate = movie.GetFrameRate() > 0 ? movie.GetFrameRate() : 12.0;
    return frames / rate * 1000;
}

// A codec that refuses the frames, or a test file that cannot be written with it, is known before the run.
bool AviCodecWorks(const CDocObj& movie, const QString& temporaryFolder)
{
    const AviExportSettings& avi = movie.GetAviSettings();
    const QSize size = AviFrameSize(movie);
    // The alpha option decides between 4 and 3 here and is also written to the job as
    // ProduceAVIAlpha, so the test and the real run agree on transparency.
    const BitmapInfoHeader header = CreateFrameHeader(size.width(), size.height(), kOptionAviExportAlpha.Get() ? 4 : 3);
    const QString testPath = temporaryFolder + u"/test.avi"_qs;
    bool works = CompressorAccepts(avi.codec, header);
    if (works) {
        // The writer lives in this inner block so that it is destroyed before the test file is
        // removed below.
        CAviWriter writer;
        const QByteArray blank(header.Stride() * header.biHeight, '\0');
        // One blank frame goes through the whole cycle with the movie's own codec settings. The
        // calls stop at the first failure, and Close counts too, so an error in finishing the file
        // also rejects the codec.
        works = writer.Open(testPath, header, 1, movie.GetFrameRate(), avi.codec, avi.quality, avi.keyFrameRate,
                            avi.dataRate) &&
                writer.WriteFrame(reinterpret_cast<const uint8_t*>(blank.constData())) && writer.Close();
    }
    QFile::remove(testPath);
    return works;
}

// A folder that has the target's name counts as protected as well. A target that does not exist
// yet passes, whatever the state of its folder.
bool IsWriteProtected(const QString& path)
{
    const QFileInfo target(path);
    return target.exists() && (target.isDir() || !target.isWritable());
}

using GuidField = int32_t;

} // namespace

QString WithProducerExtension(ProducerExportKind kind, const QString& path)
{
    // Any suffix counts as an extension: for a GIF, "clip" becomes "clip.gif", but "clip.v2" stays
    // as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + Values(kind).extension.toString() : path;
}

// Writes the keys in a fixed sequence: the project section with the values of the chosen kind,
// then the chapter section inside it, then the item section inside that. The three sections stay
// open until the loop at the end closes them. Each case of the switch also sets `extraFrames`,
// which is needed only near the end for the length of the capture, so a new kind has to set it
// too.
void WriteProducerJob(CArchive& ar, const CDocObj& movie, const ProducerJob& job)
{
    const KindValues& kind = Values(job.kind);
    const QFileInfo output(job.outputPath);
    const float rate = float(movie.GetFrameRate());
    Section(ar, kProjectVersion);
    WriteJobValue(ar, u"OutputFormat", int32_t(kind.outputFormat));
    // Only the last suffix is dropped: "/out/trip.day1.avi" gives "trip.day1".
    WriteJobValue(ar, u"PublishPrefix", output.completeBaseName());
    WriteJobValue(ar, u"SoundDriverGUIDData1", GuidField(kOptionAviSoundCaptureDevice.Get()));
    WriteJobValue(ar, u"SoundDriverGUIDData2", GuidField(0));
    WriteJobValue(ar, u"SoundDriverGUIDData3", GuidField(0));
    int extraFrames = 0;
    switch (job.kind) {
    case ProducerExportKind::Gif: {
        const GifExportSettings& gif = movie.GetGifSettings();
        const QSize size = RenderedSize(movie, gif.frames);
        extraFrames = gif.frames.extraFrames;
        WriteJobValue(ar, u"GIFOutputWidth", int32_t(size.width()));
        WriteJobValue(ar, u"GIFOutputHeight", int32_t(size.height()));
        WriteJobValue(ar, u"GIFOutputFPS", rate);
        WriteJobValue(ar, u"GIFNumLoops", int32_t(gif.loopCount));
        WriteJobValue(ar, u"GIFHaveLoops", int32_t(gif.hasLoops));
        // The job holds one less than the bits per pixel, so 8 is written as 7.
        WriteJobValue(ar, u"GIFNumColors", int32_t(gif.bitsPerPixel - 1));
        WriteJobValue(ar, u"GIFHaveTransparency", int32_t(kOptionGifExportAlpha.Get()));
        WriteJobValue(ar, u"GIFOutputPath", FolderWithSeparator(job.outputPath));
        break;
    }
    case ProducerExportKind::Png: {
        const RenderedOutputSettings& png = movie.GetPngSettings();
        const QSize size = RenderedSize(movie, png);
        extraFrames = png.extraFrames;
        // A root keeps its separator; any other folder loses it.
        WriteJobValue(ar, u"ImageOutputFolder", output.absolutePath());
        WriteJobValue(ar, u"ImagesFPS", rate);
        WriteJobValue(ar, u"ImagesWidth", int32_t(size.width()));
        WriteJobValue(ar, u"ImagesHeight", int32_t(size.height()));
        WriteJobValue(ar, u"ImageOutputType", int32_t(kImageTypePng));
        WriteJobValue(ar, u"ImageOutputQuality", int32_t(100));
        WriteJobValue(ar, u"ProduceImageAlpha", int32_t(kOptionPngExportAlpha.Get()));
        break;
    }
    case ProducerExportKind::Avi: {
        const AviExportSettings& avi = movie.GetAviSettings();
        const QSize size = AviFrameSize(movie);
        extraFrames = avi.frames.extraFrames;
        WriteJobValue(ar, u"AVIOutputPath", FolderWithSeparator(job.outputPath));
        WriteJobValue(ar, u"AVIFPS", rate);
        WriteJobValue(ar, u"AVIWidth", int32_t(size.width()));
        WriteJobValue(ar, u"AVIHeight", int32_t(size.height()));
        WriteJobValue(ar, u"AVIOutputCodec", uint32_t(avi.codec));
        WriteJobValue(ar, u"AVIOutputCodecQuality", uint32_t(avi.quality));
        WriteJobValue(ar, u"AVIOutputCodecDataRate", uint32_t(avi.dataRate));
        WriteJobValue(ar, u"AVIOutputCodecKeyRate", uint32_t(avi.keyFrameRate));
        break;
    }
    }
    QString temporary = job.temporaryFolder;
    // Trailing separators of either sort are removed, so "/tmp/work//" becomes "/tmp/work". The
    // size test keeps a lone "/" from turning into an empty path.
    while (temporary.size() > 1 && (temporary.endsWith(u'/') || temporary.endsWith(u'\\')))
        temporary.chop(1);
    WriteJobValue(ar, u"TemporaryPath", temporary);
    if (job.kind == ProducerExportKind::Avi)
        WriteJobValue(ar, u"ProduceAVIAlpha", int32_t(kOptionAviExportAlpha.Get()));
    const bool canSpeedUp = job.kind == ProducerExportKind::Gif   ? kOptionGifAllowChangeFps.Get()
                            : job.kind == ProducerExportKind::Png ? kOptionPngAllowChangeFps.Get()
                                                                  : kOptionAviAllowChangeFps.Get();
    WriteJobValue(ar, u"CanSpeedUpCapture", int32_t(canSpeedUp));
    // ProduceSound follows the user's audio option, whereas CaptureSound further down depends on
    // the kind alone and is set for an AVI even when the option is off.
    const bool sound = job.kind == ProducerExportKind::Avi && kOptionAviExportAudio.Get();
    WriteJobValue(ar, u"ProduceSound", int32_t(sound));
    if (job.kind != ProducerExportKind::Avi)
        WriteJobValue(ar, u"CaptureImageType", int32_t(kCaptureBmp));
    WriteJobValue(ar, u"NumChapters", int32_t(1));
    Section(ar, kSectionVersion);
    WriteJobValue(ar, u"Name", u"Chapter_1"_qs);
    WriteJobValue(ar, u"NumItems", int32_t(1));
    WriteJobValue(ar, u"Type", int32_t(kMovieItemType));
    Section(ar, kSectionVersion);
    WriteJobValue(ar, u"SWFPath", kMovieInMemory.toString());
    WriteJobValue(ar, u"CaptureSound", int32_t(job.kind == ProducerExportKind::Avi));
    WriteJobValue(ar, u"TotalMSToCapture", CaptureMilliseconds(movie, extraFrames));
    // Closes the item, the chapter and the project, one end for each call of Section above.
    for (int section = 0; section < 3; ++section)
        WriteJobKey(ar, kJobEndSection);
}

bool ProduceMovie(CDocObj& movie, ProducerExportKind kind, const QString& path, QWidget* parent)
{
    // The extension is added before the check, so the file that is tested for write protection is
    // the one named in the job.
    const QString output = QFileInfo(WithProducerExtension(kind, path)).absoluteFilePath();
    if (IsWriteProtected(output)) {
        ShowWarning(IDS_SWF_WRITE_PROTECTED(output));
        return false;
    }
    // The job, the codec test and what the library leaves behind go into a folder of the system's temporary folder
    // that only this user can enter and that goes with them. Relative names in the movie start at the test folder.
    const TemporaryFolder work(u"ZanvoProducer"_qs);
    if (!work.Status().Report())
        return false;
    const QString temporary = QDir::cleanPath(work.Path());
    const QString baseFolder = QDir::cleanPath(GetTestFolder());

    // The movie is built as for a file, but stays in memory.
    if (!movie.SetExporting(true))
        return false;
    SwfExportOptions options = MakeExportOptions(movie);
    // The path only gives the build a name inside the temporary folder; with `writeFile` off and
    // `keepMovie` on, the result is fetched from GetMovieBytes instead.
    options.outputPath = temporary + u'/' + Values(kind).swfName.toString();
    options.writeFile = false;
    options.keepMovie = true;
    CSwf swf(movie, options);
    // The flag is cleared before the result is looked at, so the early returns below do not leave
    // the movie marked as exporting.
    movie.SetExporting(false);
    // A movie that did not build is not handed on: the run would end with nothing and look like a success.
    if (!swf.IsMovieReady())
        return false;
    const QByteArray bytes = swf.GetMovieBytes();
    if (bytes.isEmpty())
        return false;

    // The codec is tried before the library is loaded, so an unsuitable one is reported without
    // starting a run.
    if (kind == ProducerExportKind::Avi && !AviCodecWorks(movie, temporary)) {
        ShowWarning(IDS_CODEC_INCOMPATIBLE);
        return false;
    }

    // Never unloaded: its widgets leave timers and deferred work with Qt that would run code that is gone.
    QLibrary library(CFileSpec(CFileSpec::Location::ProgramFolder).GetFolder() + kProducerLibraryName.toString());
    // A library of that name without the entry is another program's, as good as missing.
    const auto exportMovie =
        library.load() ? reinterpret_cast<ExportMovieEntry>(library.resolve(kExportMovieEntry)) : nullptr;
    if (!exportMovie) {
        ShowWarning(IDS_PRODUCER_MISSING(kProducerLibraryName.toString()));
        return false;
    }

    const QString jobPath = temporary + u'/' + kJobFileName.toString();
    CArchive ar;
    WriteProducerJob(ar, movie, {kind, output, temporary});
    if (!WriteFileAtomically(jobPath, ar.Data())) {
        ShowError(IDS_JOB_NOT_WRITTEN(jobPath));
        return false;
    }
    const QString* resultText = nullptr;
    // The library receives a raw pointer into `bytes`, so `bytes` must stay alive and unchanged
    // during the call. A result other than zero means that the run finished.
    const bool finished =
        exportMovie(jobPath, parent, 0, &resultText, nullptr, reinterpret_cast<const uint8_t*>(bytes.constData()),
                    int(bytes.size()), baseFolder) != 0;
    QFile::remove(jobPath);
    return finished;
}

bool ExportAviUnattended(const QString& moviePath, const QString& outputPath)
{
    // A movie that fails to load has been reported by then and arrives as null, which ends the
    // export here.
    const std::unique_ptr<CDocObj> movie = LoadMovieForExport(moviePath, outputPath);
    return movie && ProduceMovie(*movie, ProducerExportKind::Avi, outputPath, nullptr);
}

} // namespace zanvo
