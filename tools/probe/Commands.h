#pragma once

#include <QStringList>

namespace zanvo::probe {

// Each takes its own name and what follows it on the command line, and returns the exit status.
int Play(const QStringList& arguments);
int Script(const QStringList& arguments);

// Plays an uncompressed movie and prints what it traces.
int PlayMovie(const QByteArray& movie, const QString& baseFolder, int frames);

// Writes a line to standard error and returns the exit status for a failure.
int Fail(const QString& message);

} // namespace zanvo::probe
