#pragma once

#include "platform/names/ClipProperties.h"
#include "player/script/ScriptValue.h"

namespace zanvo {

class PlacedObject;
class ScriptEngine;

// The ClipProperty of a name such as "_x"; -1 for another name.
int FindClipProperty(const QByteArray& name);

// In pixels, per cent and degrees.
double GetProperty(PlacedObject& object, int property);
void SetProperty(PlacedObject& object, int property, double value);
// These also cover the properties that are texts.
ScriptValue GetPropertyText(ScriptEngine& engine, PlacedObject& object, int property);
void SetPropertyText(ScriptEngine& engine, PlacedObject& object, int property, const ScriptValue& value);

} // namespace zanvo
