#pragma once

#include <QStringList>

namespace zanvo {

// What the program has been asked to do.
struct CommandLine {
    enum class Action { Edit, ExportSwf, ExportAvi, ExportHtml, ShowCrashReport };

    Action action = Action::Edit;
    // Absolute. For an export: the movie, then the output if one was named.
    QStringList paths;

    // `arguments` are those after the program's name. Unknown switches are ignored.
    static CommandLine Parse(const QStringList& arguments);

    bool IsExport() const { return action != Action::Edit && action != Action::ShowCrashReport; }
    // Unless one was named, the movie's name with the export's extension in the current folder.
    QString OutputPath() const;
};

// Asks nothing and prints its messages. The result is the program's exit status.
int RunUnattendedExport(const CommandLine& commandLine);

} // namespace zanvo
