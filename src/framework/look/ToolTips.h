#pragma once

#include <QString>

class QContextMenuEvent;
class QWidget;

namespace zanvo {

// Gives a control its status prompt and its tool tip. "prompt\ntip" keeps them apart; one line serves as both.
void SetTip(QWidget* control, const QString& text);

// Asks the application for help on the control of `owner` that the event points at.
bool ShowContextHelp(QWidget& owner, int helpId, const QContextMenuEvent& event);

} // namespace zanvo
