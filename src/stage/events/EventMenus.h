#pragma once

#include "framework/commands/Menus.h"

namespace zanvo {

// The statements that can be added to a script, by topic. The commands' handlers say which of them apply.
MenuItems GetStatementsMenu();
// The event handlers, then the statements. It is what ID_EVENTS_PLACEHOLDER stands for.
MenuItems GetEventsMenu();

} // namespace zanvo
