#pragma once

#include "player/script/ScriptValue.h"

namespace zanvo {

class PlacedObject;
class ScriptEngine;
class STimeline;

struct VariableAccess {
    // A name that is not found is not reported.
    bool quiet = false;
    // Otherwise the name is taken literally.
    bool parsePaths = true;
    // A write also reaches the field that has the focus.
    bool force = true;
};

// The two parts of "a/b:v" or, from version 5, of "a.b.v" and "a/b/v". The target is empty for a plain name.
struct VariablePath {
    QByteArray target;
    QByteArray name;
};
VariablePath SplitTargetVariable(const ScriptEngine& engine, const QByteArray& text);

// `scope` is the clip that names are relative to; it may be null.
std::optional<ScriptValue> GetVariable(ScriptEngine& engine, PlacedObject* scope, const QByteArray& text,
                                       VariableAccess access = {});
void SetVariable(ScriptEngine& engine, PlacedObject* scope, const QByteArray& text, const ScriptValue& value,
                 VariableAccess access = {});
bool DeleteVariable(ScriptEngine& engine, PlacedObject* scope, const QByteArray& text);

// A plain name as a member of a display object: a built-in name, a variable, a child or a property.
std::optional<ScriptValue> GetClipMember(ScriptEngine& engine, PlacedObject& clip, const QByteArray& name);
void SetClipMember(ScriptEngine& engine, PlacedObject& clip, const QByteArray& name, const ScriptValue& value,
                   bool force = true);
// The same, and then what the clip inherits and the globals.
std::optional<ScriptValue> LookUpName(ScriptEngine& engine, PlacedObject& clip, const QByteArray& name);

// Also updates the fields that show the variable. Without a value the variable is deleted, and nothing else changes.
void SetTimelineVariable(STimeline& timeline, const QByteArray& name, const std::optional<ScriptValue>& value,
                         bool force = true);

} // namespace zanvo
