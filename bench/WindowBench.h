#pragma once

namespace zanvo {

// With this argument the benchmark program starts as the editor does, shows its main window with a new movie, prints
// its resident memory in megabytes and ends.
inline constexpr char kShowMainWindow[] = "--show-main-window";

int ShowMainWindowAndEnd(int argc, char** argv);

} // namespace zanvo
