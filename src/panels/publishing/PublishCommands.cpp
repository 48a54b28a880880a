/*
 * Carries out the export, test and report commands of a movie. An interactive export first picks a
 * path in ChooseExportFile, then runs the settings sheet, and writes only when neither was
 * cancelled; the folder is remembered and an upload started only after a successful write. The
 * tests and the report skip both dialogs. Writing happens under a CDocUpdateBatch, which the page,
 * SWF, test and report commands close before they open anything else. The file dialog sits behind
 * a replaceable function, and ExportAfterSave joins the same path as the SWF command.
 */
#include "panels/publishing/PublishCommands.h"

#include "codecs/AviWriter.h"
#include "exchange/HtmlExport.h"
#include "exchange/MovieTests.h"
#include "exchange/ProducerExport.h"
#include "exchange/PublishOptions.h"
#include "exchange/SwfExport.h"
#include "exchange/UploadLibrary.h"
#include "framework/commands/CommandMap.h"
#include "framework/dialogs/Dialog.h"
#include "framework/look/Icons.h"
#include "framework/window/ShellOpen.h"
#include "model/document/ZanvoDoc.h"
#include "model/output/MovieBuilds.h"
#include "panels/import/FileDialogEx.h"
#include "panels/library/LibraryDialogs.h"
#include "panels/publishing/ExportSettingsDialog.h"
#include "platform/FileSpec.h"
#include "platform/Options.h"
#include "platform/Programs.h"
#include "platform/Prompts.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/workspace/Workspace.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include <optional>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_HTML_FILTER, 7360, "HTML (*.html *.htm);;All Files (*)");
ZANVO_TEXT(IDS_PUBLISH_TITLE, 7361, "Publish Zanvo Studio Movie");
ZANVO_TEXT(IDS_SWF_FILTER, 7223, "Flash Movie (*.swf);;All Files (*)");
ZANVO_TEXT(IDS_EXPORT_SWF_TITLE, 7226, "Export to SWF file");
ZANVO_TEXT(IDS_PROJECTOR_FILTER, 7221, "Programs (*);;All Files (*)");
ZANVO_TEXT(IDS_EXPORT_PROJECTOR_TITLE, 7222, "Export to a program that plays the movie");

// The file dialog kinds of the exports.
constexpr int kSwfExportKind = 41008;
constexpr int kProjectorExportKind = 41009;
constexpr int kHtmlExportKind = 41010;
constexpr int kGifExportKind = 41011;
constexpr int kPngExportKind = 41012;
constexpr int kAviExportKind = 41013;
ZANVO_TEXT(IDS_WRONG_EXTENSION, 6026,
           "You asked to export to a '%1' file\nbut you selected '%2',\nwhich does not have a '%1' extension.\n\n"
           "Are you sure you want to do that?");
ZANVO_TEXT(IDS_EDIT_EXPORTED_PAGE, 7162, "Do you want to edit the HTML file you just exported?");
ZANVO_TEXT(IDS_GIF_FILTER, 7229, "GIF File (*.gif);;All Files (*)");
ZANVO_TEXT(IDS_EXPORT_GIF_TITLE, 7241, "Export To GIF animation file");
ZANVO_TEXT(IDS_PNG_FILTER, 7552, "PNG File (*.png);;All Files (*)");
ZANVO_TEXT(IDS_EXPORT_PNG_TITLE, 7553, "Export To PNG files");
ZANVO_TEXT(IDS_AVI_FILTER, 7218, "AVI File (*.avi);;All Files (*)");
ZANVO_TEXT(IDS_EXPORT_AVI_TITLE, 7219, "Export To AVI file");
ZANVO_TEXT(IDS_AVI_NEEDS_COLOURS, 7091,
           "Exporting AVI failed\n\nPlease set the screen colour depth to anything but 256 colours.");
ZANVO_TEXT(IDS_REPORT_TITLE, 0, "Report");
ZANVO_TEXT(IDS_EXPORT_ON_SAVE_TITLE, 0, "Export SWF on Save");
ZANVO_TEXT(IDS_EXPORT_ON_SAVE_EXPLAINED, 0,
           "To be published on a web page, a movie must be exported to an SWF file. This can be done automatically "
           "each time the movie is saved.\nYou can change this choice later in the preferences.");
ZANVO_TEXT(IDS_EXPORT_NOW, 0, "Export the SWF file now");
ZANVO_TEXT(IDS_EXPORT_WHEN_SAVING, 0, "Export the SWF file whenever changes are saved");
ZANVO_TEXT(IDS_ASK_AGAIN_ON_SAVE, 0, "Ask again at the next save");

// Describes one sort of output file to ChooseExportFile and RememberExportFolder. An empty
// extension turns off both the completion of the name and the question about another extension.
struct FileKind {
    QStringView extension; // with its dot; empty for a program
    QStringList accepted;
    FolderKind folder;
    int dialogKind;           // what the file dialog remembers its state by
    bool asksWithDot = false; // the question about another extension names this one with its dot
    // The PNG export writes a file per frame beside the chosen name, so choosing an existing one asks nothing.
    bool overwritePrompt = true;
};

// Both spellings pass without a question, but a name typed without an extension gets the first:
// "intro" becomes "intro.html".
const FileKind kPageFile{u".html", {u".html"_qs, u".htm"_qs}, FolderKind::HtmlExport, kHtmlExportKind};
const FileKind kSwfFile{u".swf", {u".swf"_qs}, FolderKind::SwfExport, kSwfExportKind};
const FileKind kProjectorFile{u"", {}, FolderKind::ProjectorExport, kProjectorExportKind};

// The exports that the producer library renders.
struct RenderedKind {
    ProducerExportKind kind;
    FileKind file;
    const ResString& title;
    const ResString& filter;
    ExportPage page;
};

// ExportRendered indexes this table with the number of the ProducerExportKind, so the rows must
// stand in the order of that enumeration. A row out of place would pair one format's dialog with
// another format's renderer.
const RenderedKind kRenderedKinds[] = {
    {ProducerExportKind::Gif,
     {u".gif", {u".gif"_qs}, FolderKind::GifExport, kGifExportKind, true},
     IDS_EXPORT_GIF_TITLE,
     IDS_GIF_FILTER,
     ExportPage::Gif},
    {ProducerExportKind::Png,
     {u".png", {u".png"_qs}, FolderKind::PngExport, kPngExportKind, true, false},
     IDS_EXPORT_PNG_TITLE,
     IDS_PNG_FILTER,
     ExportPage::Png},
    {ProducerExportKind::Avi,
     {u".avi", {u".avi"_qs}, FolderKind::AviExport, kAviExportKind, true},
     IDS_EXPORT_AVI_TITLE,
     IDS_AVI_FILTER,
     ExportPage::Avi},
};

constexpr int kEightBitScreen = 1;

// Asks for the file, and makes sure of one with an unusual extension. Empty when the user declines. The folder is
// remembered by RememberExportFolder once the export has written there: one that could not be written to would
// otherwise greet every later export.
QString ChooseExportFile(CDocObj& movie, const FileKind& kind, const QString& title, const QString& filter,
                         bool* upload = nullptr)
{
    movie.CommitPendingTextEdit();
    const QString proposal = GetFolderOption(kind.folder) + MovieFileBaseName(movie) + kind.extension.toString();
    // The upload is offered only while the upload library is bound.
    if (upload)
        *upload = false;
    // When no upload is offered, the chooser gets a null pointer and cannot set the flag, so the
    // false stored above is what the caller reads.
    const bool offerUpload = upload && GetUploadLibrary().IsBound();
    QString path = ExportFileChooser()(
        {title, proposal, filter, kind.dialogKind, offerUpload ? upload : nullptr, kind.overwritePrompt});
    // An empty path means that the user cancelled. A projector has no extension of its own, so its
    // name goes back exactly as chosen.
    if (path.isEmpty() || kind.extension.isEmpty())
        return path;
    CFileSpec file(path);
    // For a SWF, "intro" is completed to "intro.swf", "intro.SWF" passes because case is ignored,
    // and "intro.txt" brings up the question. That question calls the type "swf", while the GIF,
    // PNG and AVI kinds keep the dot, as in ".gif".
    if (file.GetExtension().isEmpty()) {
        file.SetExtension(kind.extension.toString());
        path = file.GetPath();
    } else if (!kind.accepted.contains(file.GetExtension(), Qt::CaseInsensitive) &&
               !AskOkCancel(
                   IDS_WRONG_EXTENSION((kind.asksWithDot ? kind.extension : kind.extension.mid(1)).toString(), path),
                   Answer::Cancel)) {
        // Declining gives the same empty path as cancelling the file dialog, so callers need one
        // test for both.
        return {};
    }
    return path;
}

// After an export: the folder it wrote to is where the next one of its kind starts.
bool RememberExportFolder(const FileKind& kind, const QString& path, bool written)
{
    if (written)
        SetFolderOption(kind.folder, QFileInfo(path).absolutePath());
    // The outcome is handed back unchanged, which lets an export end with this call as its own
    // result.
    return written;
}

// What an export hands to the upload: the page, when there is one, and the movie.
struct ExportedFiles {
    // Empty for a plain SWF export, which makes UploadExport skip the page and queue the movie
    // alone.
    QString page;
    QString movie;
};

// Queues the page as text and the movie as binary, each only when what came before was queued, then the movie's
// extra files, and opens the upload window.
void UploadExport(const CDocObj& movie, const ExportedFiles& files)
{
    // A file that cannot be queued ends the upload here, before the window opens, so the page is
    // not sent off without its movie.
    CUploadLibrary& library = GetUploadLibrary();
    if (!files.page.isEmpty() && !library.QueueFileForUpload(files.page, TransferMode::Ascii))
        return;
    if (!library.QueueFileForUpload(files.movie, TransferMode::Binary))
        return;
    QueueUploadFiles(movie);
    // The window closes itself once the upload has finished.
    library.LaunchUploadDialog(true);
}

void ShowExportSize(qint64 bytes)
{
    // A negative size means that nothing was written, and the workspace then keeps the figure it
    // had.
    if (bytes >= 0)
        GetWorkspace().SetExportSize(bytes);
}

// Opens the page in the desktop's editor of plain text, or else in the program that opens pages.
bool EditPage(const QString& path)
{
    // xdg-mime prints the name of the desktop entry followed by a line break, hence the trimming;
    // gtk-launch takes that name and the file. If the query fails, prints nothing, or the editor
    // does not start, the page goes to ShellOpenFile instead.
    const std::optional<QByteArray> query =
        RunProgramForOutput({u"xdg-mime"_qs, {u"query"_qs, u"default"_qs, u"text/plain"_qs}, {}});
    const QString editor = query ? QString::fromUtf8(*query).trimmed() : QString();
    if (!editor.isEmpty() &&
        StartDetachedProgram(
            {u"gtk-launch"_qs, {editor, QFileInfo(path).absoluteFilePath()}, QFileInfo(path).absolutePath()}))
        return true;
    return ShellOpenFile(path).Report();
}

std::function<QString(const ExportFileRequest&)> FileDialogChooser()
{
    return [](const ExportFileRequest& request) {
        // The upload box is asked for only when the caller gave a place for its answer, and the
        // overwrite prompt follows the request, because the PNG export turns it off.
        CFileDialogEx dialog(false, QString(), DefaultDialogParent(),
                             FDX_FILES | (request.upload ? FDX_FTPUPLOAD : 0u) | FDX_NOLOCATION,
                             request.overwritePrompt ? kOverwritePrompt : kNoFileFlags);
        dialog.setWindowTitle(request.title);
        // Qt takes the filters as a list, so "GIF File (*.gif);;All Files (*)" is split into two
        // entries.
        dialog.setNameFilters(request.filter.split(u";;"_qs, Qt::SkipEmptyParts));
        dialog.SetKind(request.kind);
        dialog.setDirectory(QFileInfo(request.proposal).absolutePath());
        dialog.selectFile(request.proposal);
        const bool accepted = dialog.DoModal() == QDialog::Accepted;
        // Written on cancelling too, as false, so a ticked box in a cancelled dialog starts no
        // upload.
        if (request.upload)
            *request.upload = accepted && dialog.IsFtpUploadOn();
        return accepted ? dialog.selectedFiles().value(0) : QString();
    };
}

bool ExportRendered(CZanvoDoc& document, ProducerExportKind which)
{
    const RenderedKind& kind = kRenderedKinds[int(which)];
    CDocObj& movie = *document.GetDocObj();
    movie.CommitPendingTextEdit();
    // Tested before the file and settings dialogs, so that the user does not fill in both for an
    // export that is going to be refused.
    if (which == ProducerExportKind::Avi && ScreenDepthCode() == kEightBitScreen) {
        ShowWarning(IDS_AVI_NEEDS_COLOURS);
        return false;
    }
    const QString path = ChooseExportFile(movie, kind.file, kind.title, kind.filter);
    // The settings sheet comes up only once a path is known. Cancelling either one leaves before
    // any file is written or folder remembered.
    if (path.isEmpty() || !RunExportSettings(&document, kind.page, true))
        return false;
    // Lives until the function returns, so it spans the whole rendering.
    const CDocUpdateBatch batch(&document);
    return RememberExportFolder(kind.file, path, ProduceMovie(movie, which, path, DefaultDialogParent()));
}

// Each command needs a movie with scenes, and HasScenes greys it out otherwise. The lambdas supply
// the extra arguments that a command's document alone does not give.
const CommandMap kPublishCommands(CommandScope::Document, [](CommandMap& map) {
    map.Add(ID_EXPORT_SETTINGS, [](CZanvoDoc& document) { RunExportSettings(&document, ExportPage::Swf, false); })
        .EnabledIf(HasScenes);
    map.Add(ID_EXPORT_HTML, OnExportHtmlAndSwf).EnabledIf(HasScenes);
    map.Add(ID_EXPORT_SWF, ExportSwfWithDialog).EnabledIf(HasScenes);
    map.Add(ID_EXPORT_PROJECTOR, ExportProjectorWithDialog).EnabledIf(HasScenes);
    map.Add(ID_EXPORT_GIF, [](CZanvoDoc& document) { ExportRendered(document, ProducerExportKind::Gif); })
        .EnabledIf(HasScenes);
    map.Add(ID_EXPORT_PNG, [](CZanvoDoc& document) { ExportRendered(document, ProducerExportKind::Png); })
        .EnabledIf(HasScenes);
    map.Add(ID_EXPORT_AVI, [](CZanvoDoc& document) { ExportRendered(document, ProducerExportKind::Avi); })
        .EnabledIf(HasScenes);
    map.Add(ID_TEST_IN_BROWSER, OnTestInBrowser).EnabledIf(HasScenes);
    map.Add(ID_TEST_IN_PLAYER, OnTestInPlayer).EnabledIf(HasScenes);
    map.Add(ID_TEST_REPORT, ShowExportReport).EnabledIf(HasScenes);
});

} // namespace

std::function<QString(const ExportFileRequest&)>& ExportFileChooser()
{
    // Built at the first call and shared from then on. Since the caller gets a reference,
    // assigning to it replaces the dialog for the exports that follow.
    static std::function<QString(const ExportFileRequest&)> chooser = FileDialogChooser();
    return chooser;
}

bool OnExportHtmlAndSwf(CZanvoDoc& document)
{
    CDocObj& movie = *document.GetDocObj();
    bool upload = false;
    const QString path = ChooseExportFile(movie, kPageFile, IDS_PUBLISH_TITLE, IDS_HTML_FILTER, &upload);
    if (path.isEmpty() || !RunExportSettings(&document, ExportPage::Html, true))
        return false;
    // Declared outside the block so that the result outlives the batch and the wait cursor. Both
    // must be gone before the upload window or the question about editing appears.
    HtmlExportResult result;
    {
        const CDocUpdateBatch batch(&document);
        const WaitCursor wait;
        result = ExportHtml(movie, {.pagePath = path});
    }
    ShowExportSize(result.swfSize);
    RememberExportFolder(kPageFile, path, result.succeeded);
    // The path of the movie comes from the export's result, because the user chose only that of
    // the page.
    if (result.succeeded && upload)
        UploadExport(movie, {path, result.swfPath});
    // Comes last, so the upload has already been queued when the user is asked about editing the
    // page.
    if (result.succeeded)
        OfferToEditPage(path);
    return result.succeeded;
}

bool ExportSwfWithDialog(CZanvoDoc& document)
{
    CDocObj& movie = *document.GetDocObj();
    bool upload = false;
    const QString path = ChooseExportFile(movie, kSwfFile, IDS_EXPORT_SWF_TITLE, IDS_SWF_FILTER, &upload);
    if (path.isEmpty() || !RunExportSettings(&document, ExportPage::Swf, true))
        return false;
    // Below zero stands for an export that wrote nothing; the folder, the upload and the returned
    // answer all test for that same sign.
    qint64 size = -1;
    {
        const CDocUpdateBatch batch(&document);
        const WaitCursor wait;
        size = WriteSwfFile(movie, path);
    }
    ShowExportSize(size);
    RememberExportFolder(kSwfFile, path, size >= 0);
    // There is no page here, so the first member stays empty and only the movie and its extra
    // files are queued.
    if (size >= 0 && upload)
        UploadExport(movie, {QString(), path});
    return size >= 0;
}

bool ExportProjectorWithDialog(CZanvoDoc& document)
{
    CDocObj& movie = *document.GetDocObj();
    const QString path = ChooseExportFile(movie, kProjectorFile, IDS_EXPORT_PROJECTOR_TITLE, IDS_PROJECTOR_FILTER);
    if (path.isEmpty() || !RunExportSettings(&document, ExportPage::Swf, true))
        return false;
    // No window follows the writing in this command, so the batch and the cursor may last to the
    // end of the function instead of a block of their own.
    const CDocUpdateBatch batch(&document);
    const WaitCursor wait;
    // A projector is made by the same writer as a SWF, told apart by this option alone, and it
    // reports its size in the same way.
    const qint64 size = WriteSwfFile(movie, path, {.projector = true});
    ShowExportSize(size);
    return RememberExportFolder(kProjectorFile, path, size >= 0);
}

bool OnTestInBrowser(CZanvoDoc& document)
{
    CDocObj& movie = *document.GetDocObj();
    movie.CommitPendingTextEdit();
    HtmlExportResult result;
    {
        const CDocUpdateBatch batch(&document);
        const WaitCursor wait;
        result = WriteTestPage(movie);
    }
    ShowExportSize(result.swfSize);
    // The path is put together again from the test folder and the movie's base name, so it must
    // match the one that WriteTestPage uses: a movie called "intro" is opened as "intro.html" in
    // that folder. Nothing is opened when the writing failed.
    return result.succeeded && ShellOpenFile(GetTestFolder() + MovieFileBaseName(movie) + u".html"_qs).Report();
}

bool OnTestInPlayer(CZanvoDoc& document)
{
    CDocObj& movie = *document.GetDocObj();
    movie.CommitPendingTextEdit();
    TestMovie test;
    {
        const CDocUpdateBatch batch(&document);
        const WaitCursor wait;
        test = WriteTestMovie(movie);
    }
    // Leaves before the size is shown and the player started, since there is no test movie to
    // play.
    if (test.size < 0)
        return false;
    ShowExportSize(test.size);
    // The player is started for the lowest version that the movie needs, and the command's answer
    // is whether that start worked.
    return StartTestPlayer(test.path, movie.GetMinimumPlayerVersion()).Report();
}

void ShowExportReport(CZanvoDoc& document)
{
    CDocObj& movie = *document.GetDocObj();
    movie.CommitPendingTextEdit();
    // Filled inside the block but read after it, so that the report opens once the batch and the
    // wait cursor have ended. CSwf is built in place because the options are known only there.
    std::optional<CSwf> swf;
    {
        const CDocUpdateBatch batch(&document);
        const WaitCursor wait;
        SwfExportOptions options = MakeExportOptions(movie);
        // The same folder and name that the SWF export would propose; writeFile is then turned
        // off, as this command is after the sizes only.
        options.outputPath = GetFolderOption(FolderKind::SwfExport) + MovieFileBaseName(movie) + u".swf"_qs;
        options.writeFile = false;
        swf.emplace(movie, options);
        // Returning from inside the block still ends the batch and the cursor through their
        // destructors, and no report is shown.
        if (!swf->IsMovieReady())
            return;
        ShowExportSize(swf->GetWrittenSize());
    }
    swf->ShowSizeReport([](const QString& report) {
        CDetailsDlg dialog(nullptr, IDS_REPORT_TITLE);
        dialog.SetReportText(report);
        dialog.DoModal();
    });
}

namespace {

// Asks whether to export now and on later saves, and stores both switches however it is closed.
bool AskAboutExportOnSave()
{
    CXDialog dialog(IDS_EXPORT_ON_SAVE_TITLE, nullptr, QDialogButtonBox::Ok);
    auto* explanation = new QLabel(IDS_EXPORT_ON_SAVE_EXPLAINED);
    explanation->setWordWrap(true);
    dialog.AddWidget(explanation);
    // Returns the box so that its state can be read after the dialog has closed. The dialog is a
    // local of the function, so the boxes are still there at that point.
    const auto addBox = [&dialog](const QString& text, bool checked) {
        auto* box = new QCheckBox(text);
        box->setChecked(checked);
        dialog.AddWidget(box);
        return box;
    };
    // Starts ticked at each question and is not stored. The two boxes below start from the stored
    // preferences and are written back to them.
    QCheckBox* now = addBox(IDS_EXPORT_NOW, true);
    QCheckBox* onSave = addBox(IDS_EXPORT_WHEN_SAVING, kOptionExportOnSave.Get());
    QCheckBox* askAgain = addBox(IDS_ASK_AGAIN_ON_SAVE, kOptionAskAboutExportOnSave.Get());
    dialog.DoModal();
    kOptionExportOnSave.Set(onSave->isChecked());
    kOptionAskAboutExportOnSave.Set(askAgain->isChecked());
    // Choosing to export on every save counts for this save as well: with the first box off and
    // the second on, the answer is still yes.
    return now->isChecked() || onSave->isChecked();
}

} // namespace

void ExportAfterSave(CZanvoDoc& document)
{
    // A movie already exported since its last change, or one without scenes, ends here without a
    // question.
    if (!document.GetDocObj()->HasChangedSinceExport() || !HasScenes(document))
        return;
    // While asking is switched on, the dialog's answer decides; once it is off, the stored choice
    // decides silently.
    const bool wanted = kOptionAskAboutExportOnSave.Get() ? AskAboutExportOnSave() : kOptionExportOnSave.Get();
    // Runs the full SWF command, so the user still chooses the file and goes through the settings,
    // and may cancel there.
    if (wanted)
        ExportSwfWithDialog(document);
}

void OfferToEditPage(const QString& pagePath)
{
    // With the first preference on, the page opens without a question. With it off, the question
    // is put only if the second is on, and with both off nothing happens.
    if (kOptionEditHtmlOnExport.Get() || (kOptionAskAboutEditHtmlOnExport.Get() && AskYesNo(IDS_EDIT_EXPORTED_PAGE)))
        EditPage(pagePath);
}

} // namespace zanvo
