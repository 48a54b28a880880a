/*
 * Ties the workspace, the documents, the docked panels, the toolbars and the menus together in the
 * main window. The constructor sets these up, and RestoreWindow then gives the window its place
 * and layout, which closeEvent stores for the next run. Changes to the documents all lead to
 * UpdateForDocuments, which switches between the movie and the start page. Panels are registered
 * with the dock area by id and fetched when it asks for them; OnPanelCreated puts each into its
 * dock. An event filter on the whole application handles the Tab key and the tip of the close
 * button.
 */
#include "app/frame/ZanvoFrame.h"

#include "app/customize/CustomizeDialog.h"
#include "app/customize/KeyMap.h"
#include "app/frame/MainMenus.h"
#include "app/frame/StartPage.h"
#include "app/frame/StatusBar.h"
#include "exchange/UploadLibrary.h"
#include "framework/docking/DockArea.h"
#include "framework/look/Look.h"
#include "framework/standard/AboutDlg.h"
#include "framework/window/Placement.h"
#include "model/document/Templates.h"
#include "model/symbol/SceneObj.h"
#include "panels/TextPropPage.h"
#include "platform/Product.h"
#include "platform/Progress.h"
#include "platform/Settings.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/WindowCommandIds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace zanvo {

namespace {

// The look last applied; written for whoever reads the settings, the frame always starts in its own look.
constexpr Option<int> kApplicationLook{u"VisualManager", u"ApplicationLook"};

ZANVO_TEXT(IDS_CLOSE_THIS_MOVIE, 7199, "Close this movie");

// Written by closeEvent and read by RestoreWindow, in the same section as the layout.
constexpr QStringView kPlacementEntry = u"Placement";
constexpr double kFirstSizeOfScreen = 0.85;
// On a screen no taller than this the first window covers it all, even where no window manager maximises it.
constexpr int kSmallScreenHeight = 900;

// Web addresses and other items that are not files are left out. An empty result means that there
// is nothing to open.
QStringList LocalFilesOf(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// The innermost thing being edited is closed first: an open symbol editor, then a movie clip, then
// the movie itself. Without a movie the result is the plain close command, so the button always
// has one.
CommandId CloseCommandFor(const CDocObj* movie)
{
    if (movie && movie->IsSymbolEditorOpen())
        return ID_CLOSE_SYMBOL_EDITOR_BUTTON;
    const CSceneObj* timeline = movie ? movie->GetEditingTimelineWithFrames() : nullptr;
    return timeline && timeline->IsSpriteObj() ? ID_CLOSE_MOVIE_CLIP_BUTTON : ID_FILE_CLOSE;
}

QString CloseButtonTip(CommandId command)
{
    if (command == ID_FILE_CLOSE)
        return IDS_CLOSE_THIS_MOVIE;
    if (command == ID_CLOSE_SYMBOL_EDITOR_BUTTON)
        return CommandPrompt(command);
    return Commands().Action(command)->toolTip();
}

} // namespace

// Members are built in the order in which the header declares them, so m_docks and m_toolbars
// exist when m_layouts takes references to them. The dock area and the status bar start without a
// parent and are handed to the window below.
CZanvoFrame::CZanvoFrame()
    : m_docks(new DockArea),
      m_statusBar(new CXStatusBar(m_documents)),
      m_closeButton(new QToolButton),
      m_layouts(*this, *m_docks, m_toolbars),
      m_minutes(new QTimer(this))
{
    MakeCurrent();
    SetApplicationLook(kZanvoStudioLook);
    setAcceptDrops(true);
    setCentralWidget(m_docks);
    setStatusBar(m_statusBar);
    Commands().AddActionsTo(*this);
    ApplyKeyMap();
    m_menus = std::make_unique<MainMenus>(*menuBar(),
                                          MainMenus::Lists{[this] { return m_documentCommands.BuildMovieListMenu(); },
                                                           [this] { return m_layouts.LayoutItems(); },
                                                           [this] { return m_toolbars.Items(); }});
    CreatePanels();
    AddCommands();
    // Called once by hand, so that the close button and the status bar have their contents before
    // the first notification comes.
    OnViewsUpdated();
    OnStatusValuesChanged();
    // On the application rather than on the frame, as the keys to be caught go to whichever
    // control has the focus.
    qApp->installEventFilter(this);
    for (const QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::availableGeometryChanged, m_docks, &DockArea::KeepFloatingGroupsOnScreen);
    connect(m_minutes, &QTimer::timeout, this, &CZanvoFrame::OnMinutePassed);
    m_minutes->start(std::chrono::minutes(1));
}

// The interval of the automatic save is read each time, so that a new preference holds at once.
void CZanvoFrame::OnMinutePassed()
{
    const int interval = kOptionAutoSave.Get();
    // With an interval of 10, nine ticks return here and the tenth saves. If that save has to
    // wait, the count stays at 10 and the next tick, 11, tries again. While the interval is zero
    // or less the count stands still.
    if (interval <= 0 || ++m_minutesSinceAutoSave < interval)
        return;
    // One that had to wait is tried again a minute later.
    if (m_documents.AutoSave())
        m_minutesSinceAutoSave = 0;
}

CZanvoFrame::~CZanvoFrame()
{
    // Widgets still send events while they are torn down, and these must not reach eventFilter
    // when its members are going away.
    qApp->removeEventFilter(this);
    ShutDown();
    // These refer to members, which the base class would outlive.
    delete m_docks;
    delete m_statusBar;
}

// Registers the panels without making them: the dock area gets a name and a function that fetches
// the panel when it is needed. Ids without a factory are skipped, so they have no dock.
void CZanvoFrame::CreatePanels()
{
    for (const PanelId id : AllPanels()) {
        if (FindPanelFactory(id))
            m_docks->AddPanel(static_cast<int>(id), PanelName(id), [this, id] { GetPanel(id); });
    }
    m_docks->SetCentreButton(m_closeButton);
    connect(m_docks, &DockArea::PanelMenuOpening, this, [this](int id, QMenu& menu) {
        if (CTextPropPage* panel = GetPanel(static_cast<PanelId>(id)))
            panel->OnPanelMenu(menu);
    });
}

void CZanvoFrame::AddCommands()
{
    m_commands.Add(ID_APP_EXIT, [this] { close(); });
    m_commands.Add(ID_RESET_SETTINGS, [this] { ResetSettings(); }).EnabledIf([this] {
        return m_settingsReset.IsEnabled();
    });
    m_commands.Add(ID_HIDE_PANELS, [this] { m_docks->ToggleHidePanels(); }).CheckedIf([this] {
        return m_docks->ArePanelsHidden();
    });
    // isHidden() is the bar's own state, which holds even while the frame itself is not on screen.
    m_commands.Add(ID_VIEW_STATUS_BAR, [this] { m_statusBar->setHidden(!m_statusBar->isHidden()); }).CheckedIf([this] {
        return !m_statusBar->isHidden();
    });
    m_commands.Add(ID_CUSTOMIZE, [this] { ShowCustomizeDialog(m_toolbars, this); });
    m_commands.Add(ID_KEYBOARD_MAP, [this] { ShowKeyMapDialog(this); });
    m_commands
        .Add(ID_TOGGLE_START_PAGE,
             [this] {
                 // The update makes the change show at once if the start page is up.
                 SetStartupScreenOn(!IsStartupScreenOn());
                 UpdateForDocuments();
             })
        .CheckedIf(IsStartupScreenOn);
    m_commands.Add(ID_FTP_UPLOAD, [] { GetUploadLibrary().LaunchUploadDialog(false); }).EnabledIf([] {
        return GetUploadLibrary().IsBound();
    });
}

// The result is kept in m_mayClose, so that closeEvent does not ask about unsaved movies a second
// time. If it is false the window stays open, and a later close asks as usual.
void CZanvoFrame::ResetSettings()
{
    m_mayClose = m_settingsReset.Run([this] { return m_documents.QueryCloseAll(); });
    if (m_mayClose)
        close();
}

// Place and layout are restored separately, so a window that gets its old place back can still
// fall back to the factory layout when the stored one does not load.
void CZanvoFrame::RestoreWindow()
{
    const bool isFresh = !m_layouts.HasWorkspace();
    // restoreGeometry returns false for data that it can't use, which leads to the size of a first
    // run.
    if (!isFresh && restoreGeometry(GetProfileBinary(WorkspaceSection(), kPlacementEntry))) {
        // Qt leaves room above a restored window for a title bar, which can push a full-height one off the screen.
        if (const QRect available = screen()->availableGeometry(); !available.contains(geometry())) {
            // Moving the window can end its maximised state, so the state is noted before and set
            // again after.
            const Qt::WindowStates state = windowState();
            setGeometry(KeepInside(geometry(), available));
            setWindowState(state);
        }
    } else {
        const QRect available = screen()->availableGeometry();
        // On an available area of 1920 x 1040 this gives 1632 x 884. One of 1366 x 728 is used
        // whole, as 728 is below the limit.
        const QSize size =
            available.height() <= kSmallScreenHeight ? available.size() : available.size() * kFirstSizeOfScreen;
        // Set before maximising, so that the window has a sensible size to return to when the user
        // ends the maximised state.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
        setWindowState(Qt::WindowMaximized);
    }
    if (isFresh || !m_layouts.LoadWorkspace())
        m_layouts.RestoreFactoryLayout();
}

void CZanvoFrame::BringToFront()
{
    // Clears only the minimised flag, so a window that was maximised before comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void CZanvoFrame::closeEvent(QCloseEvent* event)
{
    // The order matters: during a running operation the close is refused without any question, and
    // the user is asked only if ResetSettings has not done so already.
    if (IsProgressActive() || !(m_mayClose || m_documents.QueryCloseAll())) {
        event->ignore();
        return;
    }
    if (CDocObj* movie = GetActiveDocObj())
        movie->EndDirectEditing();
    // Stored only once the close is certain, and while docks and toolbars are still in place. A
    // refused close writes nothing.
    m_layouts.SaveWorkspace();
    WriteProfileBinary(WorkspaceSection(), kPlacementEntry, saveGeometry());
}

void CZanvoFrame::changeEvent(QEvent* event)
{
    // When the user returns to the window during a preview, the keys should go to the playing
    // movie and not to a control that had the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && IsPreviewActive())
        FocusStage();
    QMainWindow::changeEvent(event);
}

void CZanvoFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Left unaccepted, the drag is refused, and dropEvent is not called for it.
    if (!LocalFilesOf(*event->mimeData()).isEmpty()) {
        // Always a copy, whatever the source proposes: after a move it might delete its files.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void CZanvoFrame::dropEvent(QDropEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The program that the files come from waits until this returns.
    const auto open = [this, paths = LocalFilesOf(*event->mimeData())] {
        BringToFront();
        m_documents.DropFiles(paths);
    };
    // Queued, so it runs from the event loop after the drop has ended. The paths are taken by
    // value beforehand because the event's data is gone by then.
    QMetaObject::invokeMethod(this, open, Qt::QueuedConnection);
}

// Among controls, and in a text or a movie that is played, Tab has its usual meaning. Elsewhere it hides the panels.
bool CZanvoFrame::TabMovesFocusFrom(const QWidget& widget) const
{
    // On the stage, Tab belongs to the text being edited or the movie being played; otherwise it
    // is left to the shortcut.
    if (IsStage(&widget))
        return IsTextBeingEdited() || IsPreviewActive();
    // Before the start page is first made m_startPage is null, which no widget's address equals.
    return &widget != this && &widget != m_startPage;
}

bool CZanvoFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The button beside the centre tabs says what it closes rather than the command's own tip.
    if (watched == m_closeButton && event->type() == QEvent::ToolTip) {
        const CommandId command = CommandOf(m_closeButton->defaultAction());
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), CloseButtonTip(command), m_closeButton);
        // Stops the button from showing its own tip as well.
        return true;
    }
    // Qt sends ShortcutOverride before it looks for a shortcut. The same key also passes through
    // objects that are not widgets, such as the native window, and these are ignored.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const QWidget* focus = QApplication::focusWidget();
    if (key.key() != Qt::Key_Tab || key.modifiers() != Qt::NoModifier || !focus || !TabMovesFocusFrom(*focus))
        return false;
    // Accepting tells Qt that the key is no shortcut, so it arrives as an ordinary key press and
    // moves the focus.
    event->accept();
    return true;
}

// Replaces Qt's own list of bars by the items of the View menu, so both show the same entries. Qt
// calls it for a right click on a bar.
QMenu* CZanvoFrame::createPopupMenu()
{
    auto* menu = new QMenu(this);
    FillCommandMenu(*menu, m_toolbars.Items());
    return menu;
}

// Brings title, menus and centre in line with the active document. With no active document it
// leaves everything as it was, so a moment between two documents does not disturb the window.
void CZanvoFrame::UpdateForDocuments()
{
    const CZanvoDoc* document = ActiveDocument();
    if (!document)
        return;
    const bool hasMovie = HasScenes(*document);
    const QString product = GetProgramProductName();
    setWindowTitle(hasMovie ? GetDocumentTabLabel(*document) + u" - "_qs + product : product);
    m_menus->ShowFor(hasMovie);
    if (!hasMovie) {
        // Made when first needed and then kept, so later visits only refresh it.
        if (!m_startPage)
            m_startPage = new StartPage;
        m_startPage->Refresh();
    }
    // Null takes the cover away and shows the centre again. The page gets the focus only after it
    // has been put in place.
    m_docks->SetCentreCover(hasMovie ? nullptr : m_startPage.data());
    if (!hasMovie)
        m_startPage->setFocus();
    Commands().RequestUpdate();
}

void CZanvoFrame::ShowStatus(const QString& text)
{
    m_statusBar->showMessage(text);
}

void CZanvoFrame::SetApplicationLook(int id)
{
    // Leaves the look, the stored setting and m_applicationLook untouched when the id is unknown.
    if (!InstallLook(id))
        return;
    m_applicationLook = id;
    // A look can change sizes, so the window is arranged anew at once rather than at the next
    // event.
    if (layout())
        layout()->activate();
    kApplicationLook.Set(id);
}

void CZanvoFrame::ShowContextHelp(QWidget& control, int, int)
{
    ShowControlHelp(control);
}

void CZanvoFrame::ShowPanel(PanelId id)
{
    // Fetching the panel first makes sure that there is something to show; without a panel the
    // dock stays as it is.
    if (GetPanel(id))
        m_docks->ShowPanel(static_cast<int>(id));
}

void CZanvoFrame::HidePanel(PanelId id)
{
    m_docks->HidePanels({static_cast<int>(id)});
}

// A panel that is behind another tab or folded away is fetched rather than closed.
void CZanvoFrame::TogglePanel(PanelId id)
{
    if (IsPanelShowing(id)) {
        HidePanel(id);
        return;
    }
    m_docks->ShowPanel(static_cast<int>(id), true);
    m_docks->FocusPanel(static_cast<int>(id));
}

bool CZanvoFrame::IsPanelVisible(PanelId id) const
{
    return m_docks->IsPanelVisible(static_cast<int>(id));
}

// The other half of CreatePanels: the panel fetched there gets into the dock with the same id.
void CZanvoFrame::OnPanelCreated(PanelId id, CTextPropPage& panel)
{
    m_docks->SetContent(static_cast<int>(id), &panel);
}

void CZanvoFrame::OnStatusValuesChanged()
{
    m_statusBar->ShowValues(GetStatusValues());
}

void CZanvoFrame::RepaintStatusValues()
{
    m_statusBar->RepaintPosition();
}

void CZanvoFrame::OnViewsUpdated()
{
    QAction* close = Commands().Action(CloseCommandFor(GetActiveDocObj()));
    // This runs whenever views are updated, while the command seldom changes, so the usual case
    // ends here.
    if (close == m_closeButton->defaultAction())
        return;
    // setDefaultAction adds the new action without removing the old one, and the button's list
    // would grow with each change.
    m_closeButton->removeAction(m_closeButton->defaultAction());
    m_closeButton->setDefaultAction(close);
    Commands().RequestUpdate();
}

} // namespace zanvo
