#pragma once

class QFileDialog;

namespace zanvo {

// Makes a file dialog tell the types and icons of the files it lists by their names alone. Reading a file to tell
// its type can wait for ever on one that is never done (a kernel log under /proc, a file on a mount that no longer
// answers), and a dialog waits for the thread that lists its folder before it closes.
void ListFilesByName(QFileDialog& dialog);

} // namespace zanvo
