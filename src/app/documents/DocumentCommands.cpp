/*
 * Binds the command ids for opening, saving, closing and switching movies to the document manager
 * and, through an event filter on the whole application, makes Ctrl+Tab walk through the open
 * documents. The constructor registers the handlers in groups. List handlers ask for the current
 * list when they run, so a menu entry and its handler agree only as long as both count through the
 * same list in the same order. Ctrl+Tab activates a document without touching the order of use,
 * and a flag carries that pending update to the release of Ctrl.
 */
#include "app/documents/DocumentCommands.h"

#include "app/documents/DocManager.h"
#include "app/documents/DocumentSelector.h"
#include "app/documents/FileLists.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/workspace/Workspace.h"

#include <QApplication>
#include <QKeyEvent>

namespace zanvo {

namespace {

constexpr size_t kListedMovieCount = ID_MORE_MOVIE_WINDOWS - ID_FIRST_MOVIE_WINDOW;

} // namespace

DocumentCommands::DocumentCommands(CXDocManager& documents, QWidget& mainWindow)
    : m_documents(documents), m_mainWindow(mainWindow)
{
    AddOpenCommands();
    AddSaveCommands();
    AddCloseCommands();
    AddMovieList();
    // A filter on the application sees Ctrl+Tab before the focused widget can use the key itself.
    qApp->installEventFilter(this);
}

void DocumentCommands::AddOpenCommands()
{
    m_commands.Add(ID_FILE_NEW, [this] { m_documents.NewDocument(); });
    m_commands.Add(ID_FILE_OPEN, [this] { m_documents.OpenWithDialog(); });
    m_commands.Add(ID_FILE_NEW_FROM_TEMPLATE, [this] { m_documents.NewFromTemplate(); });
    m_commands.Add(ID_FILE_REVERT, [this](CZanvoDoc& document) { m_documents.Revert(document); })
        .EnabledIf([](CZanvoDoc& document) { return document.IsModified() && !document.GetPathName().isEmpty(); });

    // The list is read again when a command runs, and index 0 belongs to the first id of the
    // range. value() gives an empty path for an index past the end, so an id without a file does
    // nothing.
    const auto addList = [this](CommandId first, CommandId last, QStringList (*list)()) {
        m_commands.AddRange(first, last, [this, list](int index) {
            if (const QString path = list().value(index); !path.isEmpty())
                m_documents.OpenDocumentFile(path);
        });
    };
    addList(ID_FILE_FIRST_RECENT, ID_FILE_LAST_RECENT, GetRecentFiles);
    addList(ID_FIRST_SAMPLE, ID_LAST_SAMPLE, GetSampleFiles);
    addList(ID_FIRST_LISTED_SAMPLE, ID_LAST_LISTED_SAMPLE, GetSampleFiles);
}

void DocumentCommands::AddSaveCommands()
{
    m_commands.Add(ID_FILE_SAVE, [this](CZanvoDoc& document) { m_documents.Save(document); }).EnabledIf(HasScenes);
    m_commands.Add(ID_FILE_SAVE_AS, [this](CZanvoDoc& document) { m_documents.SaveAs(document); }).EnabledIf(HasScenes);
    m_commands.Add(ID_FILE_SAVE_AS_TEMPLATE, [this](CZanvoDoc& document) { m_documents.SaveAsTemplate(document); })
        .EnabledIf(HasScenes);
    m_commands
        .Add(ID_FILE_SAVE_AS_DEFAULT,
             [](CZanvoDoc& document) {
                 // This goes straight to the document rather than through the manager, so pending
                 // panel edits have to be committed here to be part of what is saved.
                 document.CommitPanelEdits();
                 document.SaveAsDefault();
             })
        .EnabledIf(HasScenes);
    m_commands.Add(ID_FILE_SAVE_ALL, [this] { m_documents.SaveAll(); }).EnabledIf([this] {
        return std::ranges::any_of(m_documents.GetMovies(),
                                   [](const CZanvoDoc* document) { return CXDocManager::NeedsSaving(*document); });
    });
}

void DocumentCommands::AddCloseCommands()
{
    m_commands.Add(ID_FILE_CLOSE, [this](CZanvoDoc& document) { m_documents.CloseDocument(document); })
        .EnabledIf(HasScenes);
    m_commands.Add(ID_FILE_CLOSE_ALL, [this] { m_documents.CloseAllDocuments(); }).EnabledIf([this] {
        const std::vector<CZanvoDoc*> movies = m_documents.GetMovies();
        return movies.size() > 1 || (!movies.empty() && !movies.front()->GetDocObj()->IsEmptyMovie());
    });
    m_commands.Add(ID_FILE_CLOSE_OTHERS, [this] { m_documents.CloseOtherDocuments(); }).EnabledIf([this] {
        return m_documents.GetMovies().size() > 1;
    });
}

std::vector<CZanvoDoc*> DocumentCommands::ListedMovies() const
{
    std::vector<CZanvoDoc*> movies = m_documents.GetMovies();
    if (movies.size() > kListedMovieCount) {
        movies.resize(kListedMovieCount);
        // With room for nine, twelve movies open and the eleventh active, the result is the first
        // eight and then the eleventh.
        if (std::ranges::count(movies, m_documents.GetActiveDocument()) == 0)
            movies.back() = m_documents.GetActiveDocument();
    }
    return movies;
}

void DocumentCommands::AddMovieList()
{
    const auto listed = [this](size_t index) {
        const std::vector<CZanvoDoc*> movies = ListedMovies();
        return index < movies.size() ? movies[index] : nullptr;
    };
    // The action dereferences the movie unchecked, which relies on Update disabling an id that has
    // no movie.
    m_commands
        .AddRange(ID_FIRST_MOVIE_WINDOW, ID_MORE_MOVIE_WINDOWS - 1,
                  [this, listed](int index) { m_documents.ActivateDocument(*listed(index)); })
        .Update([this, listed](CommandState& state) {
            const CZanvoDoc* movie = listed(state.id - ID_FIRST_MOVIE_WINDOW);
            state.enabled = movie != nullptr;
            state.checked = movie == m_documents.GetActiveDocument();
        });
    m_commands.Add(ID_MORE_MOVIE_WINDOWS, [this] { DocumentSelectorDialog(m_documents, &m_mainWindow).DoModal(); });
}

MenuItems DocumentCommands::BuildMovieListMenu() const
{
    MenuItems items;
    for (const CZanvoDoc* movie : ListedMovies()) {
        const int index = static_cast<int>(items.size());
        // Only the number goes through arg(), so a title containing "%1" is left alone, and
        // MenuText keeps an "&" in it from becoming a second mnemonic.
        items.emplace_back(ID_FIRST_MOVIE_WINDOW + index,
                           u"&%1 "_qs.arg(index + 1) + MenuText(GetDocumentTabLabel(*movie)));
    }
    if (m_documents.GetMovies().size() > kListedMovieCount)
        items.emplace_back(ID_MORE_MOVIE_WINDOWS);
    return items;
}

// The order of use is updated only when Ctrl goes up, so that repeated presses walk down the list.
void DocumentCommands::Cycle(bool backwards)
{
    const std::vector<CZanvoDoc*> order = m_documents.GetDocumentList(CXDocManager::Order::MostRecentlyUsed);
    const size_t position = std::ranges::find(order, m_documents.GetActiveDocument()) - order.begin();
    // Going back adds size - 1 instead of subtracting 1, as the unsigned position would wrap below
    // zero: of three documents, position 0 leads to (0 + 2) % 3 = 2.
    m_documents.ActivateDocument(*order[(position + (backwards ? order.size() - 1 : 1)) % order.size()], false);
    m_cycling = true;
}

bool DocumentCommands::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease) {
        // Other releases of Ctrl arrive here too, but only one that ends a run of Ctrl+Tab updates
        // the order of use. The event still goes on to its widget.
        if (key.key() == Qt::Key_Control && std::exchange(m_cycling, false))
            m_documents.GetActiveDocument()->TouchActivity();
        return false;
    }
    // Qt reports Shift+Tab as Key_Backtab, so both keys count and the Shift modifier gives the
    // direction.
    const bool isTab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (!isTab || !key.modifiers().testFlag(Qt::ControlModifier) || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget() || GetWorkspace().IsStageDragging() || m_documents.GetMovies().size() < 2)
        return false;
    Cycle(key.modifiers().testFlag(Qt::ShiftModifier));
    return true;
}

} // namespace zanvo
