#pragma once

#include "swf/debug/TraceOutput.h"

namespace zanvo {

// What can go wrong while a script runs. The values are the numbers of the messages.
enum class ScriptProblem {
    UnknownClass = 6003,
    UnknownFunction = 6005,
    CannotLoadMovie = 6010,
    NotFound = 6011,
    NameClash = 6019,
    FrameLabelInIfLoaded = 6020,
    BadRadix = 6045,
    BadArgumentValue = 6052,
    BooleanHasNoMember = 6063,
    NullLeftOfDot = 6066,
    NumberHasNoMember = 6067,
    StringHasNoMember = 6069,
    UndefinedLeftOfDot = 6070,
    RecursionLimit = 6075,
    UrlLeadingSpaces = 6080,
    NotSupportedInPlayer = 6081,
    TooManyArguments = 6182,
};

// The text of a movie loaded with a newer version than the one playing.
QString FormatLoadedVersionTooHigh(const QString& url, int playingVersion, int loadedVersion);
// The warning of a target that names nothing. `isVariable` says that the name, read as a variable, does exist.
ScriptWarning MakeTargetNotFound(const QString& name, bool isVariable, const QString& referencedFrom = {});

void ReportCallsTooDeep();
void ReportIterationLimit();

} // namespace zanvo
