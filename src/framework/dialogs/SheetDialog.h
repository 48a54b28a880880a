#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/dialogs/PropertySheet.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace zanvo {

// A dialog of pages, chosen from a tree, from tabs, or one after the other.
class CPropertySheetWithTree : public CXDialog {
public:
    enum class Look { Tree, Tabs, Wizard };

    explicit CPropertySheetWithTree(const QString& title, QWidget* parent = nullptr, Look look = Look::Tree);

    // The sheet takes the page over. In the tree, pages with the same `category` share a branch.
    template <std::derived_from<CXPropertyPage> Page>
    Page* AddPage(Page* page, const QString& category = {})
    {
        InsertPage(page, category);
        return page;
    }
    CXPropertySheet& Sheet() const { return *m_sheet; }
    // The button is enabled while a page has changes.
    void AddApplyButton();

    void reject() override;

protected:
    bool CommitContents() override;
    bool ApplyContents() override;

private:
    void InsertPage(CXPropertyPage* page, const QString& category);
    void BuildTree();
    void BuildWizardButtons();
    QTreeWidgetItem* BranchFor(const QString& category);
    void OnTreeItemChosen(QTreeWidgetItem* item);
    void ShowActivePage();
    void SetModified(bool modified);

    CXPropertySheet* m_sheet;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_header = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QHash<CXPropertyPage*, QTreeWidgetItem*> m_treeItems;
};

} // namespace zanvo
