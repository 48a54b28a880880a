/*
 * Holds the library's entry points for exporting a movie, verifying a project and reaching CD
 * recorders. An export loads the job, runs it in a dialog or, without a parent window, in a loop
 * that ticks to the end, and reports success as 1 or 0. Verification walks through the watermark,
 * soundtracks, chapters, items and output folders and gathers every problem in one text. Result
 * texts are handed out as pointers to strings kept in static storage, so callers must copy what
 * they want to keep. The CD functions are thin wrappers that turn bool results into the same 1 or
 * 0.
 */
#include "producer/export/ReelsmithExports.h"

#include "producer/crash/ErrorReport.h"
#include "producer/dialog/ProducerDlg.h"
#include "producer/disc/CdRecorders.h"
#include "producer/image/ImageFiles.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/ProducerProject.h"
#include "producer/run/ProducerRun.h"
#include "producer/support/FileHelpers.h"

#include "framework/window/WindowPrompts.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QProcess>
#include <QWidget>

#include <optional>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_WATERMARK_UNREADABLE, 217, "The watermark file '%s' cannot be opened", "无法打开水印文件 '%s'");
ZANVO_TEXT(IDS_RSM_WATERMARK_MISSING, 218, "The watermark file '%s' does not exist", "水印文件 '%s' 不存在");
ZANVO_TEXT(IDS_RSM_SOUNDTRACK_MISSING, 219, "The movie soundtrack file '%s' does not exist",
           "影片音轨文件 '%s' 不存在");
ZANVO_TEXT(IDS_RSM_CHAPTER_TOO_SHORT, 220,
           "The chapter '%s' is shorter than 4 seconds.\n The VCD format needs every chapter to last at least 4 "
           "seconds.",
           "章节 '%s' 长度小于 4 秒.\n VCD 格式需要每个章节不少于 4 秒.");
ZANVO_TEXT(IDS_RSM_IMAGE_FOLDER_MISSING, 221, "The image output folder '%s' does not exist",
           "图像目标文件夹 '%s'不存在");
ZANVO_TEXT(IDS_RSM_AVI_FOLDER_MISSING, 222, "The AVI output folder '%s' does not exist", "AVI目标文件夹 '%s' 不存在");
ZANVO_TEXT(IDS_RSM_MPEG_FOLDER_MISSING, 223, "The MPEG output folder '%s' does not exist",
           "MPEG目标文件夹 '%s' 不存在");
ZANVO_TEXT(IDS_RSM_VCD_FOLDER_MISSING, 224, "The local VCD output folder '%s' does not exist",
           "VCD本地输出文件夹 '%s' 不存在");
ZANVO_TEXT(IDS_RSM_CHAPTER_SOUNDTRACK_MISSING, 225, "The chapter soundtrack file '%s' does not exist",
           "章节音轨文件 '%s' 不存在");
ZANVO_TEXT(IDS_RSM_ITEM_IMAGE_UNREADABLE, 226, "The chapter item's image file '%s' cannot be opened",
           "无法打开章节项目图像文件 '%s'");
ZANVO_TEXT(IDS_RSM_ITEM_IMAGE_MISSING, 227, "The chapter item's image file '%s' does not exist",
           "章节项目图像文件 '%s' 不存在");
ZANVO_TEXT(IDS_RSM_ITEM_SWF_MISSING, 228, "The chapter item's SWF file '%s' does not exist",
           "章节项目SWF文件 '%s' 不存在");
ZANVO_TEXT(IDS_RSM_DVD_FOLDER_MISSING, 267, "The local DVD output folder '%s' does not exist.",
           "DVD 本地输出文件夹 '%s' 不存在.");
ZANVO_TEXT(IDS_RSM_JOB_UNREADABLE, 269, "The export settings in '%s' cannot be read. Nothing was exported.",
           "无法读取 '%s' 中的输出设置. 没有输出任何内容.");

// The two texts whose addresses the exports hand out; they live until the next call or the library's unload.
struct ExportTexts {
    QString result;
    // Kept apart from the export result, so that verifying a project does not change a result text
    // the caller still points to.
    QString verification;
};

// Created on first use and shared by all calls. The strings keep their addresses, while their
// contents change with each call that writes to them.
ExportTexts& Texts()
{
    static ExportTexts texts;
    return texts;
}

// Collects the problems of one verification. It writes straight into the string given to it, which
// must outlive it, and starts by clearing what an earlier verification left there.
class Verification {
public:
    explicit Verification(QString& text) : m_text(text) { m_text.clear(); }

    // Adds one line per problem and lets the checks go on, so the user sees all problems at once.
    // A single failure is enough to make Passed false for good.
    void Fail(const ResString& message, const QString& insert)
    {
        m_text += message(insert) + u'\n';
        m_passed = false;
    }
    bool Passed() const { return m_passed; }

private:
    QString& m_text;
    bool m_passed = true;
};

void VerifyImage(Verification& check, const QString& path, const ResString& unreadable, const ResString& missing)
{
    int width = 0;
    int height = 0;
    // Existence is tested first so that a missing file is not reported as an unreadable one. The
    // dimensions serve only as proof that the image can be read; their values are dropped.
    if (!FileExists(path))
        check.Fail(missing, path);
    else if (!GetImageFileDimensions(path, width, height))
        check.Fail(unreadable, path);
}

void VerifyItem(Verification& check, const CChapterItem& item)
{
    if (item.GetHasSoundtrack() != 0 && !FileExists(item.GetSoundtrackPath()))
        check.Fail(IDS_RSM_CHAPTER_SOUNDTRACK_MISSING, item.GetSoundtrackPath());
    // An item is checked by its actual class. A SWF item whose path equals kMovieInMemoryPath, in
    // whatever case, stands for a movie handed over in memory, so no file is looked for. Items of
    // other classes have only their soundtrack checked.
    if (const auto* image = dynamic_cast<const CImageChapterItem*>(&item))
        VerifyImage(check, image->GetBitmapPath(), IDS_RSM_ITEM_IMAGE_UNREADABLE, IDS_RSM_ITEM_IMAGE_MISSING);
    else if (const auto* swf = dynamic_cast<const CSwfChapterItem*>(&item);
             swf && swf->GetSwfPath().compare(kMovieInMemoryPath, Qt::CaseInsensitive) != 0 &&
             !FileExists(swf->GetSwfPath()))
        check.Fail(IDS_RSM_ITEM_SWF_MISSING, swf->GetSwfPath());
}

// A missing output folder is reported and replaced by the documents folder.
void VerifyOutputFolders(Verification& check, CProducerProject& project)
{
    // Pairs the getter and setter of one folder with its message, so that a single loop can serve
    // all five. A further output folder needs only another row in the table.
    struct OutputFolder {
        const QString& (CProducerProject::*get)() const;
        void (CProducerProject::*set)(const QString&);
        const ResString& message;
    };
    const OutputFolder folders[] = {
        {&CProducerProject::GetImageOutputFolder, &CProducerProject::SetImageOutputFolder,
         IDS_RSM_IMAGE_FOLDER_MISSING},
        {&CProducerProject::GetAVIOutputPath, &CProducerProject::SetAVIOutputPath, IDS_RSM_AVI_FOLDER_MISSING},
        {&CProducerProject::GetMPEGOutputPath, &CProducerProject::SetMPEGOutputPath, IDS_RSM_MPEG_FOLDER_MISSING},
        {&CProducerProject::GetVCDLocalOutputPath, &CProducerProject::SetVCDLocalOutputPath,
         IDS_RSM_VCD_FOLDER_MISSING},
        {&CProducerProject::GetDVDLocalOutputPath, &CProducerProject::SetDVDLocalOutputPath,
         IDS_RSM_DVD_FOLDER_MISSING},
    };
    for (const OutputFolder& folder : folders) {
        // Read before the setter runs, so the message names the folder that was missing and not
        // its replacement. The replacement still counts as a failure: this verification returns 0,
        // and a second one of the same project looks at the documents folder instead.
        const QString path = (project.*folder.get)();
        if (FolderExists(path))
            continue;
        check.Fail(folder.message, path);
        (project.*folder.set)(GetDocumentsFolder());
    }
}

} // namespace

} // namespace zanvo

using namespace zanvo;

// Returns 1 only for a run that finished; an unreadable job, a cancelled run and a failed one all
// give 0. The text behind resultOut is set in each of these cases.
uint8_t RSM_ExportMovie(const QString& jobPath, QWidget* parent, uint8_t draft, const QString** resultOut,
                        const QString* binaryPath, const uint8_t* movie, int movieLength, QString baseFolder)
{
    // A window shows what the run says; without one it goes to standard error and nothing waits.
    std::optional<WindowPrompts> windowPrompts;
    if (parent)
        windowPrompts.emplace([](const QString& line) { ShowWarning(line); });
    UnattendedPrompts unattendedPrompts;
    // The scope refers to one of the two prompt objects, so both are declared before it and
    // destroyed after it. The cast gives both branches the common base type, without which the
    // conditional expression would not compile.
    const PromptsScope scope(windowPrompts ? static_cast<Prompts&>(*windowPrompts) : unattendedPrompts);
    if (parent)
        ShowUnseenProducerCrashReport();
    // The library stays loaded after its export, so it reports only the faults of an export: a later fault of the
    // program is the program's to report.
    const CProducerCrashHandler crashHandler;

    auto project = std::make_unique<CProducerProject>();
    // A job that cannot be read would run with settings that nobody chose and still end as a success.
    if (!project->Load(jobPath, movie, movieLength)) {
        // Cleared so that the caller does not read the text of an earlier export as the reason for
        // this failure.
        Texts().result.clear();
        if (resultOut)
            *resultOut = &Texts().result;
        ShowError(IDS_RSM_JOB_UNREADABLE(jobPath));
        return 0;
    }
    int dialogResult = 0;
    if (parent) {
        // The dialog and the windowless run both work on this project by reference, so changes
        // made during the run are still there when it is saved below.
        CProducerDlg dialog(parent, *project, draft != 0, movie, movieLength, baseFolder);
        dialog.DoModal();
        dialogResult = dialog.GetResult();
        Texts().result = dialog.GetResultText();
    } else {
        // Without a window the run shows nothing and ticks until it is over.
        CProducerRun run(*project, draft != 0, movie, movieLength, baseFolder);
        // When Start returns false no tick is made, but Finish is still called and the result is
        // then read in the same way as after a full run.
        if (run.Start())
            run.RunToEnd();
        run.Finish();
        dialogResult = run.GetResult();
        Texts().result = run.GetResultText();
    }

    if (resultOut)
        *resultOut = &Texts().result;
    const bool finished = dialogResult == CProducerRun::kResultFinished;
    // The binary copy is written only after a finished run and only if a path was given, so a
    // stopped export leaves an existing file at that path alone.
    if (finished && binaryPath && !binaryPath->isEmpty())
        project->SaveBinary(*binaryPath);
    return finished ? 1 : 0;
}

uint8_t RSM_VerifyDoc(const QString** resultOut, CProducerProject* project)
{
    // Clears the old text, and the address is handed out before the project is tested. With a null
    // project the caller thus gets 0 together with an empty text.
    Verification check(Texts().verification);
    if (resultOut)
        *resultOut = &Texts().verification;
    if (!project)
        return 0;
    const QString& watermark = project->GetWatermarkImagePath();
    if (project->GetHaveWatermark() != 0)
        VerifyImage(check, watermark, IDS_RSM_WATERMARK_UNREADABLE, IDS_RSM_WATERMARK_MISSING);
    if (project->GetHaveSoundtrack() != 0 && !FileExists(project->GetSoundtrackPath()))
        check.Fail(IDS_RSM_SOUNDTRACK_MISSING, project->GetSoundtrackPath());
    for (int index = 0; index < project->GetNumChapters(); ++index) {
        const CChapter& chapter = *project->GetChapterAt(index);
        if (chapter.GetHaveSoundtrack() != 0 && !FileExists(chapter.GetSoundtrackPath()))
            check.Fail(IDS_RSM_CHAPTER_SOUNDTRACK_MISSING, chapter.GetSoundtrackPath());
        for (int item = 0; item < chapter.GetItemCount(); ++item)
            VerifyItem(check, *chapter.GetItemAt(item));
    }
    // The minimum length applies to the VCD format alone. A chapter of exactly 4 seconds passes,
    // while one without any content is reported as too short.
    if (project->GetOutputFormat() == OutputFormat::Vcd) {
        for (int index = 0; index < project->GetNumChapters(); ++index) {
            const CChapter& chapter = *project->GetChapterAt(index);
            if (chapter.GetTotalSeconds() < 4)
                check.Fail(IDS_RSM_CHAPTER_TOO_SHORT, chapter.GetName());
        }
    }
    // This step can change the caller's project, because missing output folders are replaced in
    // it.
    VerifyOutputFolders(check, *project);
    return check.Passed() ? 1 : 0;
}

uint8_t RSM_CallCDRDao(const QString& arguments, QString& output)
{
    // The single string is split at spaces, with double quotes holding an argument together:
    // disk-info --device "my drive" becomes three arguments. No shell takes part in the splitting.
    return CallCdrdao(QProcess::splitCommand(arguments), output) ? 1 : 0;
}

uint8_t RSM_IsCDREmpty(const QString& device, uint8_t* empty)
{
    // Starts as false, so *empty is written in every case when the pointer is given. The return
    // value says whether there was an answer, and a 0 in *empty means a used disc only when 1 is
    // returned.
    bool isEmpty = false;
    const bool answered = IsCdrEmpty(device, isEmpty);
    if (empty)
        *empty = isEmpty ? 1 : 0;
    return answered ? 1 : 0;
}

uint8_t RSM_GetAvailCDR(std::vector<std::unique_ptr<CCdrProfile>>* recorders)
{
    // A null list gives 0 without a search for recorders. The profiles are held by unique pointers
    // in the caller's vector, so they live as long as the caller keeps them there.
    return recorders && GetAvailableRecorders(*recorders) ? 1 : 0;
}
