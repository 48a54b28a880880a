#pragma once

#include "player/script/ScriptEngine.h"

namespace zanvo {

class ControlPlayer;

// What the actions and classes of the control's dialect share.

ControlPlayer& ControlOf(const ScriptEngine& engine);

bool IsTrue(const ScriptEngine& engine, const ScriptValue& value);
enum class Preference { Number, Text };
// Asks an object for its valueOf or toString, which may run a script.
ScriptValue ToPrimitive(ScriptEngine& engine, const ScriptValue& value, Preference preference);
QByteArray ToText(ScriptEngine& engine, const ScriptValue& value);
// The prototype of String, Number or Boolean; null for other values.
SObjectInstance* PrototypeOfPrimitive(ScriptEngine& engine, const ScriptValue& value);
bool Inherits(const SObjectInstance& object, const SObjectInstance& prototype);

double NumberArgument(const ScriptCall& call, int index, double whenAbsent = 0);
int IntegerArgument(const ScriptCall& call, int index, int whenAbsent = 0);
// Empty unless the value is an array.
std::vector<ScriptValue> ElementsOf(const ScriptEngine& engine, const ScriptValue& value);
// Runs the function with the numbers among its arguments, from the first given one on, cut to whole ones.
NativeFunction WithWholeNumbers(NativeFunction function, int first = 0);
// For what a movie may call and this player cannot do.
ScriptValue WarnUnsupported(ScriptCall& call);
// The constructor of a class whose instances need no setting up.
ScriptValue ConstructPlainObject(ScriptCall& call);

// These members are not enumerated.
void DefineConstant(SObjectInstance& object, const QByteArray& name, ScriptValue value);
void DefineAccessor(ScriptEngine& engine, SObjectInstance& object, const QByteArray& name, NativeFunction get,
                    NativeFunction set = {});

// What is stored under the name, in a variable of the clip or in the object or its prototypes. Runs no script.
const ScriptValue* PeekMember(const PlacedObject& object, const QByteArray& name);
// Does nothing unless the member is a function.
void CallHandler(ScriptEngine& engine, SObjectInstance& object, const QByteArray& name,
                 std::span<const ScriptValue> arguments = {});
// addListener and removeListener, and the call of a handler of every listener that an object has.
MethodTable ListenerMethods();
void Broadcast(ScriptEngine& engine, SObjectInstance& source, const QByteArray& name,
               std::span<const ScriptValue> arguments = {});

// A string, number or boolean as an object.
class CBoxedValue : public CNativeData {
public:
    CBoxedValue(ScriptEngine& engine, ScriptValue boxed) : value(std::move(boxed)), m_engine(engine) {}

    QByteArray GetTextForm(ScriptEngine& engine) const override { return engine.TextOf(value); }
    double GetNumber(const ScriptEngine& engine) const override { return engine.ValueToNumber(value); }
    std::optional<ScriptValue> GetMember(const QString& name) const override;

    const ScriptValue value;

private:
    ScriptEngine& m_engine;
};

} // namespace zanvo
