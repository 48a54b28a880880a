#pragma once

#include "framework/commands/Menus.h"

namespace zanvo {

struct BuiltinFunction;

// The caption of a snippet for a function that the compiler knows: its operands become placeholders in braces.
QString SnippetCaption(const BuiltinFunction& function, QStringView prefix);

// The functions of the script language by topic, with ids counted up from `firstId`.
MenuItems ScriptSnippetMenu(CommandId firstId);

} // namespace zanvo
