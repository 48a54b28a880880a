#pragma once

#include "framework/commands/CommandMap.h"

class QWidget;

namespace zanvo {

class CDocObj;

using MovieAction = std::function<void(CDocObj&)>;
using MovieTest = std::function<bool(const CDocObj&)>;

// A command of the active movie, which runs in one update batch and under the wait cursor.
CommandHandler& AddMovieCommand(CommandMap& map, CommandId id, MovieAction run, MovieTest enabled);
// For CheckedIf.
CommandFunction<bool> OfMovie(MovieTest test);

// Brings the panels that suit the selection to the front, and leaves the keyboard where it is, or gives it
// back to `focus`: the widget that held it before the command asked the user something.
void RefreshPanelsKeepFocus(CDocObj& movie, bool propertyList = false, QWidget* focus = nullptr);

} // namespace zanvo
