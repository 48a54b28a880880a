/*
 * Extends Qt's file dialog with a memory of its state, an optional preview and an optional upload
 * check box. A caller constructs it, calls SetKind to load what was remembered for a kind of file,
 * and then DoModal, which runs the dialog and stores the choices. While it is open, a timer saves
 * view mode and frame. A changed selection goes through UpdatePreview, which notes a pending file
 * and either plays it at once or leaves it to a delay timer and ShowPending. Closing waits until
 * the preview has stopped loading. Two functions at the end use the dialog for importing and
 * exporting lists.
 */
#include "panels/import/FileDialogEx.h"

#include "framework/dialogs/FileIcons.h"
#include "framework/window/Placement.h"

#include "panels/import/Picture.h"
#include "panels/media/MovieView.h"

#include "platform/CommonTexts.h"
#include "platform/Options.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QtEndian>

#include <chrono>
#include <thread>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PREVIEW_CHECK, 0, "Preview");
ZANVO_TEXT(IDS_UPLOAD_CHECK, 0, "Upload by FTP");
ZANVO_TEXT(IDS_REPLACE_FILE, 6234, "%s already exists\nDo you want to replace it?");
ZANVO_TEXT(IDS_REPLACE_CAPTION, 6235, "Save As");

constexpr QStringView kSection = u"FileDialog";
constexpr QSize kPreviewSize{220, 180};
// The stored view modes: those of the list control, of which this dialog has two.
constexpr int kDetailViewMode = 1;
constexpr int kListViewMode = 3;
// A quick run through the list previews only where it stops.
constexpr int kPreviewDelay = 100;
constexpr auto kIdlePoll = std::chrono::milliseconds(20);
constexpr int kSaveInterval = 1000;
// "Pos" holds left, top, right and bottom of the frame, each four bytes, low byte first.
constexpr qsizetype kPositionBytes = 16;

// In lower case and without the dot, as IsMovieFile compares them.
constexpr QStringView kMovieExtensions[] = {u"mov", u"wmv", u"wm", u"avi", u"mpg", u"mpeg", u"asf", u"moov", u"qt"};

// Entry("Findex-%1-%2", true, 3) gives "Findex-1-3". Opening and saving are thus remembered apart,
// while the folder and the upload check use keys with the kind alone and share them.
QString Entry(const char* format, bool open, int kind)
{
    return QString::fromLatin1(format).arg(open ? 1 : 0).arg(kind);
}

} // namespace

// Turns label and pattern pairs parted by bars into Qt's form: "Images
// (*.png)|*.png;*.jpg|All|*.*" becomes "Images (*.png *.jpg)" and "All (*.*)". Empty parts are
// skipped, so closing bars do no harm, but an empty label would shift the pairs. A last label
// without patterns is dropped.
QStringList CFileDialogEx::ConvertFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2) {
        QStringList patterns = parts[index + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        // A label that names its patterns already loses them: the dialog shows the patterns that it applies.
        QString label = parts[index].trimmed();
        if (const qsizetype open = label.lastIndexOf(u" (*"_qs); open > 0 && label.endsWith(u')'))
            label.truncate(open);
        filters.append(label + " (" + patterns.join(u' ') + u')');
    }
    return filters;
}

CFileDialogEx::CFileDialogEx(bool open, const QString& filter, QWidget* parent, unsigned options, unsigned flags)
    : QFileDialog(parent), m_options(options), m_open(open), m_overwritePrompt(!open && (flags & kOverwritePrompt))
{
    // The code below reaches into the dialog's grid layout and looks up its name box, which exist
    // only in Qt's own dialog, not in the system's.
    setOption(QFileDialog::DontUseNativeDialog);
    ListFilesByName(*this);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The dialog asks about replacing a file itself, once.
    setOption(QFileDialog::DontConfirmOverwrite);
    setNameFilters(ConvertFilter(filter));
    if (options & FDX_FTPUPLOAD) {
        m_ftpUpload = new QCheckBox(IDS_UPLOAD_CHECK, this);
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(m_ftpUpload, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Only set up here; DoModal starts it after the stored frame has been restored.
    m_saveTimer = new QTimer(this);
    m_saveTimer->setInterval(kSaveInterval);
    connect(m_saveTimer, &QTimer::timeout, this, [this] {
        SaveViewMode();
        SavePosition();
    });
    // What follows is for the preview alone. Without it the check box and the views are not
    // created, so other methods test m_preview or m_previewOn before using them.
    if (!(options & FDX_PREVIEW))
        return;
    m_preview = new CPicture(this, true, true, true);
    m_preview->setObjectName(u"preview"_qs);
    m_preview->setMinimumSize(kPreviewSize);
    m_previewDelay = new QTimer(this);
    m_previewDelay->setSingleShot(true);
    m_previewDelay->setInterval(kPreviewDelay);
    connect(m_previewDelay, &QTimer::timeout, this, &CFileDialogEx::ShowPending);
    m_movieView = new CMOVView(this);
    m_movieView->setObjectName(u"movieView"_qs);
    m_movieView->setMinimumSize(kPreviewSize);
    m_movieView->hide();
    m_previewOn = new QCheckBox(IDS_PREVIEW_CHECK, this);
    // Set before the toggled handler is connected, so this does not start a preview.
    m_previewOn->setChecked(true);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Read before anything is added, since the first widget in a new column raises the count.
        // Both views get the same cells, of which one view is shown at a time, and the last row is
        // left for the check box.
        const int column = grid->columnCount();
        grid->addWidget(m_preview, 0, column, grid->rowCount() - 1, 1);
        grid->addWidget(m_movieView, 0, column, grid->rowCount() - 1, 1);
        grid->addWidget(m_previewOn, grid->rowCount() - 1, column);
    }
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { UpdatePreview(path); });
    // A name typed into the box is previewed when the box is left; in another folder it may name nothing.
    if (auto* name = findChild<QLineEdit*>(u"fileNameEdit"_qs)) {
        connect(name, &QLineEdit::editingFinished, this, [this, name] { UpdatePreview(name->text()); });
        connect(this, &QFileDialog::directoryEntered, this, [this, name] { UpdatePreview(name->text()); });
    }
    connect(m_previewOn, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            m_preview->show();
            // Forced, because switching the preview off keeps m_currentFile: for the same file
            // UpdatePreview would otherwise return early and leave the view empty.
            UpdatePreview(selectedFiles().value(0), true);
        } else {
            m_previewDelay->stop();
            m_preview->Stop();
            m_movieView->Close();
            m_preview->hide();
            m_movieView->hide();
        }
    });
}

// Kind 0 means that nothing is remembered except the frame, which belongs to no kind. To take
// effect on the dialog, this has to run before DoModal.
void CFileDialogEx::SetKind(int kind)
{
    m_kind = kind;
    if (kind == 0)
        return;
    if (!(m_options & FDX_NOLOCATION)) {
        // Until the kind has a folder of its own, the one where movies are kept.
        QString folder = GetProfileString(kSection, QStringLiteral("Location-%1").arg(kind));
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = GetFolderOption(FolderKind::Movie);
        if (QFileInfo(folder).isDir())
            setDirectory(folder);
    }
    if (m_options & FDX_FILTERINDEX) {
        // Stored counting from 1. A 0 or a number beyond the present filters leaves the dialog's
        // own choice.
        const int index = GetProfileInt(kSection, Entry("Findex-%1-%2", m_open, kind));
        if (index > 0 && index <= nameFilters().size())
            selectNameFilter(nameFilters().at(index - 1));
    }
    if (m_ftpUpload)
        m_ftpUpload->setChecked(GetProfileInt(kSection, QStringLiteral("ftp-%1").arg(kind)) != 0);
    // A kind seen for the first time starts with the preview on. Where this changes the box, the
    // toggled handler runs and hides or shows the views.
    if (m_previewOn)
        m_previewOn->setChecked(GetProfileInt(kSection, Entry("Preview-%1-%2", m_open, kind), 1) != 0);
    setViewMode(GetProfileInt(kSection, Entry("ViewMode-%1-%2", m_open, kind), kListViewMode) == kDetailViewMode
                    ? QFileDialog::Detail
                    : QFileDialog::List);
}

int CFileDialogEx::DoModal()
{
    // Once the dialog is up and has its size.
    QTimer::singleShot(0, this, [this] {
        // Restoring comes before the timer starts; otherwise a tick could write the initial frame
        // over the stored one before it is read.
        RestorePosition();
        m_saveTimer->start();
    });
    const int result = exec();
    m_saveTimer->stop();
    if (m_kind == 0)
        return result;
    // The folder is remembered only when a file was accepted. The filter and the check boxes below
    // are stored after Cancel too.
    if (result == QDialog::Accepted && !(m_options & FDX_NOLOCATION) && !selectedFiles().isEmpty())
        WriteProfileString(kSection, QStringLiteral("Location-%1").arg(m_kind),
                           QFileInfo(selectedFiles().front()).absolutePath());
    // A filter that is not found gives -1 and so is stored as 0, which SetKind takes as no choice.
    if (m_options & FDX_FILTERINDEX)
        WriteProfileInt(kSection, Entry("Findex-%1-%2", m_open, m_kind),
                        int(nameFilters().indexOf(selectedNameFilter())) + 1);
    if (m_ftpUpload)
        WriteProfileInt(kSection, QStringLiteral("ftp-%1").arg(m_kind), m_ftpUpload->isChecked() ? 1 : 0);
    if (m_previewOn)
        WriteProfileInt(kSection, Entry("Preview-%1-%2", m_open, m_kind), m_previewOn->isChecked() ? 1 : 0);
    return result;
}

void CFileDialogEx::SaveViewMode()
{
    if (m_kind == 0)
        return;
    const int mode = viewMode() == QFileDialog::Detail ? kDetailViewMode : kListViewMode;
    // The timer calls this every second, so an unchanged mode is not written again.
    if (mode == m_lastViewMode)
        return;
    WriteProfileInt(kSection, Entry("ViewMode-%1-%2", m_open, m_kind), mode);
    m_lastViewMode = mode;
}

void CFileDialogEx::SavePosition()
{
    const QRect frame = frameGeometry();
    QByteArray bytes(kPositionBytes, 0);
    // Right and bottom are stored as the edge just past the frame: left 100 and width 400 give
    // 500, where QRect::right() would say 499.
    const qint32 edges[] = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    for (int index = 0; index < 4; ++index)
        qToLittleEndian(edges[index], bytes.data() + 4 * index);
    WriteProfileBinary(kSection, u"Pos", bytes);
}

void CFileDialogEx::RestorePosition()
{
    const QByteArray bytes = GetProfileBinary(kSection, u"Pos");
    if (bytes.size() != kPositionBytes)
        return;
    const auto edge = [&bytes](int index) { return qFromLittleEndian<qint32>(bytes.constData() + 4 * index); };
    // Takes back the one that the stored edges lie beyond QRect's: 100 and 500 become 100 to 499,
    // again 400 wide.
    const QRect stored(QPoint(edge(0), edge(1)), QPoint(edge(2) - 1, edge(3) - 1));
    if (!stored.isValid())
        return;
    const QRect frame = frameGeometry();
    if (stored != frame) {
        // Qt's move() counts from the frame's corner but resize() sets the size without the frame,
        // so the border is subtracted. Otherwise the dialog would grow by its border each time it
        // is opened.
        const QSize border = frame.size() - size();
        move(stored.topLeft());
        resize(stored.size() - border);
    }
    const QRect desktop = GetDesktopRect(stored.center());
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int right = stored.left() + stored.width();
    // Checks that enough of the frame can be seen and grasped. On a desktop of 1920 by 1080 at 0,0
    // with a caption of 30, the dialog is centred anew if its right edge is below 10, its left
    // above 1910, or its top at -30 or less or at 1076 or more.
    if (right < desktop.left() + 10 || stored.left() > desktop.left() + desktop.width() - 10 ||
        stored.top() <= desktop.top() - caption || stored.top() >= desktop.top() + desktop.height() - 4) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QPoint centre = owner ? owner->frameGeometry().center() : desktop.center();
        move(centre - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

bool CFileDialogEx::IsFtpUploadOn() const
{
    return m_ftpUpload && m_ftpUpload->isChecked();
}

void CFileDialogEx::accept()
{
    const QString path = selectedFiles().value(0);
    // Returning without calling the base class keeps the dialog open, so the user can choose
    // another name. Declining the question below does the same.
    if ((m_options & FDX_NOBACKUPEXT) && QFileInfo(path).suffix().compare(u"zbk", Qt::CaseInsensitive) == 0) {
        ShowWarning(IDS_CANNOT_SAVE_AS_BACKUP);
        return;
    }
    if (m_overwritePrompt && QFileInfo(path).isFile()) {
        Message question{IDS_REPLACE_FILE.Text().replace(u"%s"_qs, path), MessageButtons::YesNo, MessageIcon::Warning};
        question.caption = IDS_REPLACE_CAPTION;
        if (ShowMessageBox(question) != Answer::Yes)
            return;
    }
    QFileDialog::accept();
}

// Both OK and Cancel end here, so a load is brought to its end before the dialog closes either
// way.
void CFileDialogEx::done(int result)
{
    WaitForPreviewIdle();
    QFileDialog::done(result);
}

void CFileDialogEx::WaitForPreviewIdle()
{
    // Catches a change of view made since the timer's last tick.
    SaveViewMode();
    if (!m_preview)
        return;
    m_previewDelay->stop();
    m_movieView->Close();
    while (m_preview->IsBusy()) {
        // Asked again on each round, followed by a pause of 20 ms. Events are processed so that
        // work queued for this thread can go on while it waits; user input is held back, so
        // nothing can be clicked in a dialog that is closing.
        m_preview->RequestStop();
        std::this_thread::sleep_for(kIdlePoll);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void CFileDialogEx::UpdatePreview(const QString& path, bool force)
{
    if (!m_preview || !m_previewOn->isChecked())
        return;
    // Of several chosen files, the first.
    QString file = path.trimmed();
    // Several chosen names stand in the box in quotes: from "a.png" "b.png" the text between the
    // first two quotes, a.png, is taken.
    if (file.contains(u'"'))
        file = file.section(u'"', 1, 1).remove(u'"');
    // A typed name is in the dialog's folder.
    if (!file.isEmpty())
        file = directory().absoluteFilePath(file);
    // An empty file has nothing to show, and a file that the system makes up as it is read (under /proc) says it
    // is empty: reading it may never end.
    if (file.isEmpty() || !QFileInfo(file).isFile() || QFileInfo(file).size() == 0) {
        // Forgetting the file lets the same one be previewed again when it is chosen next.
        m_currentFile.clear();
        m_previewDelay->stop();
        m_preview->Stop();
        m_movieView->Close();
        return;
    }
    if (file == m_currentFile && !force)
        return;
    // Has to be worked out before m_currentFile is replaced. It tells below whether a busy picture
    // view matters: going from movie to movie does not wait for it.
    const bool wasMovie = !m_currentFile.isEmpty() && IsMovieFile(m_currentFile);
    m_currentFile = file;
    m_preview->RequestStop();
    const bool movie = IsMovieFile(file);
    m_preview->setVisible(!movie);
    m_movieView->setVisible(movie);
    m_previewDelay->stop();
    // There is one pending file, so a newer choice replaces one that was still waiting for the
    // timer.
    m_pendingFile = file;
    // A quick run through the list previews only where it stops; a movie after a picture that still loads waits
    // for it.
    if (!movie || (!wasMovie && m_preview->IsBusy()))
        m_previewDelay->start();
    else
        PlayPending();
}

bool CFileDialogEx::IsMovieFile(const QString& path)
{
    // Only the part after the last dot counts: "clip.old.MOV" gives "mov" and is a movie.
    const QString extension = QFileInfo(path).suffix().toLower();
    return std::ranges::find(kMovieExtensions, QStringView(extension)) != std::end(kMovieExtensions);
}

void CFileDialogEx::ShowPending()
{
    if (IsMovieFile(m_pendingFile)) {
        PlayPending();
        return;
    }
    // The next picture waits until the last load has given up.
    if (m_preview->IsBusy()) {
        // Starts the same delay again, so this method returns every 100 ms until the view is free,
        // without blocking the dialog.
        m_previewDelay->start();
        return;
    }
    m_preview->Stop();
    m_movieView->Close();
    m_preview->ShowFile(m_pendingFile);
}

void CFileDialogEx::PlayPending()
{
    m_preview->Stop();
    m_movieView->Close();
    if (m_movieView->Open(m_pendingFile))
        m_movieView->Play();
}

QString AskListImportFile(QWidget* parent, const QString& filter, int kind)
{
    // With no options set, the dialog has neither preview nor upload box and does not remember the
    // filter, but it does remember the folder for the kind.
    CFileDialogEx dialog(true, filter, parent, 0);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("xml");
    dialog.SetKind(kind);
    if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

std::pair<QString, bool> AskListExportFile(QWidget* parent, const QString& filter, int kind)
{
    CFileDialogEx dialog(false, filter, parent, FDX_FILTERINDEX);
    dialog.setDefaultSuffix("xml");
    dialog.SetKind(kind);
    if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The second value is true when the second filter of the list was chosen. After Cancel the
    // path is empty and the value false, so callers should look at the path first.
    return {dialog.selectedFiles().front(), dialog.nameFilters().indexOf(dialog.selectedNameFilter()) == 1};
}

} // namespace zanvo
