/*
 * Turns the program's arguments into an action with paths, and runs an export to its exit status.
 * Parse matches each argument against one table of switches, and the same table supplies the
 * extension that OutputPath falls back on. RunUnattendedExport passes the movie and the output
 * path to the exporter that belongs to the action.
 */
#include "app/startup/CommandLine.h"

#include "exchange/HtmlExport.h"
#include "exchange/ProducerExport.h"
#include "exchange/SwfExport.h"
#include "platform/FileSpec.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EXPORT_USAGE, 0, "Usage: ZanvoStudio2 -exportSWF|-exportAVI|-exportHTML MOVIE [OUTPUT]");
ZANVO_TEXT(IDS_EXPORT_UNAVAILABLE, 0, "This version cannot export %1.");

using Action = CommandLine::Action;

struct Switch {
    QStringView name;
    Action action;
    QStringView extension;
};

// OutputPath dereferences the entry it finds for an action without a check, so each action that
// can get that far needs a row here. Edit has none.
constexpr Switch kSwitches[] = {{u"exportSWF", Action::ExportSwf, u".swf"},
                                {u"exportAVI", Action::ExportAvi, u".avi"},
                                {u"exportHTML", Action::ExportHtml, u".html"},
                                {u"crashReport", Action::ShowCrashReport, u""}};

const Switch* FindSwitch(const QString& argument)
{
    // An absolute path such as "/films/a.zvo" passes this test too. It equals no switch name, so
    // the result is null and Parse goes on to treat it as a path.
    if (!argument.startsWith(u'-') && !argument.startsWith(u'/'))
        return nullptr;
    const QStringView name = QStringView(argument).mid(argument.startsWith(u"--") ? 2 : 1);
    const Switch* found = std::ranges::find_if(
        kSwitches, [name](const Switch& known) { return name.compare(known.name, Qt::CaseInsensitive) == 0; });
    return found == std::end(kSwitches) ? nullptr : found;
}

bool Export(Action action, const QString& moviePath, const QString& outputPath)
{
    if (action == Action::ExportSwf)
        return ExportSwfUnattended(moviePath, outputPath);
    if (action == Action::ExportHtml)
        return ExportHtmlUnattended(moviePath, outputPath);
    if (action == Action::ExportAvi)
        return ExportAviUnattended(moviePath, outputPath);
    ShowError(IDS_EXPORT_UNAVAILABLE(outputPath));
    return false;
}

} // namespace

CommandLine CommandLine::Parse(const QStringList& arguments)
{
    CommandLine parsed;
    for (const QString& argument : arguments) {
        // When several switches are given the last one wins, and they may stand before, between or
        // after the paths.
        if (const Switch* known = FindSwitch(argument))
            parsed.action = known->action;
        else if (!argument.isEmpty() && !argument.startsWith(u'-'))
            parsed.paths.append(QFileInfo(UnquotedPath(argument)).absoluteFilePath());
    }
    return parsed;
}

// For "/films/intro.v2.zvo" and ExportSwf this gives "intro.v2.swf" in the current folder, as only
// the last suffix is cut off.
QString CommandLine::OutputPath() const
{
    if (paths.size() > 1)
        return paths[1];
    const QFileInfo movie(paths.value(0));
    return QDir::current().absoluteFilePath(
        movie.completeBaseName() + std::ranges::find(kSwitches, action, &Switch::action)->extension.toString());
}

int RunUnattendedExport(const CommandLine& commandLine)
{
    if (commandLine.paths.isEmpty()) {
        ShowError(IDS_EXPORT_USAGE);
        return EXIT_FAILURE;
    }
    // The export refuses an output that is the movie itself.
    return Export(commandLine.action, commandLine.paths.front(), commandLine.OutputPath()) ? EXIT_SUCCESS
                                                                                           : EXIT_FAILURE;
}

} // namespace zanvo
