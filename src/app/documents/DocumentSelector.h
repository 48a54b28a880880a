#pragma once

#include "framework/dialogs/Dialog.h"
#include "stage/workspace/Observers.h"

#include <QTabBar>

class QListWidget;
class QToolButton;

namespace zanvo {

class CXDocManager;

// How a held scroll button of the tabs repeats: it scrolls at once, lets five repeats pass, then scrolls on every
// second repeat up to the twentieth and on every repeat after that, so that one tab at a time is easy to reach.
class TabScrollRepeat {
public:
    void Start() { m_repeats = 0; }
    // Whether this repeat scrolls.
    bool Repeat();

private:
    int m_repeats = 0;
};

// One tab for each open movie.
class DocumentSelectorTabCtrl : public QTabBar, private DocumentActivityObserver {
public:
    explicit DocumentSelectorTabCtrl(CXDocManager& documents);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // In the program's look, in the desktop's present colours: a shaded strip, and the current tab filled.
    void paintEvent(QPaintEvent* event) override;

private:
    void Rebuild();
    void OnDocumentListChanged() override { Rebuild(); }
    void OnDocumentActivated(CZanvoDoc&) override { Rebuild(); }
    void OnDocumentTitleChanged(CZanvoDoc&) override { Rebuild(); }

    CXDocManager& m_documents;
    QList<QToolButton*> m_scrollButtons;
    TabScrollRepeat m_repeat;
};

// Lists the open movies, to activate one or to save and close several.
class DocumentSelectorDialog : public CXDialog, private DocumentActivityObserver {
public:
    DocumentSelectorDialog(CXDocManager& documents, QWidget* parent);

private:
    void Fill();
    void UpdateButtons();
    std::vector<CZanvoDoc*> Selected() const;
    // Stops at the first that answers false.
    void ForEachSelected(bool (CXDocManager::*act)(CZanvoDoc&));
    void ActivateSelected();
    void OnDocumentListChanged() override { Fill(); }
    void OnDocumentTitleChanged(CZanvoDoc& document) override;

    CXDocManager& m_documents;
    std::vector<CZanvoDoc*> m_rows;
    QListWidget* m_list;
    std::vector<QPushButton*> m_forOne;
    std::vector<QPushButton*> m_forSeveral;
};

} // namespace zanvo
