#pragma once

#include <QStringList>

namespace zanvo::probe {

// Each takes its own name and what follows it on the command line, and returns the exit status.
int Play(const QStringList& arguments);

// Writes a line to standard error and returns the exit status for a failure.
int Fail(const QString& message);

} // namespace zanvo::probe
