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

// The program's own look of panels, tabs and bars; the only look it has.
constexpr int kZanvoStudioLook = 33020;

// Gives the program its style, palette and font. Called once, before the first window. The colours are the
// desktop's, so that they follow a change of its scheme; only a desktop that has none gets the program's own.
void ApplyLook(QApplication& application);

// Installs a look by its id and repaints every window in it. Answers false, keeping the current look, for an id
// that names no look.
bool InstallLook(int id);

// The fixed-width font of script fields.
QFont ScriptFont();

} // namespace zanvo
