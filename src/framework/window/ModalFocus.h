#pragma once

class QApplication;

namespace zanvo {

// When a modal window closes, gives the keyboard back to the window it was opened over. A window manager does this
// itself; without one the keyboard stays with no window, and the main window's shortcuts stop working until it is
// clicked.
void ReturnKeyboardAfterModalWindows(QApplication& application);

} // namespace zanvo
