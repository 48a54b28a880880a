/*
 * Keeps tabbed pages where the active one must agree before it is left. QTabWidget reports a
 * switch after it has happened, so OnCurrentChanged puts the old page back, validates it and moves
 * on only if it agrees. While pages are added or removed, m_rearranging holds these reports off,
 * and OnCurrentChanged is called once the tabs are in order. A placebo page fills a sheet that has
 * no other. The tab row reports double-clicks and drags to its parent as events of its own.
 */
#include "framework/dialogs/PropertySheet.h"

#include "framework/window/DetectDrag.h"
#include "platform/StringTable.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

namespace zanvo {

namespace {

// For a reference to a polymorphic object typeid gives the object's actual class, so a page of a
// derived class does not match its base.
std::type_index ClassOf(const CXPropertyPage& page)
{
    return typeid(page);
}

} // namespace

// Registered on the first call and kept, so senders and receivers compare the same number.
QEvent::Type SheetTabEvent::TabDoubleClick()
{
    static const auto type = Type(registerEventType());
    return type;
}

QEvent::Type SheetTabEvent::TabBeginDrag()
{
    static const auto type = Type(registerEventType());
    return type;
}

SheetTabEvent::SheetTabEvent(Type type, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int tab)
    : QEvent(type), m_buttons(buttons), m_modifiers(modifiers), m_tab(tab)
{
    ignore();
}

CXPropertySheetTabControl::CXPropertySheetTabControl(QWidget* parent) : QTabBar(parent) {}

bool CXPropertySheetTabControl::ReportToSheet(QEvent::Type type, const QMouseEvent& mouse, int tab)
{
    if (!parentWidget())
        return false;
    SheetTabEvent report(type, mouse.buttons(), mouse.modifiers(), tab);
    // sendEvent returns after delivery, so the report can live on the stack.
    return QCoreApplication::sendEvent(parentWidget(), &report);
}

void CXPropertySheetTabControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const int tab = tabAt(event->position().toPoint()); tab >= 0)
        ReportToSheet(SheetTabEvent::TabDoubleClick(), *event, tab);
    // The second press of a double-click begins no drag.
    const QScopedValueRollback doubleClicking(m_doubleClicking, true);
    // If the base class passes this on to mousePressEvent, the flag keeps drag detection out.
    QTabBar::mouseDoubleClickEvent(event);
}

void CXPropertySheetTabControl::mousePressEvent(QMouseEvent* event)
{
    // The tab row may be deleted while a drag is awaited or reported. The guarded pointer then
    // turns null, and the members are left alone.
    const QPointer<CXPropertySheetTabControl> alive = this;
    if (event->button() == Qt::LeftButton && !m_doubleClicking) {
        const QPoint point = event->position().toPoint();
        const int tab = tabAt(point);
        // A press beside the tabs does not wait for a drag. An answered drag returns before the
        // base class sees the press, so the tab is not selected.
        if (tab >= 0 && DetectDrag(*this, point) && alive && ReportToSheet(SheetTabEvent::TabBeginDrag(), *event, tab))
            return;
    }
    if (!alive)
        return;
    // If this press switches the tab, the sheet has settled which page stays in front before the
    // focus is given below.
    QTabBar::mousePressEvent(event);
    // The keys go to the page that the tab shows.
    if (auto* sheet = qobject_cast<CXPropertySheet*>(parentWidget()); sheet && sheet->GetActivePage())
        sheet->GetActivePage()->setFocus(Qt::MouseFocusReason);
}

CXPropertySheet::CXPropertySheet(QWidget* parent) : QTabWidget(parent), m_placebo(new CXPropertyPagePlacebo)
{
    setTabBar(new CXPropertySheetTabControl);
    setDocumentMode(true);
    tabBar()->setExpanding(false);
    SetControlId(*tabBar(), kIdSheetTabs);
    UpdatePlacebo();
    // Connected once the placebo is in, so filling a new sheet counts as no change of page.
    connect(this, &QTabWidget::currentChanged, this, &CXPropertySheet::OnCurrentChanged);
}

CXPropertySheet::~CXPropertySheet()
{
    // The base destructor may still change the current tab, when the members that OnCurrentChanged
    // uses are already gone.
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
}

std::vector<CXPropertyPage*> CXPropertySheet::Pages() const
{
    std::vector<CXPropertyPage*> pages;
    for (int index = 0; index < count(); ++index) {
        if (GetPage(index) != m_placebo)
            pages.push_back(GetPage(index));
    }
    return pages;
}

// The first real page brings the count to 2 and the placebo leaves. removeTab does not delete it,
// so the same one returns when the sheet empties; with no placebo present its index is -1 and
// nothing is removed.
void CXPropertySheet::UpdatePlacebo()
{
    if (count() == 0)
        addTab(m_placebo, m_placebo->GetPageTitle());
    else if (count() > 1)
        removeTab(indexOf(m_placebo));
}

void CXPropertySheet::AddPage(CXPropertyPage* page)
{
    if (!page || ContainsPage(page))
        return;
    {
        const QScopedValueRollback rearranging(m_rearranging, true);
        addTab(page, page->GetPageTitle());
        UpdatePlacebo();
    }
    connect(page, &QWidget::windowTitleChanged, this, [this, page](const QString& title) {
        setTabText(indexOf(page), title);
        UpdateCaption();
    });
    // Loaded before OnCurrentChanged, so the page has its values when OnSetActive is called.
    page->Load();
    OnCurrentChanged();
}

void CXPropertySheet::RemovePage(CXPropertyPage* page)
{
    if (page == m_placebo || !ContainsPage(page))
        return;
    {
        const QScopedValueRollback rearranging(m_rearranging, true);
        removeTab(indexOf(page));
        page->setParent(nullptr);
        page->deleteLater();
        UpdatePlacebo();
    }
    // A removed active page is no longer in the sheet, so it is not asked to validate.
    OnCurrentChanged();
}

void CXPropertySheet::RemovePagesOfClass(std::type_index pageClass)
{
    while (CXPropertyPage* page = FindPageByClass(pageClass))
        RemovePage(page);
}

std::vector<std::unique_ptr<CXPropertyPage>> CXPropertySheet::RemovePagesFrom(int index)
{
    std::vector<std::unique_ptr<CXPropertyPage>> removed;
    {
        const QScopedValueRollback rearranging(m_rearranging, true);
        // Goes from the back, so that a removal does not shift the indexes still to come. From
        // index 1 of A, B, C it takes C, then B, and inserting at the front returns them as B, C.
        for (int at = count() - 1; at >= std::max(index, 0); --at) {
            CXPropertyPage* page = GetPage(at);
            if (page == m_placebo)
                continue;
            // The placebo goes in before the last page leaves, so the sheet is not empty in
            // between.
            if (count() == 1)
                addTab(m_placebo, m_placebo->GetPageTitle());
            removeTab(indexOf(page));
            // The caller owns the page from here on, so its title changes must no longer reach
            // this sheet.
            disconnect(page, nullptr, this, nullptr);
            page->setParent(nullptr);
            removed.emplace(removed.begin(), page);
        }
    }
    OnCurrentChanged();
    return removed;
}

void CXPropertySheet::RemoveAllPages()
{
    {
        const QScopedValueRollback rearranging(m_rearranging, true);
        // RemovePage restores the flag to the true it found, so its own OnCurrentChanged returns
        // at once and the one below does the work. The placebo that it adds after the last page
        // ends the loop.
        while (HasRealPages())
            RemovePage(GetPage(count() - 1));
    }
    OnCurrentChanged();
}

bool CXPropertySheet::ValidateActivePage()
{
    CXPropertyPage* page = GetActivePage();
    if (!page)
        return true;
    const bool valid = page->Validate();
    page->OnSetActive();
    return valid;
}

void CXPropertySheet::SetCaption(const QString& caption)
{
    m_caption = caption;
    UpdateCaption();
}

void CXPropertySheet::UpdateCaption()
{
    const QString title = GetActivePage() ? GetActivePageTitle() : QString();
    setWindowTitle(title.isEmpty() ? m_caption : title);
}

std::type_index CXPropertySheet::GetActivePageClass() const
{
    return ClassOf(*GetActivePage());
}

CXPropertyPage* CXPropertySheet::FindPageByClass(std::type_index pageClass) const
{
    for (CXPropertyPage* page : Pages()) {
        if (ClassOf(*page) == pageClass)
            return page;
    }
    return nullptr;
}

bool CXPropertySheet::SetActivePage(CXPropertyPage* page)
{
    if (!page || !ContainsPage(page))
        return false;
    // OnCurrentChanged runs inside this call and may put the old page back, hence the comparison
    // afterwards.
    setCurrentWidget(page);
    return GetActivePage() == page;
}

bool CXPropertySheet::event(QEvent* event)
{
    // A sheet of its own does nothing with what its tab row reports.
    if (event->type() == SheetTabEvent::TabDoubleClick() || event->type() == SheetTabEvent::TabBeginDrag())
        return false;
    return QTabWidget::event(event);
}

bool CXPropertySheetModeless::event(QEvent* event)
{
    if (event->type() == SheetTabEvent::TabDoubleClick() || event->type() == SheetTabEvent::TabBeginDrag()) {
        // The same event object goes on, so the parent sees the original tab, buttons and
        // modifiers.
        const bool answered = parentWidget() && QCoreApplication::sendEvent(parentWidget(), event);
        // The double-click is only told.
        return event->type() == SheetTabEvent::TabBeginDrag() && answered;
    }
    return CXPropertySheet::event(event);
}

void CXPropertySheet::OnCurrentChanged()
{
    if (m_rearranging || GetActivePage() == m_activePage)
        return;
    // Say A is active and B's tab is clicked. B is current on entry; A is put back so that it is
    // in front while it validates. If A agrees, B returns, otherwise A stays. The flag keeps these
    // switches from calling this method again.
    if (m_activePage && ContainsPage(m_activePage)) {
        const QScopedValueRollback rearranging(m_rearranging, true);
        // Validate may lead to the wanted page being removed or deleted, so it is guarded here and
        // looked up again before the switch.
        const QPointer<CXPropertyPage> wanted = GetActivePage();
        setCurrentWidget(m_activePage);
        if (m_activePage->Validate() && wanted && ContainsPage(wanted))
            setCurrentWidget(wanted);
    }
    // The exchange yields the previous page, so OnSetActive is skipped after a refusal. The
    // caption update and the signal below follow in either case.
    if (std::exchange(m_activePage, GetActivePage()) != GetActivePage())
        m_activePage->OnSetActive();
    UpdateCaption();
    emit ActivePageChanged();
}

} // namespace zanvo
