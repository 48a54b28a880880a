/*
 * Wraps one CXPropertySheet in a dialog and keeps a tree, a page header or wizard buttons in step
 * with it. The sheet alone holds the active page: tree clicks and Back or Next ask it for a
 * change, and its ActivePageChanged signal leads to ShowActivePage, which updates the rest. Edits
 * in a page's forms travel as Modified to the Apply button. CommitContents validates the pages
 * before ApplyContents stores them.
 */
#include "framework/dialogs/SheetDialog.h"

#include "framework/form/FormBase.h"
#include "framework/look/Look.h"
#include "platform/StringTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_WIZARD_BACK, 0, "< &Back");
ZANVO_TEXT(IDS_WIZARD_NEXT, 0, "&Next >");
ZANVO_TEXT(IDS_WIZARD_FINISH, 0, "&Finish");

constexpr int kTreeWidth = 160;
constexpr int kTreeColumn = 0;
constexpr int kPageColumn = 1;

// A shade darker than the page, in the desktop's present colours.
class PageHeader : public QLabel {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The fill has to come before QLabel paints, or it would cover the text. The temporary
        // painter ends with this statement, so the base class can open its own.
        QPainter(this).fillRect(rect(), palette().window().color().darker(kHeaderShade));
        QLabel::paintEvent(event);
    }

private:
    static constexpr int kHeaderShade = 108;
};

QLabel* NewPageHeader()
{
    auto* header = new PageHeader;
    header->setTextFormat(Qt::PlainText);
    header->setMargin(kPageMargin);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    return header;
}

QString WithoutMnemonic(QString title)
{
    // A line break stands in for "&&" while the single marks are dropped: "A && &B" becomes "A \n
    // &B", then "A \n B", then "A & B".
    return title.replace(u"&&"_qs, u"\n"_qs).remove(u'&').replace(u'\n', u'&');
}

} // namespace

CPropertySheetWithTree::CPropertySheetWithTree(const QString& title, QWidget* parent, Look look)
    : CXDialog(title, parent), m_sheet(new CXPropertySheet)
{
    auto* contents = new QWidget;
    auto* grid = new QGridLayout(contents);
    grid->setContentsMargins({});
    grid->setHorizontalSpacing(kDialogMargin);
    if (look == Look::Tree) {
        BuildTree();
        grid->addWidget(m_tree, 0, kTreeColumn, 2, 1);
    }
    if (look == Look::Wizard)
        BuildWizardButtons();
    if (look != Look::Tabs) {
        m_sheet->tabBar()->hide();
        m_header = NewPageHeader();
        grid->addWidget(m_header, 0, kPageColumn);
    }
    grid->addWidget(m_sheet, 1, kPageColumn);
    AddWidget(contents);
    // The caption is the active page's title, or the dialog's own while there is none.
    m_sheet->SetCaption(title);
    // SetCaption ran before the connection below existed, so the first title is copied by hand.
    setWindowTitle(m_sheet->windowTitle());
    connect(m_sheet, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(m_sheet, &CXPropertySheet::ActivePageChanged, this, &CPropertySheetWithTree::ShowActivePage);
    ShowActivePage();
}

void CPropertySheetWithTree::BuildTree()
{
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setFixedWidth(kTreeWidth);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CPropertySheetWithTree::OnTreeItemChosen);
}

void CPropertySheetWithTree::BuildWizardButtons()
{
    // The index is read at the click. ShowActivePage greys Back and Next at the ends, which keeps
    // it in range.
    m_back = AddButton(IDS_WIZARD_BACK, [this] { m_sheet->SetActivePage(m_sheet->currentIndex() - 1); });
    m_next = AddButton(IDS_WIZARD_NEXT, [this] { m_sheet->SetActivePage(m_sheet->currentIndex() + 1); });
    Button(QDialogButtonBox::Ok)->setText(IDS_WIZARD_FINISH);
    SetControlId(*m_back, kIdWizardBack);
    SetControlId(*m_next, kIdWizardNext);
    SetControlId(*Button(QDialogButtonBox::Ok), kIdWizardFinish);
}

void CPropertySheetWithTree::AddApplyButton()
{
    connect(AddButton(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] {
        if (CommitContents())
            ApplyContents();
    });
    SetModified(false);
}

void CPropertySheetWithTree::SetModified(bool modified)
{
    if (QPushButton* apply = Button(QDialogButtonBox::Apply))
        apply->setEnabled(modified);
}

QTreeWidgetItem* CPropertySheetWithTree::BranchFor(const QString& category)
{
    if (category.isEmpty())
        return m_tree->invisibleRootItem();
    // Only top-level items are searched, so a category that equals the title of a page without one
    // puts the new page below that page.
    if (const QList<QTreeWidgetItem*> found = m_tree->findItems(category, Qt::MatchExactly); !found.isEmpty())
        return found.front();
    m_tree->setRootIsDecorated(true);
    return new QTreeWidgetItem(m_tree, {category});
}

void CPropertySheetWithTree::InsertPage(CXPropertyPage* page, const QString& category)
{
    if (m_tree) {
        // The item is registered before the sheet gets the page, so that ShowActivePage can
        // already find it if adding the page makes it active.
        auto* item = new QTreeWidgetItem(BranchFor(category), {WithoutMnemonic(page->GetPageTitle())});
        m_treeItems.insert(page, item);
        m_tree->expandAll();
    }
    m_sheet->AddPage(page);
    connect(page, &CXPropertyPage::Modified, this, [this] { SetModified(true); });
    // The forms are looked up just once, so a page needs its forms before it is added.
    for (const FormBase* form : FormsIn(*page)) {
        connect(form, &FormBase::Changed, page, &CXPropertyPage::Modified);
        connect(form, &FormBase::TextEdited, page, &CXPropertyPage::Modified);
    }
    // A further page can change Next without a change of page: with index 0, 0 + 1 < 1 fails but 0
    // + 1 < 2 holds.
    ShowActivePage();
}

void CPropertySheetWithTree::OnTreeItemChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A branch made by BranchFor has no page of its own, so the lookup falls back to the page of
    // its first child.
    CXPropertyPage* page = m_treeItems.key(item, m_treeItems.key(item->child(0)));
    // When the sheet refuses, the tree must return to the old page. That waits for the event loop,
    // because the tree is still in the middle of changing its current item.
    if (!m_sheet->SetActivePage(page))
        QMetaObject::invokeMethod(
            this, [this] { ShowActivePage(); }, Qt::QueuedConnection);
}

void CPropertySheetWithTree::ShowActivePage()
{
    if (m_header)
        m_header->setText(WithoutMnemonic(m_sheet->GetActivePageTitle()));
    if (QTreeWidgetItem* item = m_treeItems.value(m_sheet->GetActivePage())) {
        // The branch stays current while it shows its first page, so that the arrow keys can pass it.
        const QTreeWidgetItem* current = m_tree->currentItem();
        // The current item is left alone only if it is a branch without a page whose first child
        // is the active one. Choosing the item that is already current sends no signal, which ends
        // the round trip through OnTreeItemChosen.
        if (!current || current->child(0) != item || m_treeItems.key(m_tree->currentItem()))
            m_tree->setCurrentItem(item);
    }
    if (m_back) {
        m_back->setEnabled(m_sheet->currentIndex() > 0);
        m_next->setEnabled(m_sheet->currentIndex() + 1 < m_sheet->count());
    }
}

bool CPropertySheetWithTree::CommitContents()
{
    if (!m_sheet->ValidateActivePage())
        return false;
    for (CXPropertyPage* page : m_sheet->Pages()) {
        // The active page was checked above. The first other page that fails is brought to the
        // front, so the user sees what stopped the dialog.
        if (page != m_sheet->GetActivePage() && !page->Validate()) {
            m_sheet->SetActivePage(page);
            return false;
        }
    }
    return Validate();
}

bool CPropertySheetWithTree::ApplyContents()
{
    // Stops at the first page that fails. Pages before it have been applied by then, and Apply
    // stays enabled.
    if (!std::ranges::all_of(m_sheet->Pages(), &CXPropertyPage::Apply))
        return false;
    SetModified(false);
    return true;
}

void CPropertySheetWithTree::reject()
{
    for (CXPropertyPage* page : m_sheet->Pages())
        page->OnCancel();
    CXDialog::reject();
}

} // namespace zanvo
