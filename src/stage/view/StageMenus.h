#pragma once

#include "framework/commands/Menus.h"
#include "stage/workspace/ObjectMenus.h"

namespace zanvo {

constexpr int kKeyframeMenuId = 9065;
constexpr int kSelectionMenuId = 9076;
constexpr int kStageMenuId = 9095;
constexpr int kButtonMenuId = 9019;
constexpr int kShapeMenuId = 9097;
constexpr int kClipMenuId = 9108;
constexpr int kTextMenuId = 9120;

// The context menu with this id, as CSymbolObj::GetContextMenuId answers it. An unknown id gets that of any object.
MenuItems GetObjectMenu(int menuId);
// How the menu with this id is prepared for its object, wherever it is opened.
ContextMenuOptions GetObjectMenuOptions(int menuId);

} // namespace zanvo
