#include "panels/layout/LayoutPage.h"

#include "framework/controls/MenuButton.h"
#include "framework/look/Look.h"
#include "geometry/Numbers.h"
#include "model/symbol/SceneObj.h"
#include "shapes/AutoShaper.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/ObjectIcons.h"
#include "stage/workspace/Workspace.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_LAYOUT_TOOLS_HEADING, 0, "Tools");
ZANVO_TEXT(IDS_LAYOUT_OPTIONS_HEADING, 0, "Options");
ZANVO_TEXT(IDS_LAYOUT_VIEW_HEADING, 0, "View");

constexpr CommandId kTools[] = {
    ID_TOOL_SELECTION,   ID_TOOL_SUBSELECTION, ID_TOOL_TRANSFORM,  ID_TOOL_PERSPECTIVE, ID_TOOL_FILL_TRANSFORM,
    ID_TOOL_MOTION_PATH, ID_TOOL_LINE,         ID_TOOL_PENCIL,     ID_TOOL_PEN,         ID_TOOL_TEXT,
    ID_TOOL_ELLIPSE,     ID_TOOL_RECTANGLE,    ID_TOOL_AUTO_SHAPE, ID_TOOL_HAND,        ID_TOOL_ZOOM};
constexpr CommandId kViewCommands[] = {ID_FIT_STAGE, ID_FIT_SELECTION, ID_ZOOM_100, ID_AUTO_ADJUST_ZOOM};
constexpr double kZoomLevels[] = {0.1, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1, 1.5, 2, 3, 4, 5, 10};
constexpr int kColumns = 2;
constexpr int kStripMargin = 2;
constexpr int kZoomButtonWidth = 58;

const bool kRegistered = RegisterPanel<CLayoutPage>(PanelId::Layout);

std::map<ToolId, PageFactory>& ToolOptions()
{
    static std::map<ToolId, PageFactory> pages;
    return pages;
}

QLabel* NewHeading(const QString& text)
{
    auto* heading = new QLabel(text);
    heading->setAlignment(Qt::AlignCenter);
    heading->setAutoFillBackground(true);
    heading->setBackgroundRole(QPalette::Mid);
    heading->setForegroundRole(QPalette::WindowText);
    return heading;
}

QGridLayout* NewButtonGrid(std::span<const CommandId> commands,
                           const std::function<void(CFlatButton&, CommandId)>& prepare)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    for (int index = 0; const CommandId id : commands) {
        CFlatButton* button = NewCommandButton(id);
        button->setFocusPolicy(Qt::NoFocus);
        prepare(*button, id);
        grid->addWidget(button, index / kColumns, index % kColumns, Qt::AlignCenter);
        ++index;
    }
    return grid;
}

void AddAutoShapeMenu(CFlatButton& button)
{
    auto* menu = new QMenu(&button);
    for (const CAutoShaper& shaper : CAutoShaper::All()) {
        menu->addAction(ObjectIcon(shaper.iconId), shaper.displayName.toString(), &button, [kind = shaper.kind] {
            GetWorkspace().SetAutoShapeKind(static_cast<int>(kind));
            Commands().Run(ID_TOOL_AUTO_SHAPE);
        });
    }
    button.setMenu(menu);
    button.setPopupMode(QToolButton::DelayedPopup);
}

} // namespace

bool RegisterToolOptions(ToolId tool, PageFactory factory)
{
    ToolOptions()[tool] = factory;
    return true;
}

QString ZoomText(double factor)
{
    const int percent = RoundToInt(factor * 100);
    if (percent > 99999)
        return u"------%"_qs;
    return percent > 9999 ? QString::number(percent) : QString::number(percent) + u'%';
}

CLayoutPage::CLayoutPage() : m_view(new CViewWnd(this)), m_optionsHeading(NewHeading(IDS_LAYOUT_OPTIONS_HEADING))
{
    // In a low panel the strip is cut off rather than have the stage scroll out of sight.
    auto* strip = new QWidget;
    strip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    auto* holder = new QVBoxLayout(strip);
    holder->setContentsMargins(kStripMargin, kStripMargin, kStripMargin, kStripMargin);
    holder->setSpacing(kStripMargin);
    holder->addWidget(NewHeading(IDS_LAYOUT_TOOLS_HEADING));
    holder->addLayout(NewToolButtons());
    holder->addWidget(m_optionsHeading);
    holder->addWidget(m_options);
    holder->addStretch();
    holder->addWidget(NewHeading(IDS_LAYOUT_VIEW_HEADING));
    holder->addLayout(NewViewControls());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(strip);
    row->addWidget(m_view, 1);
    setFocusProxy(m_view);
    m_view->viewport()->installEventFilter(this);
}

QLayout* CLayoutPage::NewToolButtons()
{
    return NewButtonGrid(kTools, [this](CFlatButton& button, CommandId id) {
        button.installEventFilter(this);
        if (id == ID_TOOL_AUTO_SHAPE)
            AddAutoShapeMenu(button);
    });
}

QLayout* CLayoutPage::NewViewControls()
{
    m_zoom = new CMenuButton;
    m_zoom->setObjectName("zoom");
    m_zoom->setFocusPolicy(Qt::NoFocus);
    m_zoom->setFixedWidth(kZoomButtonWidth);
    SetTip(m_zoom, ID_ZOOM_FACTOR_TEXT);
    m_zoom->SetTypeAhead(true);
    for (const double level : kZoomLevels)
        m_zoom->AddItem(ZoomText(level));
    connect(m_zoom, &CMenuButton::AboutToDropDown, this, [this] {
        for (QAction* item : m_zoom->Menu().actions()) {
            item->setCheckable(true);
            item->setChecked(item->text() == m_zoom->text());
        }
    });
    connect(m_zoom, &CMenuButton::Committed, this,
            [this] { m_view->SetZoomKeepingCentre(kZoomLevels[m_zoom->GetCommittedPosition()]); });

    auto* column = new QVBoxLayout;
    column->addWidget(m_zoom, 0, Qt::AlignHCenter);
    column->addLayout(NewButtonGrid(kViewCommands, [](CFlatButton&, CommandId) {}));
    return column;
}

void CLayoutPage::ShowZoom()
{
    m_zoom->setEnabled(GetEditingTimeline() != nullptr);
    if (const QString text = ZoomText(m_view->GetZoomFactor()); text != m_zoom->text())
        m_zoom->SetCaption(text);
}

void CLayoutPage::UpdateFromSelection()
{
    ShowZoom();
    UpdateToolOptions();
    const CSceneObj* timeline = GetEditingTimelineWithFrames();
    const QString name = PanelName(PanelId::Layout);
    SetPanelTitle(timeline ? name + u": "_qs + timeline->GetDisplayName() : name);
}

void CLayoutPage::UpdateToolOptions()
{
    const auto options = ToolOptions().find(GetActiveToolUnlessSelect());
    m_options->ShowPage(options == ToolOptions().end() ? nullptr : options->second);
    m_optionsHeading->setVisible(m_options->CurrentPage() != nullptr);
    if (const auto* shaper = CAutoShaper::Find(static_cast<AutoShapeKind>(GetWorkspace().GetAutoShapeKind())))
        Commands().Action(ID_TOOL_AUTO_SHAPE)->setIcon(ObjectIcon(shaper->iconId));
}

void CLayoutPage::ApplyChange()
{
    if (m_options->CurrentPage())
        m_options->CurrentPage()->Validate();
}

void CLayoutPage::OnActivatePage()
{
    UpdateFromSelection();
    m_view->setFocus();
}

bool CLayoutPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        // Every change of the zoom has the stage painted.
        if (event->type() == QEvent::Paint && m_zoom->text() != ZoomText(m_view->GetZoomFactor()))
            QTimer::singleShot(0, this, &CLayoutPage::ShowZoom);
    } else if (event->type() == QEvent::MouseButtonPress) {
        GetWorkspace().SetKeepsTool(std::nullopt);
        m_view->setFocus();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        GetWorkspace().SetKeepsTool(true);
    }
    return false;
}

} // namespace zanvo
