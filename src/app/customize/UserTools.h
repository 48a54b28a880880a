#pragma once

#include "framework/commands/Menus.h"

namespace zanvo {

// A program that the user has put into the Tools menu.
struct UserTool {
    QString caption;
    QString program;
    QString arguments;
    QString folder;

    bool operator==(const UserTool&) const = default;
};

constexpr int kMaxUserTools = 10;

std::vector<UserTool> LoadUserTools();
void SaveUserTools(const std::vector<UserTool>& tools);
MenuItems UserToolItems();

} // namespace zanvo
