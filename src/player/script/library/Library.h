#pragma once

#include "player/script/ScriptDialect.h"

namespace zanvo {

// The built-in classes and functions, as the tables that a dialect is made of.
NativeClass ObjectClass();
NativeClass MathClass();
NativeClass DateClass();
NativeClass ArrayClass();
NativeClass ColorClass();

MarkerClass KeyMarker();
MarkerClass MouseMarker();
MarkerClass StageMarker();

MethodTable ValueMethods();
MethodTable StringMethods();
MethodTable ClipMethods();
MethodTable GlobalFunctions();

// A position among `count` items; a negative one counts from the end.
constexpr int PositionFromEitherEnd(int64_t position, int count)
{
    return int(std::clamp<int64_t>(position < 0 ? position + count : position, 0, count));
}

} // namespace zanvo
