#pragma once

#include "framework/dialogs/Dialog.h"
#include "stage/workspace/Observers.h"

#include <QTabBar>

class QListWidget;

namespace zanvo {

class CXDocManager;

// One tab for each open movie.
class DocumentSelectorTabCtrl : public QTabBar, private DocumentActivityObserver {
public:
    explicit DocumentSelectorTabCtrl(CXDocManager& documents);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Rebuild();
    void OnDocumentListChanged() override { Rebuild(); }
    void OnDocumentActivated(CZanvoDoc&) override { Rebuild(); }
    void OnDocumentTitleChanged(CZanvoDoc&) override { Rebuild(); }

    CXDocManager& m_documents;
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
