#pragma once

class QWidget;

namespace zanvo {

// Puts `child` below what a dialog, page, panel or plain widget already holds.
void AddToHost(QWidget& host, QWidget* child);

} // namespace zanvo
