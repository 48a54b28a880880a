#pragma once

class QWidget;

namespace zanvo {

class Toolbars;

// Lets the user change toolbars, keys and user tools. Every change takes effect at once.
void ShowCustomizeDialog(Toolbars& toolbars, QWidget* parent);

} // namespace zanvo
