#pragma once

#include <QString>

namespace zanvo {

// A previewed movie appends each trace message and the separator to this variable of _level0.
inline const QString kTraceVariable = QStringLiteral("SWFVGetVar");
inline const QString kTraceSeparator = QStringLiteral("_S-X#4");
inline const QString kTraceScriptPrefix = QStringLiteral("TraceScript:");
inline const QString kTraceEventPrefix = QStringLiteral("TraceScriptEvent:");

} // namespace zanvo
