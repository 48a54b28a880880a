#pragma once

#include "framework/commands/Menus.h"

#include <QObject>

namespace zanvo {

class CXDocManager;

// The commands that open, save, close and switch between movies, Ctrl+Tab among them.
class DocumentCommands : public QObject {
public:
    DocumentCommands(CXDocManager& documents, QWidget& mainWindow);

    // For the Window menu.
    MenuItems BuildMovieListMenu() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddOpenCommands();
    void AddSaveCommands();
    void AddCloseCommands();
    void AddMovieList();
    // At most nine, the active one always among them.
    std::vector<CZanvoDoc*> ListedMovies() const;
    void Cycle(bool backwards);

    CXDocManager& m_documents;
    QWidget& m_mainWindow;
    CommandMap m_commands{CommandScope::Application};
    bool m_cycling = false;
};

} // namespace zanvo
