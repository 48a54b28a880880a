#pragma once

#include <QFont>

class QApplication;

namespace zanvo {

// Distances shared by all pages and dialogs, in pixels.
constexpr int kDialogMargin = 10;
constexpr int kPageMargin = 6;
constexpr int kRowSpacing = 4;
constexpr int kLabelSpacing = 6;
constexpr int kGroupSpacing = 12;

// Gives the program its style, palette and font. Called once, before the first window.
void ApplyLook(QApplication& application);

// The fixed-width font of script fields.
QFont ScriptFont();

} // namespace zanvo
