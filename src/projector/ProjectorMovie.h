#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zanvo {

// The movie that an export appended to a copy of this program, which makes the copy a projector.
std::optional<QByteArray> ReadAppendedMovie(const QString& programPath);

} // namespace zanvo
