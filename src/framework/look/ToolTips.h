#pragma once

#include <QPoint>
#include <QString>

class QContextMenuEvent;
class QWidget;

namespace zanvo {

struct ResString;

// The identifiers of the standard buttons, whose tips need no string of their own.
enum StandardControlId : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
    kIdClose = 8,
    kIdHelp = 9,
    kIdSheetTabs = 12320,
    kIdApplyNow = 12321,
    kIdWizardBack = 12323,
    kIdWizardNext = 12324,
    kIdWizardFinish = 12325,
};

// Gives a control its status prompt and its tool tip. "prompt\ntip" keeps them apart; one line serves as both.
void SetTip(QWidget* control, const QString& text);
// A numbered text is the string of the control of that number: the control takes the number as its identifier.
void SetTip(QWidget* control, const ResString& text);

// A control's identifier finds its prompt and tip in the string table, and names it in requests for help.
void SetControlId(QWidget& control, int id);
// 0 for a control without one.
int ControlId(const QWidget& control);
// The fixed text of a standard identifier, else the string of that number; empty when there is none.
QString GetToolTipText(int id);

// The number by which help knows a control of a dialog or page: that of the window above its own.
constexpr int ContextHelpId(int helpId, int controlId)
{
    return static_cast<int>((static_cast<unsigned>(0x8000 | helpId) << 16) | static_cast<unsigned>(controlId & 0xFFFF));
}

// The control of `owner` at `point` (in owner coordinates) that help is about: the innermost one with an
// identifier or a tip of its own, else the innermost one; the owner when there is none.
QWidget& ControlAt(QWidget& owner, QPoint point);
// What help says of a control: the string of its identifier, else the tip it was given.
QString ControlHelpText(const QWidget& control);

// Asks the application for help on the control of `owner` that the event points at. False for a point left of or
// above the owner, which is left to the window below.
bool OnContextHelp(QWidget& owner, int helpId, const QContextMenuEvent& event);

} // namespace zanvo
