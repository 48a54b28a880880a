/*
 * Opens, creates and saves movies for the document. Opening reads into a separate movie that
 * ReplaceRoot swaps in on success; OnOpenDocument then gives the document its path, while a
 * template leaves the path empty so that the first save asks for one. Saving runs from DoFileSave,
 * through DoSave where a path has to be chosen, to OnSaveDocument and Store. Store only writes the
 * file, and its callers decide whether the document takes on the path and counts as saved.
 */
#include "model/document/ZanvoDoc.h"

#include "model/document/Templates.h"
#include "model/storage/ProjectFile.h"
#include "platform/CommonTexts.h"
#include "platform/FileSpec.h"
#include "platform/Options.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SAVE_OVER_OLD_FILE, 6169,
           "'%1' was saved using %2\nIf you save over it you will not be able to open it in %2\n"
           "Do you want to save over it?");
ZANVO_TEXT(IDS_SAVE_MODIFIED_BACKUP, 6239,
           "%s is a modified ZanvoStudio backup file.\nDo you want to save your changes to this file?\n\n"
           "Note: you cannot save the file with a .ZBK extension.");
ZANVO_TEXT(IDS_SAVE_MODIFIED_MOVIE, 0, "Save changes to %1?");
ZANVO_TEXT(IDS_OPENING_MOVIE, 0, "Opening %1");
ZANVO_TEXT(IDS_SAVING_MOVIE, 0, "Saving %1");

bool IsBackupPath(const QString& path)
{
    const CFileSpec file(path);
    return file.HasExtension(kBackupExtension) || file.GetName().endsWith(kBackupExtension, Qt::CaseInsensitive);
}

QString WithExtension(const QString& path, QStringView extension)
{
    CFileSpec file(path);
    file.SetExtension(extension.toString());
    return file.GetPath();
}

// "movie" becomes "movie.zvo", while a name that already has some extension is kept as it is.
QString WithDefaultExtension(const QString& path)
{
    return CFileSpec(path).GetExtension().isEmpty() ? WithExtension(path, kMovieExtension) : path;
}

// A result that is false without being Failed ends the operation without a message.
bool Report(const ProjectFileResult& result)
{
    if (result.status == ProjectFileResult::Status::Failed)
        ShowError(result.error);
    return bool(result);
}

} // namespace

// The path is stored in absolute form because IsOlderVersionFile compares it with another absolute
// path. The file's folder also becomes the one that DoSave suggests for a movie without a path.
void CZanvoDoc::SetPathName(const QString& path)
{
    const QFileInfo file(path);
    m_path = file.absoluteFilePath();
    SetFolderOption(FolderKind::Movie, file.absolutePath());
    SetTitle(file.fileName());
}

bool CZanvoDoc::Load(const QString& path)
{
    // The open movie stays as it is until the new one is whole.
    auto movie = std::make_unique<CDocObj>();
    ProjectFileResult result;
    {
        // The inner block ends the progress before Report can show an error.
        const ProgressScope progress(IDS_OPENING_MOVIE(QFileInfo(path).fileName()), true);
        result = LoadProjectFile(*movie, path);
    }
    if (!Report(result))
        return false;
    movie->CheckLoadedMovie(path);
    movie->SetName(m_title);
    // Both paths are emptied here, so callers must set theirs after Load returns, not before.
    m_path.clear();
    m_templatePath.clear();
    m_openedAt = TouchActivity();
    ReplaceRoot(std::move(movie));
    return true;
}

bool CZanvoDoc::OnOpenDocument(const QString& path)
{
    // The batch spans the load and the new path, so the views are updated once, when both are in
    // place.
    const CDocUpdateBatch batch(this);
    if (!Load(path))
        return false;
    SetPathName(path);
    return true;
}

bool CZanvoDoc::LoadTemplate(const QString& path)
{
    if (!Load(path))
        return false;
    m_templatePath = path;
    return true;
}

bool CZanvoDoc::TryDefaultTemplate()
{
    // A template that cannot be read is complained about once, not at every new movie, until it changes.
    static std::pair<QString, QDateTime> lastFailure;
    const QFileInfo file(GetDefaultTemplatePath());
    const std::pair state(file.absoluteFilePath(), file.lastModified());
    if (!file.isFile() || state == lastFailure)
        return false;
    const bool loaded = LoadTemplate(file.filePath());
    // Success stores an empty pair, so a failure after that is reported again, even for the same
    // file and time.
    lastFailure = loaded ? decltype(lastFailure)() : state;
    return loaded;
}

void CZanvoDoc::OnNewDocument()
{
    if (TryDefaultTemplate())
        return;
    // Reached without a usable default template: the movie starts with one scene, and the same
    // fields are reset as in Load.
    auto movie = std::make_unique<CDocObj>();
    movie->SetName(m_title);
    movie->AddFirstScene();
    m_path.clear();
    m_templatePath.clear();
    m_openedAt = TouchActivity();
    ReplaceRoot(std::move(movie));
}

bool CZanvoDoc::IsOlderVersionFile(const QString& path) const
{
    const QString& creator = m_root->GetCreatorVersion();
    // A movie without a creator counts as old, as does "ZanvoStudio 2007", but "ZanvoStudio 2010"
    // does not. The path must also be the document's own, so saving an old movie under another
    // path raises no question here.
    const bool isOld = creator.isEmpty() || creator.startsWith(u"ZanvoStudio 200");
    return isOld && QFileInfo(path).absoluteFilePath() == m_path;
}

bool CZanvoDoc::ConfirmOverwritingOldFile(const QString& path) const
{
    if (!IsOlderVersionFile(path))
        return true;
    const QString& creator = m_root->GetCreatorVersion();
    return AskYesNo(IDS_SAVE_OVER_OLD_FILE(path, creator.isEmpty() ? QStringLiteral("Zanvo V2") : creator));
}

bool CZanvoDoc::SavesWithoutAsking() const
{
    // These are the two states in which Store may have to ask, so a change to its questions
    // belongs here as well.
    return !m_root->IsSymbolEditorOpen() && !IsOlderVersionFile(m_path);
}

// Writes the movie but leaves the document's path and modified flag alone. False means refused,
// declined or failed.
bool CZanvoDoc::Store(const QString& path)
{
    if (CFileSpec(path).HasExtension(kBackupExtension)) {
        ShowWarning(IDS_CANNOT_SAVE_AS_BACKUP);
        return false;
    }
    // Typing that is still pending has to reach the movie before it is written, or the file would
    // lack it.
    m_root->CommitPendingTextEdit();
    if (!m_root->ConfirmCloseSymbolEditor() || !ConfirmOverwritingOldFile(path))
        return false;

    // A movie that was rescued from its backup must not have that backup replaced by the broken file.
    const QString backupPath = IsBackupPath(m_path) ? QString() : WithExtension(path, kBackupExtension);
    // The file gets the current program as creator and its own file name as movie name. Both are
    // put back after success and failure alike, so a failed save or a template save leaves an old
    // movie still recognized as old.
    const QString creator = m_root->GetCreatorVersion();
    m_root->SetCreatorVersion(CDocObj::GetProgramCreator());
    m_root->SetName(QFileInfo(path).fileName());
    ProjectFileResult result;
    {
        const ProgressScope progress(IDS_SAVING_MOVIE(QFileInfo(path).fileName()), true);
        result = SaveProjectFile(*m_root, path, backupPath);
    }
    m_root->SetName(m_title);
    m_root->SetCreatorVersion(creator);
    return Report(result);
}

bool CZanvoDoc::OnSaveDocument(const QString& path)
{
    {
        // The block closes the batch before OnSaved goes out, so observers hear of the save after
        // the update, unless an outer batch is still open.
        const CDocUpdateBatch batch(this);
        if (!Store(path))
            return false;
        // Store has put the old creator back; now that the file is written, the open movie takes
        // the new one and is no longer asked about.
        m_root->SetCreatorVersion(CDocObj::GetProgramCreator());
        SetModifiedFlag(false);
        SetPathName(path);
        RefreshTrees();
        RefreshPanel(DocumentPanel::Components);
    }
    Notify([this](DocumentObserver& observer) { observer.OnSaved(*this); });
    return true;
}

// Unlike OnSaveDocument this keeps the path, title and modified flag, because the template is only
// a copy of the movie.
bool CZanvoDoc::SaveAsTemplate(const QString& path)
{
    const CDocUpdateBatch batch(this);
    if (!Store(WithDefaultExtension(path)))
        return false;
    RefreshPanel(DocumentPanel::Components);
    return true;
}

bool CZanvoDoc::SaveAsDefault()
{
    const QString path = GetDefaultTemplatePath();
    // The templates folder may not exist yet, so it is made before the save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return SaveAsTemplate(path);
}

bool CZanvoDoc::DoSave(const SavePathChooser& choosePath)
{
    const QString name = m_title.isEmpty() ? IDS_UNTITLED_MOVIE.Text() : m_title;
    const QString suggestion = m_path.isEmpty() ? GetFolderOption(FolderKind::Movie) + MakeFileNameSafe(name) : m_path;
    // A movie opened from "a.zbk" is offered as "a.zvo". An empty answer from the chooser ends the
    // save with false.
    const QString path = choosePath(WithExtension(suggestion, kMovieExtension));
    return !path.isEmpty() && OnSaveDocument(WithDefaultExtension(path));
}

bool CZanvoDoc::DoFileSave(const SavePathChooser& choosePath)
{
    const QFileInfo file(m_path);
    // A movie without a path, a backup or a write-protected file needs a new path. A file that has
    // since disappeared does not: it is written again at its old place.
    if (m_path.isEmpty() || CFileSpec(m_path).HasExtension(kBackupExtension) || (file.exists() && !file.isWritable()))
        return DoSave(choosePath);
    return OnSaveDocument(m_path);
}

// True means that the caller may go on, because nothing was changed, the user declined to save, or
// the save succeeded.
bool CZanvoDoc::SaveModified(const SavePathChooser& choosePath)
{
    // Panel edits come first, since applying them can turn an unmodified movie into a modified
    // one.
    CommitPanelEdits();
    if (!IsModified())
        return true;
    if (CFileSpec(m_path).HasExtension(kBackupExtension)) {
        // Answering no gives up the changes and lets the caller go on; answering yes and then
        // leaving the chooser empty stops it.
        return !AskYesNo(IDS_SAVE_MODIFIED_BACKUP(m_title)) || DoSave(choosePath);
    }
    const Answer answer = ShowMessageBox({.text = IDS_SAVE_MODIFIED_MOVIE(m_root->GetDisplayName()),
                                          .buttons = MessageButtons::YesNoCancel,
                                          .icon = MessageIcon::Question});
    return answer == Answer::No || (answer == Answer::Yes && DoFileSave(choosePath));
}

} // namespace zanvo
