#include "framework/controls/MenuButton.h"
#include "framework/form/Form.h"
#include "model/DocObj.h"
#include "panels/PanelTexts.h"
#include "panels/TextPropPage.h"
#include "panels/color/ColorButton.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/workspace/Panels.h"

#include <QAction>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_GUIDE_PANEL_GUIDES, 0, "Guides:");
ZANVO_TEXT(IDS_GUIDE_PANEL_GRID, 0, "Grid:");
ZANVO_TEXT(IDS_GUIDE_PANEL_SNAP, 0, "Snap:");
ZANVO_TEXT(IDS_GUIDE_PANEL_ACROSS, 0, "&H:");
ZANVO_TEXT(IDS_GUIDE_PANEL_DOWN, 0, "V:");
ZANVO_TEXT(IDS_GUIDE_PANEL_TOLERANCE, 0, "Tolerance:");
ZANVO_TEXT(IDS_GUIDE_PANEL_TOLERANCES, 0, "1 (very near)|3 (near)|6 (normal)|12 (far)|24 (very far)");
ZANVO_TEXT(IDS_TIP_GRID_COLOR, 1750, "Grid color");
ZANVO_TEXT(IDS_TIP_GUIDES_COLOR, 1751, "Guides color");
ZANVO_TEXT(IDS_TIP_GRID_ACROSS, 0, "Horizontal spacing of the grid");
ZANVO_TEXT(IDS_TIP_GRID_DOWN, 0, "Vertical spacing of the grid");
ZANVO_TEXT(IDS_TIP_SNAP_TOLERANCE, 0, "How near something must come to be snapped to");
ZANVO_TEXT(IDS_UNDO_CHANGE_GUIDES, 0, "Change guides");
ZANVO_TEXT(IDS_PROMPT_PANEL_SHOW_GUIDES, 0, "Shows or hides the guides in the layout view");
ZANVO_TEXT(IDS_PROMPT_PANEL_SHOW_RULERS, 0, "Shows or hides rulers");
ZANVO_TEXT(IDS_PROMPT_PANEL_SNAP_TO_GUIDES, 0, "Snaps to the nearest guide");
ZANVO_TEXT(IDS_PROMPT_PANEL_LOCK_GUIDES, 0, "Locks guides in place so you cannot drag them");
ZANVO_TEXT(IDS_PROMPT_PANEL_SHOW_GRID, 0, "Shows or hides the grid lines in the layout view");
ZANVO_TEXT(IDS_PROMPT_PANEL_SNAP_TO_GRID, 0, "Snaps to the nearest grid line or intersection");
ZANVO_TEXT(IDS_PROMPT_PANEL_SNAP_TO_PIXELS, 0, "Snaps to the nearest pixel");
ZANVO_TEXT(IDS_PROMPT_PANEL_SNAP_TO_HANDLES, 0, "Snaps to align with other object handles");
ZANVO_TEXT(IDS_PROMPT_PANEL_REMOVE_GUIDES, 0, "Remove all the guides from the layout view");

struct PanelCommand {
    CommandId id;
    const ResString* prompt;
};

constexpr int kTolerances[] = {1, 3, 6, 12, 24};
constexpr double kMinSpacing = 0.05;
constexpr double kMaxSpacing = 3277;

struct GuideValues {
    double spacingX = 0;
    double spacingY = 0;
    double tolerance = 0;
    CColor gridColor;
    CColor guideColor;

    bool operator==(const GuideValues&) const = default;
};

GuideValues Read(CDocObj& movie)
{
    const GridSettings& grid = movie.GetGridSettings();
    return {grid.spacing.x, grid.spacing.y, grid.snapTolerance, grid.gridColor, grid.guideColor};
}

void Write(CDocObj& movie, const GuideValues& values, const GuideValues&)
{
    GridSettings grid = movie.GetGridSettings();
    grid.spacing = {values.spacingX, values.spacingY};
    grid.snapTolerance = values.tolerance;
    grid.gridColor = values.gridColor;
    grid.guideColor = values.guideColor;
    movie.SetGridSettings(grid);
    movie.UpdateAllViews();
}

// The Guides panel: guides, grid and snapping.
class CGuidePage : public CTextPropPage {
public:
    CGuidePage()
    {
        AddCommands(IDS_GUIDE_PANEL_GUIDES, {{ID_SHOW_GUIDES, &IDS_PROMPT_PANEL_SHOW_GUIDES},
                                             {ID_SHOW_RULERS, &IDS_PROMPT_PANEL_SHOW_RULERS},
                                             {ID_LOCK_GUIDES, &IDS_PROMPT_PANEL_LOCK_GUIDES},
                                             {ID_REMOVE_ALL_GUIDES, &IDS_PROMPT_PANEL_REMOVE_GUIDES}});
        m_form.Beside();
        m_form.AddControl({}, &GuideValues::guideColor, new CColorMenuButton).Tip(IDS_TIP_GUIDES_COLOR);
        m_form.Section();
        AddCommands(IDS_GUIDE_PANEL_GRID, {{ID_SHOW_GRID, &IDS_PROMPT_PANEL_SHOW_GRID}});
        m_form.Beside();
        m_form.AddControl({}, &GuideValues::gridColor, new CColorMenuButton).Tip(IDS_TIP_GRID_COLOR);
        m_form.Indent();
        AddSpacing(IDS_GUIDE_PANEL_ACROSS, &GuideValues::spacingX, IDS_TIP_GRID_ACROSS);
        m_form.Beside();
        AddSpacing(IDS_GUIDE_PANEL_DOWN, &GuideValues::spacingY, IDS_TIP_GRID_DOWN);
        m_form.Section();
        AddCommands(IDS_GUIDE_PANEL_SNAP, {{ID_SNAP_TO_GUIDES, &IDS_PROMPT_PANEL_SNAP_TO_GUIDES},
                                           {ID_SNAP_TO_GRID, &IDS_PROMPT_PANEL_SNAP_TO_GRID},
                                           {ID_SNAP_TO_PIXELS, &IDS_PROMPT_PANEL_SNAP_TO_PIXELS},
                                           {ID_SNAP_TO_HANDLES, &IDS_PROMPT_PANEL_SNAP_TO_HANDLES}});
        AddTolerance();

        m_form.EditableIf([this] { return CanEditSelection(); });
        m_form.Edit<CDocObj>(
            {.objects = [] { return OneOrNone(GetDocObj()); },
             .read = Read,
             .write = Write,
             .recordUndo = [](const auto&) { GetDocObj()->RecordDocumentUndo(IDS_UNDO_CHANGE_GUIDES); }});
    }

    bool ShowsSelection() const override { return true; }

private:
    // The buttons say what they do in the layout view, in place of their commands' prompts.
    void AddCommands(const QString& label, std::initializer_list<PanelCommand> commands)
    {
        for (const PanelCommand& command : commands) {
            const bool isFirst = &command == commands.begin();
            if (!isFirst)
                m_form.Beside();
            CFlatButton* button = NewCommandButton(command.id);
            const QString prompt = *command.prompt;
            button->setObjectName(prompt);
            button->setStatusTip(prompt);
            // The button takes the action's prompt again whenever the action changes.
            connect(button->defaultAction(), &QAction::changed, button,
                    [button, prompt] { button->setStatusTip(prompt); });
            m_form.AddWidget(isFirst ? label : QString(), button);
        }
    }

    void AddSpacing(const QString& label, double GuideValues::*member, const QString& tip)
    {
        m_form.Add(label, member).Range(kMinSpacing, kMaxSpacing).Unit(IDS_PANEL_UNIT_PX).Tip(tip);
    }

    void AddTolerance()
    {
        m_form.Add(IDS_GUIDE_PANEL_TOLERANCE, &GuideValues::tolerance)
            .Tip(IDS_TIP_SNAP_TOLERANCE)
            .Unit(IDS_PANEL_UNIT_PX)
            .OnChange(
                [](GuideValues& v) { v.tolerance = v.tolerance > 0 ? v.tolerance : GridSettings().snapTolerance; });
        auto* menu = new CMenuButton;
        menu->SetIcon("arrow-down");
        menu->SetDropdownArrow(false);
        for (const QString& text : IDS_GUIDE_PANEL_TOLERANCES.Text().split(u'|'))
            menu->AddItem(text);
        m_form.Beside();
        m_form.AddWidget({}, menu).Name("tolerances").Tip(IDS_TIP_SNAP_TOLERANCE);
        connect(menu, &CMenuButton::Committed, this, [this, menu] {
            m_form.Change(
                [pixels = kTolerances[menu->GetCommittedPosition()]](GuideValues& v) { v.tolerance = pixels; });
        });
    }

    Form<GuideValues> m_form{this};
};

const bool kRegistered = RegisterPanel<CGuidePage>(PanelId::Guides);

} // namespace

} // namespace zanvo
