/*
 * Shows the open movies as a strip of tabs and as a dialog with a list, and lets the user
 * activate, save and close them. Both views match their rows by position to GetMovies() and are
 * refreshed through observer calls, so an action only tells the manager and the display follows
 * from its notices. Selecting a tab activates its movie, which leads back to Rebuild; the rebuild
 * blocks signals so that the circle ends there. The tabs also take over the mouse handling of
 * their scroll buttons, with TabScrollRepeat pacing the repeats.
 */
#include "app/documents/DocumentSelector.h"

#include "app/documents/DocManager.h"
#include "app/documents/FileLists.h"
#include "framework/look/Drawing.h"
#include "stage/commands/FileCommandIds.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MOVIE_WINDOWS_TITLE, 0, "Movie Windows");
ZANVO_TEXT(IDS_ACTIVATE_MOVIE, 0, "Ac&tivate");

constexpr int kScrollRepeatMs = 100;
constexpr int kFirstRepeatThatScrolls = 6;
constexpr int kFirstRepeatOfFullSpeed = 20;
constexpr int kTabTextMargin = 8;

bool IsLeftButton(const QEvent& event)
{
    return static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
}

} // namespace

// With a tick every 100 ms, repeats 1 to 5 are silent, 6, 8, 10 and so on up to 20 scroll, and
// from 20 on each one does. A held button thus scrolls again after about 600 ms and reaches full
// speed after about two seconds.
bool TabScrollRepeat::Repeat()
{
    ++m_repeats;
    return m_repeats >= kFirstRepeatOfFullSpeed || (m_repeats >= kFirstRepeatThatScrolls && m_repeats % 2 == 0);
}

DocumentSelectorTabCtrl::DocumentSelectorTabCtrl(CXDocManager& documents) : m_documents(documents)
{
    setShape(RoundedSouth);
    setExpanding(false);
    setDrawBase(false);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        const std::vector<CZanvoDoc*> movies = m_documents.GetMovies();
        if (index >= 0 && index < std::ssize(movies))
            m_documents.ActivateDocument(*movies[index]);
    });
    m_scrollButtons = findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    for (QToolButton* button : m_scrollButtons) {
        // Equal delay and interval give an even beat, which lets the filter count repeats as time.
        button->setAutoRepeatDelay(kScrollRepeatMs);
        button->setAutoRepeatInterval(kScrollRepeatMs);
        button->installEventFilter(this);
    }
}

// The buttons scroll when they are pressed, and then as their repeats say; letting go scrolls no further.
bool DocumentSelectorTabCtrl::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || !m_scrollButtons.contains(button))
        return QTabBar::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!IsLeftButton(*event) || !button->isEnabled())
            return false;
        // A tool button would click only on release, so the click is sent below at once. Calling
        // event() directly puts the button down and starts its repeat timer without passing
        // through the filters again; the cast is needed because event() is public only in QObject.
        static_cast<QObject*>(button)->event(event);
        m_repeat.Start();
        if (button->isDown())
            emit button->clicked();
        return true;
    // Returning true swallows the tick before the button can turn it into a click.
    case QEvent::Timer: return button->isDown() && !m_repeat.Repeat();
    case QEvent::MouseButtonRelease:
        if (!IsLeftButton(*event) || !button->isDown())
            return false;
        // Passing the release on would click once more; setDown(false) lifts the button and stops
        // its timer.
        button->setDown(false);
        return true;
    default: return false;
    }
}

void DocumentSelectorTabCtrl::Rebuild()
{
    // Adding, removing and selecting tabs would otherwise emit currentChanged and activate movies
    // halfway through the rebuild.
    const QSignalBlocker quiet(this);
    const std::vector<CZanvoDoc*> movies = m_documents.GetMovies();
    while (count() > std::ssize(movies))
        removeTab(count() - 1);
    for (int index = 0; index < std::ssize(movies); ++index) {
        const CZanvoDoc& movie = *movies[index];
        if (index == count())
            addTab({});
        // Every new text lays out all the tabs again; with many movies open, a rebuild for one title would lay
        // them out once per movie.
        if (const QString text = MenuText(GetDocumentTabLabel(movie)); tabText(index) != text)
            setTabText(index, text);
        setTabToolTip(index, movie.GetPathName().isEmpty() ? movie.GetTitle() : movie.GetPathName());
        if (&movie == m_documents.GetActiveDocument())
            setCurrentIndex(index);
    }
}

void DocumentSelectorTabCtrl::paintEvent(QPaintEvent*)
{
    // Without a movie the status bar shows no strip.
    if (count() == 0)
        return;
    QPainter painter(this);
    EraseTabArea(painter, rect(), palette(), true);
    for (int index = 0; index < count(); ++index) {
        const QRect tab = tabRect(index);
        if (!tab.intersects(rect()))
            continue;
        if (index == currentIndex()) {
            // The fill gets a rectangle one pixel smaller at the left, right and bottom, so the
            // mid colour stays there as an outline and the top remains open.
            painter.fillRect(tab, palette().mid());
            FillActiveTab(painter, tab.adjusted(1, 0, -1, -1), palette(), true);
        }
        painter.setPen(palette().windowText().color());
        // A tab 100 pixels wide leaves 92 for the text, so at least four stay free on each side
        // once it is centred. The text was escaped by MenuText, and TextShowMnemonic draws its
        // "&&" as one "&".
        const QString text = fontMetrics().elidedText(tabText(index), Qt::ElideRight, tab.width() - kTabTextMargin);
        painter.drawText(tab, Qt::AlignCenter | Qt::TextShowMnemonic, text);
    }
}

void DocumentSelectorTabCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's commands name no tab, so the clicked one becomes current first, which activates
    // its movie.
    if (const int index = tabAt(event->pos()); index >= 0)
        setCurrentIndex(index);
    ShowContextMenu({ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_CLOSE_ALL, ID_FILE_CLOSE_OTHERS, kSeparator,
                     ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_SAVE_ALL},
                    event->globalPos(), this);
}

DocumentSelectorDialog::DocumentSelectorDialog(CXDocManager& documents, QWidget* parent)
    : CXDialog(IDS_MOVIE_WINDOWS_TITLE, parent, QDialogButtonBox::Ok), m_documents(documents), m_list(new QListWidget)
{
    auto* buttons = new QVBoxLayout;
    const auto addButton = [this, buttons](const QString& text, auto run) {
        auto* button = new QPushButton(text);
        // Otherwise Enter could press one of these buttons instead of OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
        buttons->addWidget(button);
        return button;
    };
    const auto addForSelected = [&](CommandId id, bool (CXDocManager::*act)(CZanvoDoc&)) {
        return addButton(CommandCaption(id), [this, act] { ForEachSelected(act); });
    };
    m_forOne.push_back(addButton(IDS_ACTIVATE_MOVIE, [this] { ActivateSelected(); }));
    m_forSeveral.push_back(addForSelected(ID_FILE_SAVE, &CXDocManager::SaveModified));
    m_forOne.push_back(addForSelected(ID_FILE_SAVE_AS, &CXDocManager::SaveAs));
    addButton(CommandCaption(ID_FILE_SAVE_ALL), [this] { m_documents.SaveAll(); });
    m_forSeveral.push_back(addForSelected(ID_FILE_CLOSE, &CXDocManager::CloseDocument));
    addButton(CommandCaption(ID_FILE_CLOSE_ALL), [this] { m_documents.CloseAllDocuments(); });
    buttons->addStretch();

    auto* contents = new QWidget;
    auto* row = new QHBoxLayout(contents);
    row->setContentsMargins({});
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    AddWidget(contents);
    SetResizable();

    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ActivateSelected(); });
    Fill();
}

// Row n of the list stands for m_rows[n], so both are refilled together. The pointers are not
// owned; a change of the manager's list has to bring a new Fill before they are used again.
void DocumentSelectorDialog::Fill()
{
    m_list->clear();
    m_rows = m_documents.GetMovies();
    for (const CZanvoDoc* movie : m_rows) {
        auto* item = new QListWidgetItem(GetDocumentTabLabel(*movie), m_list);
        if (movie == m_documents.GetActiveDocument())
            m_list->setCurrentItem(item);
    }
    UpdateButtons();
}

void DocumentSelectorDialog::OnDocumentTitleChanged(CZanvoDoc& document)
{
    // Only the one row changes, which keeps the user's selection where a full Fill would reset it.
    // A document without a row is ignored.
    if (const auto row = std::ranges::find(m_rows, &document); row != m_rows.end())
        m_list->item(static_cast<int>(row - m_rows.begin()))->setText(GetDocumentTabLabel(document));
}

void DocumentSelectorDialog::UpdateButtons()
{
    const qsizetype count = m_list->selectedItems().size();
    for (QPushButton* button : m_forOne)
        button->setEnabled(count == 1);
    for (QPushButton* button : m_forSeveral)
        button->setEnabled(count > 0);
}

std::vector<CZanvoDoc*> DocumentSelectorDialog::Selected() const
{
    std::vector<CZanvoDoc*> selected;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            selected.push_back(m_rows.at(row));
    }
    return selected;
}

void DocumentSelectorDialog::ForEachSelected(bool (CXDocManager::*act)(CZanvoDoc&))
{
    // Selected() returns a copy, and the loop needs it: closing a movie refills the list and
    // m_rows while the loop runs.
    for (CZanvoDoc* movie : Selected()) {
        if (!(m_documents.*act)(*movie))
            return;
    }
}

void DocumentSelectorDialog::ActivateSelected()
{
    if (const std::vector<CZanvoDoc*> selected = Selected(); selected.size() == 1)
        m_documents.ActivateDocument(*selected.front());
}

} // namespace zanvo
