/*
 * Runs the probe command named by the first argument and returns its exit status as the program's
 * own; a missing or unknown name gives a usage line.
 */
#include "Commands.h"

#include <QCoreApplication>

#include <cstdio>

namespace zanvo::probe {

int Fail(const QString& message)
{
    std::fprintf(stderr, "probe: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace zanvo::probe

int main(int argc, char** argv)
{
    using namespace zanvo::probe;
    constexpr struct {
        const char* name;
        int (*run)(const QStringList&);
    } kCommands[] = {
        {"play", Play},
        {"script", Script},
    };

    const QCoreApplication application(argc, argv);
    // The command's own name stays in front, where QCommandLineParser expects the program name and
    // skips it.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QStringList names;
    for (const auto& command : kCommands) {
        if (arguments.value(0) == command.name)
            return command.run(arguments);
        names << command.name;
    }
    return Fail("usage: probe COMMAND ...; the commands are: " + names.join(", "));
}
