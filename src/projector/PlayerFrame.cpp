/*
 * Joins one player widget to a window: files, bytes in memory and the movie's own commands all end
 * in changes to that window. Both ways of opening go through FitToMovie once the player has
 * accepted the movie, so a failed open leaves title and size as they were. The movie's commands
 * arrive as events and reach OnFsCommand only from the event loop.
 */
#include "projector/PlayerFrame.h"

#include "framework/dialogs/FileIcons.h"
#include "framework/player/PlayerWidget.h"
#include "platform/CommonTexts.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLAYER_TITLE, 0, "Zanvo Player");
ZANVO_TEXT(IDS_PLAYER_FILE_MENU, 0, "&File");
ZANVO_TEXT(IDS_PLAYER_OPEN, 0, "&Open...");
ZANVO_TEXT(IDS_PLAYER_QUIT, 0, "&Quit");
ZANVO_TEXT(IDS_PLAYER_FULL_SCREEN, 0, "&Full Screen");
ZANVO_TEXT(IDS_PLAYER_OPEN_TITLE, 0, "Open Movie");
ZANVO_TEXT(IDS_PLAYER_FILTER, 0, "Movies (*.swf);;All Files (*)");
ZANVO_TEXT(IDS_PLAYER_CANNOT_OPEN, 0, "'%1' is no movie that this player can play.");

constexpr QSize kEmptySize{400, 300};

// Full screen goes on for "1" or for "true" in any case, so "TRUE" counts; every other argument,
// the empty one included, turns it off.
bool IsOn(const QString& argument)
{
    return argument.compare(u"true", Qt::CaseInsensitive) == 0 || argument == u"1";
}

} // namespace

PlayerFrame::PlayerFrame(Kind kind) : m_player(new PlayerWidget)
{
    setWindowTitle(IDS_PLAYER_TITLE);
    setCentralWidget(m_player);
    resize(kEmptySize);
    m_player->Control().events.fsCommand = [this](const QString& command, const QString& arguments) {
        // The movie is still playing: it must not be closed from inside.
        QTimer::singleShot(0, this, [this, command, arguments] { OnFsCommand(command, arguments); });
    };
    m_player->Control().events.message = [](const QString& text, bool isError) {
        if (isError)
            ReportWarning(text);
    };
    // A projector ends here without a menu bar, so the shortcuts below do not exist in it; Escape
    // and the movie's commands can still leave full screen.
    if (kind == Kind::Projector)
        return;
    QMenu* file = menuBar()->addMenu(IDS_PLAYER_FILE_MENU);
    file->addAction(IDS_PLAYER_OPEN, QKeySequence::Open, this, &PlayerFrame::ChooseFile);
    QAction* fullScreen = file->addAction(IDS_PLAYER_FULL_SCREEN, QKeySequence::FullScreen, this,
                                          [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    addAction(fullScreen);
    file->addSeparator();
    file->addAction(IDS_PLAYER_QUIT, QKeySequence::Quit, this, &QWidget::close);
}

bool PlayerFrame::OpenFile(const QString& path)
{
    // The trial open covers missing paths and plain files, and its handle is closed before the
    // player is given the path. A folder passes it by and fails the isFile test below, with the
    // other message.
    const QFileInfo file(path);
    // A file that is missing or cannot be read says why, rather than passing for a file of another kind.
    if (QFile readable(path); (!file.exists() || file.isFile()) && !readable.open(QIODevice::ReadOnly)) {
        ShowError(IDS_FILE_READ_ERROR(path, readable.errorString()));
        return false;
    }
    if (!file.isFile() || !m_player->Control().SetMovie(file.absoluteFilePath())) {
        ShowError(IDS_PLAYER_CANNOT_OPEN(path));
        return false;
    }
    FitToMovie(file.fileName());
    return true;
}

bool PlayerFrame::OpenBytes(const QByteArray& movie, const QString& folder, const QString& title)
{
    if (!m_player->Control().LoadMovieBytes(movie, folder + u"/movie.swf"_qs)) {
        ShowError(IDS_PLAYER_CANNOT_OPEN(title));
        return false;
    }
    FitToMovie(title);
    return true;
}

void PlayerFrame::ChooseFile()
{
    QFileDialog dialog(this, IDS_PLAYER_OPEN_TITLE, {}, IDS_PLAYER_FILTER);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    ListFilesByName(dialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenFile(dialog.selectedFiles().front());
}

void PlayerFrame::FitToMovie(const QString& title)
{
    setWindowTitle(title + u" - "_qs + IDS_PLAYER_TITLE());
    const QSize movie = m_player->sizeHint();
    if (movie.isEmpty() || isFullScreen())
        return;
    const QSize room = screen() ? screen()->availableSize() * 0.9 : movie;
    // What the window needs around the player, such as the menu bar, is measured from their
    // present sizes, so the window must be laid out by now; main shows it first. With a bar 22
    // high and 900 by 540 of room, a movie of 800 by 600 is cut to 800 by 518 and the window
    // becomes 800 by 540.
    const QSize extra = size() - m_player->size();
    resize(movie.boundedTo(room - extra) + extra);
}

void PlayerFrame::OnFsCommand(const QString& command, const QString& arguments)
{
    if (command.compare(u"quit", Qt::CaseInsensitive) == 0)
        close();
    else if (command.compare(u"fullscreen", Qt::CaseInsensitive) == 0)
        setWindowState(IsOn(arguments) ? windowState() | Qt::WindowFullScreen : windowState() & ~Qt::WindowFullScreen);
}

void PlayerFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isFullScreen())
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        QMainWindow::keyPressEvent(event);
}

} // namespace zanvo
