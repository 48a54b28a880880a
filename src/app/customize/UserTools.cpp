/*
 * Stores the user's tools in the settings, lists them as menu items and starts the chosen one. A
 * tool is known by its row: the same index gives its settings section, its place in the loaded
 * list and its command id, so blank rows have to keep their place throughout.
 */
#include "app/customize/UserTools.h"

#include "platform/Programs.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "stage/commands/WindowCommandIds.h"

#include <QProcess>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CANNOT_START_USER_TOOL, 0, "Unable to start\n\n%1");

constexpr QStringView kToolsSection = u"UserTools";
constexpr std::pair<QStringView, QString UserTool::*> kEntries[] = {{u"Caption", &UserTool::caption},
                                                                    {u"Program", &UserTool::program},
                                                                    {u"Arguments", &UserTool::arguments},
                                                                    {u"Folder", &UserTool::folder}};

QString SectionOf(size_t index)
{
    return kToolsSection.toString() + u"/%1"_qs.arg(index);
}

void RunUserTool(int index)
{
    const std::vector<UserTool> tools = LoadUserTools();
    if (index >= std::ssize(tools))
        return;
    const UserTool& tool = tools[index];
    // splitCommand honours double quotes, so -o "My File" becomes two arguments, the second with
    // its space.
    if (!StartDetachedProgram({tool.program, QProcess::splitCommand(tool.arguments), tool.folder}))
        ShowWarning(IDS_CANNOT_START_USER_TOOL(tool.program));
}

const CommandMap kUserToolCommands(CommandScope::Application, [](CommandMap& map) {
    map.AddRange(ID_FIRST_USER_TOOL, ID_LAST_USER_TOOL, RunUserTool);
});

} // namespace

std::vector<UserTool> LoadUserTools()
{
    std::vector<UserTool> tools;
    // Reading stops at the first section without entries, so a gap in the numbering would hide the
    // tools after it.
    for (size_t index = 0; index < kMaxUserTools && !ListProfileEntries(SectionOf(index)).isEmpty(); ++index) {
        UserTool& tool = tools.emplace_back();
        for (const auto& [entry, member] : kEntries)
            tool.*member = GetProfileString(SectionOf(index), entry);
    }
    return tools;
}

void SaveUserTools(const std::vector<UserTool>& tools)
{
    DeleteProfileSection(kToolsSection);
    for (size_t index = 0; index < tools.size(); ++index) {
        for (const auto& [entry, member] : kEntries)
            WriteProfileString(SectionOf(index), entry, tools[index].*member);
    }
}

MenuItems UserToolItems()
{
    MenuItems items;
    CommandId id = ID_FIRST_USER_TOOL;
    for (const UserTool& tool : LoadUserTools()) {
        if (!tool.program.isEmpty())
            items.emplace_back(id, tool.caption.isEmpty() ? tool.program : tool.caption);
        // Counts blank rows too, or the id would start another tool. With programs in rows 0 and
        // 2, the items get the first id and the first id + 2.
        ++id;
    }
    return items;
}

} // namespace zanvo
