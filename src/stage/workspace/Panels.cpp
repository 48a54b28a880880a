#include "stage/workspace/Panels.h"

#include "stage/commands/WindowCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_LAYOUT_PANEL_NAME, 7286, "Layout");

// In the order of PanelId.
constexpr std::array<CommandId, kPanelCount> kPanelCommands = {
    ID_PANEL_TIMELINE,        ID_PANEL_OUTLINE,   ID_PANEL_CONTENT, ID_PANEL_COMPONENTS, ID_PANEL_PARAMETERS,
    ID_PANEL_EXPORT,          ID_PANEL_TRANSFORM, ID_PANEL_RESHAPE, ID_PANEL_TINT,       ID_PANEL_PROPERTIES,
    ID_PANEL_LAYOUT,          ID_PANEL_SCRIPT,    ID_PANEL_DEBUG,   ID_PANEL_ALIGN,      ID_PANEL_GUIDES,
    ID_PANEL_EFFECTS_BROWSER, ID_PANEL_EFFECT};

PanelFactory& FactoryOf(PanelId id)
{
    static std::array<PanelFactory, kPanelCount> factories{};
    return factories.at(static_cast<size_t>(id));
}

const CommandMap kPanelToggles(CommandScope::Frame, [](CommandMap& map) {
    for (const PanelId id : AllPanels()) {
        map.Add(PanelCommand(id), [id] { GetWorkspace().TogglePanel(id); })
            .EnabledIf([id] { return FindPanelFactory(id) != nullptr; })
            .CheckedIf([id] { return GetWorkspace().IsPanelVisible(id); });
    }
});

} // namespace

std::array<PanelId, kPanelCount> AllPanels()
{
    std::array<PanelId, kPanelCount> ids{};
    for (size_t index = 0; index < ids.size(); ++index)
        ids[index] = static_cast<PanelId>(index);
    return ids;
}

QString PanelName(PanelId id)
{
    return id == PanelId::Layout ? IDS_LAYOUT_PANEL_NAME.Text() : CommandCaption(PanelCommand(id)).remove(u'&');
}

CommandId PanelCommand(PanelId id)
{
    return kPanelCommands.at(static_cast<size_t>(id));
}

bool RegisterPanel(PanelId id, PanelFactory factory)
{
    FactoryOf(id) = factory;
    return true;
}

PanelFactory FindPanelFactory(PanelId id)
{
    return FactoryOf(id);
}

} // namespace zanvo
