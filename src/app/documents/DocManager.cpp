/*
 * Owns the open documents and carries out what is done to them as a whole: creating, opening,
 * importing, saving, reverting and closing. New documents enter through Add and single ones leave
 * through Remove, while the workspace holds which one is active. An idle program shows either a
 * blank movie or a startup document, which has no scenes and gives way to the next document added.
 * File dialogs and imports are reached through the replaceable functions in services. The
 * documents report title changes and saves back to the manager as their observer.
 */
#include "app/documents/DocManager.h"

#include "app/documents/FileLists.h"
#include "exchange/UploadLibrary.h"
#include "framework/dialogs/Dialog.h"
#include "framework/standard/AboutDlg.h"
#include "model/document/Templates.h"
#include "panels/import/FileDialogEx.h"
#include "panels/import/ImportDialogs.h"
#include "panels/publishing/PublishCommands.h"
#include "platform/FileSpec.h"
#include "platform/HiddenMessages.h"
#include "platform/Options.h"
#include "platform/Progress.h"
#include "stage/workspace/Workspace.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <QFileDialog>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_STARTUP_DOCUMENT_TITLE, 7321, "Startup Screen");
ZANVO_TEXT(IDS_UPLOAD_STILL_RUNNING, 6229, "An FTP upload operation is still in progress.  Do you want to cancel it?");
ZANVO_TEXT(IDS_NEW_MOVIE_TITLE, 0, "Movie%1");
ZANVO_TEXT(IDS_OPEN_MOVIE_TITLE, 61440, "Open");
ZANVO_TEXT(IDS_SAVE_MOVIE_TITLE, 0, "Save As");
ZANVO_TEXT(IDS_SELECT_TEMPLATE_TITLE, 7426, "Select Template");
ZANVO_TEXT(IDS_SAVE_TEMPLATE_TITLE, 7425, "Save Template");
ZANVO_TEXT(IDS_MOVIE_FILES_FILTER, 0, "Zanvo Movies (*.zvo)");
ZANVO_TEXT(IDS_OTHER_FILES_FILTER, 0, "Zanvo Movie Backups (*.zbk);;All Files (*)");
ZANVO_TEXT(IDS_TEMPLATE_FILES_FILTER, 0, "Zanvo Studio Templates (*.zvo)");
ZANVO_TEXT(IDS_OPEN_IN_OTHER_TAB, 0, "%1 is open in another tab.\nClose it first, or choose another name.");
ZANVO_TEXT(IDS_OPENING_BACKUP, 6240,
           "You are opening a Zanvo Studio backup file.\n"
           "Any edits made will need to be saved to a different filename with a .ZVO extension.");
ZANVO_TEXT(IDS_CONFIRM_REVERT, 6204,
           "Revert will discard any changes to your movie\nand reload the previously saved file from disk.\n\n"
           "Do you wish to continue?");

// Saving would enter the half-typed value of the field.
bool IsTypingInField()
{
    const QWidget* focus = QApplication::focusWidget();
    const auto* list = qobject_cast<const QComboBox*>(focus);
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           (list && list->isEditable());
}

bool IsBackup(const QString& path)
{
    return CFileSpec(path).HasExtension(kBackupExtension);
}

// Serves both opening and saving; a cancelled dialog gives an empty list. The start may be a
// folder, a proposed file or empty, and an empty one leaves the dialog's own choice.
QStringList RunFileDialog(const FileRequest& request, QFileDialog::AcceptMode mode)
{
    const bool open = mode == QFileDialog::AcceptOpen;
    // The folder comes from the request; movies remember their own.
    CFileDialogEx dialog(open, {}, DefaultDialogParent(),
                         FDX_FILES | FDX_FILTERINDEX | FDX_NOLOCATION | (open ? FDX_PREVIEW : FDX_NOBACKUPEXT));
    dialog.setWindowTitle(request.title);
    dialog.setNameFilters(request.filter.split(u";;"_qs, Qt::SkipEmptyParts));
    dialog.SetKind(request.kind);
    const QFileInfo start(request.start);
    if (start.isDir())
        dialog.setDirectory(request.start);
    else if (!request.start.isEmpty())
        dialog.selectFile(request.start);
    if (!open)
        dialog.setDefaultSuffix(kMovieExtension.toString());
    else
        dialog.setFileMode(request.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return dialog.DoModal() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

} // namespace

DocumentServices DocumentServices::Defaults()
{
    // The order is that of the members of DocumentServices. For saving, value(0) turns a cancelled
    // dialog's empty list into an empty path.
    return {
        [](const FileRequest& request) { return RunFileDialog(request, QFileDialog::AcceptOpen); },
        [](const FileRequest& request) { return RunFileDialog(request, QFileDialog::AcceptSave).value(0); },
        [](CZanvoDoc& document, const QStringList& paths) { return ImportFilesByType(*document.GetDocObj(), paths); }};
}

bool IsMoviePath(const QString& path)
{
    return CFileSpec(path).HasExtension(kMovieExtension) || IsBackup(path);
}

QString GetDocumentTabLabel(const CZanvoDoc& document)
{
    QString label = document.GetTitle();
    if (label.endsWith(kMovieExtension, Qt::CaseInsensitive))
        label.chop(kMovieExtension.size());
    return document.IsModified() ? label + u'*' : label;
}

CXDocManager::CXDocManager(Workspace& workspace) : m_workspace(workspace) {}

CXDocManager::~CXDocManager()
{
    // The manager has to be off the observer lists, and the workspace has to let go of its
    // document, before the members are destroyed.
    for (const auto& document : m_documents)
        document->RemoveObserver(*this);
    m_workspace.SetActiveDocument(nullptr);
}

// Without an order given by use, the documents come in the order in which they were added. The
// vector is a copy, so callers may close documents while going through it, but the pointers still
// belong to the manager.
std::vector<CZanvoDoc*> CXDocManager::GetDocumentList(Order order) const
{
    std::vector<CZanvoDoc*> list;
    for (const auto& document : m_documents)
        list.push_back(document.get());
    if (order == Order::MostRecentlyUsed)
        std::ranges::sort(list, std::greater(), &CZanvoDoc::GetLastActivated);
    return list;
}

// Leaves out the startup document, which has nothing to save.
std::vector<CZanvoDoc*> CXDocManager::GetMovies() const
{
    std::vector<CZanvoDoc*> list = GetDocumentList();
    std::erase_if(list, [](const CZanvoDoc* document) { return !HasScenes(*document); });
    return list;
}

CZanvoDoc* CXDocManager::GetActiveDocument() const
{
    return m_workspace.ActiveDocument();
}

void CXDocManager::ActivateDocument(CZanvoDoc& document, bool touch)
{
    m_workspace.SetActiveDocument(&document);
    // Without the touch the document is shown but keeps its place in the most recently used order.
    if (touch)
        document.TouchActivity();
    if (!document.GetPathName().isEmpty())
        SetFolderOption(FolderKind::Movie, QFileInfo(document.GetPathName()).absolutePath());
    // The view is set up at the first activation and not in Add, as a document may be opened in
    // the background. The erase succeeds once for each document, so later activations keep the
    // view that the user has left.
    if (std::erase(m_neverShown, &document) > 0 && HasScenes(document))
        m_workspace.ResetNewView();
}

std::unique_ptr<CZanvoDoc> CXDocManager::CreateUntitled()
{
    auto document = std::make_unique<CZanvoDoc>();
    // The number is only proposed here; Add uses it up if the document stays without a path. After
    // Movie1, opening a saved movie or cancelling a template still leaves Movie2 for the next one.
    document->SetTitle(IDS_NEW_MOVIE_TITLE(m_untitledCount + 1));
    return document;
}

CZanvoDoc* CXDocManager::Add(std::unique_ptr<CZanvoDoc> document, bool replacesUntouched, bool activate)
{
    m_workspace.CommitPanelEdits();
    // Has to be found before the new document joins the list. A lone startup document gives way to
    // anything; a lone untitled and untouched movie gives way only on request. Open makes that
    // request and NewDocument does not, so choosing New twice leaves two movies.
    CZanvoDoc* only = m_documents.size() == 1 ? m_documents.front().get() : nullptr;
    const bool replaces =
        only && (!HasScenes(*only) || (replacesUntouched && only->GetPathName().isEmpty() && only->IsPristine()));
    CZanvoDoc& added = *m_documents.emplace_back(std::move(document));
    if (added.GetPathName().isEmpty() && HasScenes(added))
        ++m_untitledCount;
    added.AddObserver(*this);
    m_neverShown.push_back(&added);
    // A replaced document was the only one, so its successor has to become active even if the
    // caller wanted it in the background. This happens before Remove, so that the workspace does
    // not point to a destroyed document.
    if (activate || replaces || !GetActiveDocument())
        ActivateDocument(added);
    if (replaces)
        Remove(*only);
    NotifyDocumentListChanged();
    return &added;
}

// Expects the document to be in the list, and does not choose another active one: the callers do
// that beforehand.
void CXDocManager::Remove(CZanvoDoc& document)
{
    std::erase(m_neverShown, &document);
    const auto position = std::ranges::find(m_documents, &document, &std::unique_ptr<CZanvoDoc>::get);
    // It is destroyed only once the list is in order again.
    const std::unique_ptr<CZanvoDoc> removed = std::move(*position);
    m_documents.erase(position);
    NotifyDocumentListChanged();
}

void CXDocManager::AddIdleDocument()
{
    if (!IsStartupScreenOn()) {
        NewDocument();
        return;
    }
    auto document = std::make_unique<CZanvoDoc>();
    document->SetTitle(IDS_STARTUP_DOCUMENT_TITLE);
    Add(std::move(document), false);
}

void CXDocManager::EnsureDocument()
{
    if (m_documents.empty())
        AddIdleDocument();
}

CZanvoDoc* CXDocManager::NewDocument()
{
    auto document = CreateUntitled();
    document->OnNewDocument();
    return Add(std::move(document), false);
}

void CXDocManager::NewFromTemplate()
{
    const QString path = services
                             .chooseFilesToOpen({IDS_SELECT_TEMPLATE_TITLE, GetTemplatesFolder(),
                                                 IDS_TEMPLATE_FILES_FILTER, false, FileRequest::kTemplateFileKind})
                             .value(0);
    // An untitled document is prepared in either case, but it is dropped unless a template was
    // chosen and loads.
    if (auto document = CreateUntitled(); !path.isEmpty() && document->LoadTemplate(path))
        Add(std::move(document), false);
}

CZanvoDoc* CXDocManager::FindDocument(const QString& path) const
{
    // Canonical paths catch the same file reached through a link. They are empty for a file that
    // does not exist, so two missing files must not be compared by them; the plain comparison
    // still finds a document whose file has been deleted.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const auto& document : m_documents) {
        const QString& open = document->GetPathName();
        if (!open.isEmpty() &&
            (open == path || (!canonical.isEmpty() && QFileInfo(open).canonicalFilePath() == canonical)))
            return document.get();
    }
    return nullptr;
}

std::unique_ptr<CZanvoDoc> CXDocManager::Load(const QString& path)
{
    auto document = CreateUntitled();
    if (IsMoviePath(path))
        return document->OnOpenDocument(path) ? std::move(document) : nullptr;
    // The movie stays untitled, or Save would write a project over the picture that it was made from.
    document->OnNewDocument();
    if (!services.importFiles(*document, {path}))
        return nullptr;
    // Marked as modified so that closing asks about the imported content, which has no movie file
    // yet.
    document->SetModifiedFlag(true);
    return document;
}

CZanvoDoc* CXDocManager::Open(const QString& givenPath, bool activate)
{
    const QString path = QFileInfo(UnquotedPath(givenPath)).absoluteFilePath();
    // A file that is open already is not loaded again, so it cannot end up in two documents with
    // different changes.
    if (CZanvoDoc* open = FindDocument(path)) {
        if (activate)
            ActivateDocument(*open);
        return open;
    }
    std::unique_ptr<CZanvoDoc> loaded = Load(path);
    if (!loaded) {
        // A file that exists but fails to load stays in the recent list; only a missing one is
        // taken out.
        if (!QFileInfo::exists(path))
            RemoveRecentFile(path);
        return nullptr;
    }
    if (!IsBackup(path))
        AddRecentFile(path);
    CZanvoDoc* document = Add(std::move(loaded), true, activate);
    if (IsBackup(path))
        ShowWarning(IDS_OPENING_BACKUP);
    return document;
}

CZanvoDoc* CXDocManager::OpenDocumentFile(const QString& path)
{
    return Open(path, true);
}

// Opens the files in the background and activates just the last one that loaded: of a, b and c,
// with c failing, b ends up in front. If none loads, the active document stays.
void CXDocManager::OpenDocumentFiles(const QStringList& paths)
{
    CZanvoDoc* last = nullptr;
    for (const QString& path : paths) {
        if (CZanvoDoc* document = Open(path, false))
            last = document;
    }
    if (last)
        ActivateDocument(*last);
}

void CXDocManager::OpenWithDialog()
{
    const QString filter = IDS_MOVIE_FILES_FILTER.Text() + u";;"_qs + IDS_OTHER_FILES_FILTER.Text();
    OpenDocumentFiles(
        services.chooseFilesToOpen({IDS_OPEN_MOVIE_TITLE, GetFolderOption(FolderKind::Movie), filter, true}));
}

void CXDocManager::DropFiles(const QStringList& paths)
{
    QStringList movies;
    QStringList media;
    for (const QString& path : paths)
        (IsMoviePath(path) ? movies : media).append(path);
    if (!media.isEmpty()) {
        CZanvoDoc* active = GetActiveDocument();
        // The startup document cannot take media, so a new movie is made for it, as it is when
        // nothing is active. The media go in before the dropped movies are opened, since opening
        // those makes another document active.
        CZanvoDoc& document = active && HasScenes(*active) ? *active : *NewDocument();
        const CDocUpdateBatch batch(&document);
        services.importFiles(document, media);
        m_workspace.InvalidateStageAll();
    }
    OpenDocumentFiles(movies);
}

void CXDocManager::Revert(CZanvoDoc& document)
{
    // The path is passed as a copy, so the argument cannot change along with the document's own
    // path during the load.
    if (AskYesNo(IDS_CONFIRM_REVERT, Answer::No) && document.OnOpenDocument(QString(document.GetPathName())))
        m_workspace.ResetNewView();
}

CZanvoDoc::SavePathChooser CXDocManager::SavePathChooser(const CZanvoDoc& document)
{
    // Refers to the document, so the chooser must not outlive it. An empty answer stands for both
    // a cancelled dialog and a refused name.
    return [this, &document](const QString& suggestion) {
        // What is rescued from a backup is not to replace the movie itself by a slip.
        const QString start = IsBackup(document.GetPathName()) ? QFileInfo(suggestion).absolutePath() : suggestion;
        const QString path = services.chooseFileToSave({IDS_SAVE_MOVIE_TITLE, start, IDS_MOVIE_FILES_FILTER});
        // Two documents must not share one file, or each save would overwrite the other's. The
        // document's own path is allowed.
        const CZanvoDoc* other = path.isEmpty() ? nullptr : FindDocument(path);
        if (!other || other == &document)
            return path;
        ShowWarning(IDS_OPEN_IN_OTHER_TAB(path));
        return QString();
    };
}

bool CXDocManager::Save(CZanvoDoc& document)
{
    // Values still pending in the panels have to reach the document before it is written.
    document.CommitPanelEdits();
    return document.DoFileSave(SavePathChooser(document));
}

bool CXDocManager::SaveAs(CZanvoDoc& document)
{
    document.CommitPanelEdits();
    return document.DoSave(SavePathChooser(document));
}

void CXDocManager::SaveAsTemplate(CZanvoDoc& document)
{
    document.CommitPanelEdits();
    // Created first, so that the dialog has a folder to start in. The title may hold characters
    // that a file name cannot, hence the cleaning below.
    QDir().mkpath(GetTemplatesFolder());
    CFileSpec proposal(GetTemplatesFolder() + MakeFileNameSafe(document.GetTitle()));
    proposal.SetExtension(kMovieExtension.toString());
    const QString path =
        services.chooseFileToSave({IDS_SAVE_TEMPLATE_TITLE, proposal.GetPath(), IDS_TEMPLATE_FILES_FILTER});
    if (!path.isEmpty())
        document.SaveAsTemplate(path);
}

bool CXDocManager::SaveModified(CZanvoDoc& document)
{
    return document.SaveModified(SavePathChooser(document));
}

// Besides changed movies, this picks unchanged ones whose file was written by another version of
// the program, so that SaveAll brings them up to date. An untouched untitled movie is passed over.
bool CXDocManager::NeedsSaving(const CZanvoDoc& document)
{
    return document.IsModified() || (!document.GetPathName().isEmpty() &&
                                     document.GetDocObj()->GetCreatorVersion() != CDocObj::GetProgramCreator());
}

void CXDocManager::SaveAll()
{
    m_workspace.CommitPanelEdits();
    for (CZanvoDoc* document : GetMovies()) {
        // The result is ignored, so cancelling one movie does not keep the others from being
        // saved.
        if (NeedsSaving(*document))
            Save(*document);
    }
}

// True means that nothing stands in the way of closing, false that the user kept the document
// open.
bool CXDocManager::CloseDocument(CZanvoDoc& document)
{
    // A lone startup document stays. Without this return, AddIdleDocument could replace and
    // destroy it inside Add, and Remove below would then be given a document that is gone.
    if (!HasScenes(document) && m_documents.size() == 1)
        return true;
    if (!SaveModified(document))
        return false;
    if (m_documents.size() == 1) {
        // The idle document comes first, so the program is never without one. Add does not replace
        // a movie here because its second argument is false, which leaves the removal to the call
        // below.
        AddIdleDocument();
    } else if (&document == GetActiveDocument()) {
        // The list holds more than one document here, so after the erase at least one is left to
        // activate.
        std::vector<CZanvoDoc*> others = GetDocumentList(Order::MostRecentlyUsed);
        std::erase(others, &document);
        ActivateDocument(*others.front());
    }
    Remove(document);
    return true;
}

bool CXDocManager::CloseAllDocuments()
{
    // Stops at the first document that the user keeps open; those closed before it stay closed.
    // The idle document that follows the last one is not in this list, so it is not closed in
    // turn.
    return std::ranges::all_of(GetMovies(), [this](CZanvoDoc* document) { return CloseDocument(*document); });
}

bool CXDocManager::CloseOtherDocuments()
{
    return std::ranges::all_of(GetDocumentList(), [this](CZanvoDoc* document) {
        // The active document is skipped, so it stays the same throughout.
        return document == GetActiveDocument() || CloseDocument(*document);
    });
}

// Asks all the questions that could stop the program from closing, but closes no document itself.
// The upload is stopped last, so a cancelled save leaves it running.
bool CXDocManager::QueryCloseAll()
{
    if (!std::ranges::all_of(GetDocumentList(), [this](CZanvoDoc* document) { return SaveModified(*document); }))
        return false;
    if (GetUploadLibrary().IsUploadRunning() <= 0)
        return true;
    if (ShowMessageBox({.text = IDS_UPLOAD_STILL_RUNNING,
                        .buttons = MessageButtons::YesNo,
                        .icon = MessageIcon::Question,
                        .id = IDS_UPLOAD_STILL_RUNNING.id}) != Answer::Yes)
        return false;
    GetUploadLibrary().StopUpload();
    return true;
}

void CXDocManager::OnTitleChanged(CZanvoDoc& document)
{
    NotifyDocumentTitleChanged(document);
}

// False means that the moment was unsuitable, true that the movies were gone through, even if none
// needed saving.
bool CXDocManager::AutoSave()
{
    // A drag, a preview, a dialog, a long operation or a value being typed is left alone until the next time.
    if (m_workspace.IsStageDragging() || m_workspace.IsPreviewActive() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget() || IsProgressActive() || IsTypingInField())
        return false;
    m_workspace.CommitPanelEdits();
    // Tells OnSaved not to export, and is reset however the function is left.
    const QScopedValueRollback autoSaving(m_autoSaving, true);
    for (CZanvoDoc* document : GetMovies()) {
        // One that would have to ask waits for the user's own save.
        if (document->IsModified() && !document->GetPathName().isEmpty() && !IsBackup(document->GetPathName()) &&
            document->SavesWithoutAsking())
            document->OnSaveDocument(document->GetPathName());
    }
    return true;
}

// Runs for automatic saves as well; those refresh the recent files but do not export, which is
// left to the user's own saves.
void CXDocManager::OnSaved(CZanvoDoc& document)
{
    AddRecentFile(document.GetPathName());
    if (!m_autoSaving)
        ExportAfterSave(document);
}

} // namespace zanvo
