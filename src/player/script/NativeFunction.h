#pragma once

#include "player/script/ScriptValue.h"
#include "swf/debug/ScriptWarnings.h"

#include <functional>
#include <span>
#include <vector>

namespace zanvo {

class ScriptEngine;
class SObjectInstance;
class PlacedObject;

// One of the engine's reports of a problem that a script has run into, such as ScriptEngine::ReportNotFound.
using ScriptReport = void (ScriptEngine::*)(const PlacedObject* clip, const QByteArray& subject);

// One call of a function or a method, with readers for its arguments. A missing argument reads as undefined.
struct ScriptCall {
    ScriptEngine& engine;
    QByteArray name = {};
    SObjectInstance* self = nullptr;
    // Valid until the callee changes the display list.
    PlacedObject* clip = nullptr;
    std::span<const ScriptValue> arguments = {};
    bool isConstructor = false;
    // What stood left of the dot, object or not.
    ScriptValue receiver = {};
    // Whether numbers among the arguments may be hexadecimal or octal.
    bool prefixes = false;

    int Count() const { return int(arguments.size()); }
    ScriptValue Argument(int index) const { return index < Count() ? arguments[index] : ScriptValue(); }
    QByteArray Text(int index) const;
    QString WideText(int index) const;
    Parsed<int> Integer(int index) const { return ParseInteger(Argument(index).text, prefixes); }
    Parsed<double> Number(int index) const { return ParseNumber(Argument(index).text, prefixes); }
    SObjectInstance* Object(int index) const;

    // Both name the called function; `format` has a "%s" for it.
    void Warn(ScriptReport report) const;
    void Warn(QStringView format) const;
};

using NativeFunction = std::function<ScriptValue(ScriptCall&)>;

// What a native function gives when it has nothing to give.
inline ScriptValue NoResult()
{
    return ScriptValue::Number(0);
}

constexpr int kAnyCount = std::numeric_limits<int>::max();

struct NativeMethod {
    const char* name;
    NativeFunction function;
    int minArguments = 0;
    int maxArguments = kAnyCount;
    int minVersion = 0;

    bool Takes(int count) const { return count >= minArguments && count <= maxArguments; }
};

// Of two entries that fit a call the later one wins, so a table is extended by appending.
using MethodTable = std::vector<NativeMethod>;

// The state that a native class keeps in its instances.
class CNativeData {
public:
    virtual ~CNativeData() = default;

    virtual QByteArray GetTextForm(ScriptEngine&) const { return "Object"; }
    virtual double GetNumber(const ScriptEngine&) const { return kNotANumber; }

    // Members that the data answers ahead of the object's properties. Names arrive in lower case, unless case matters.
    virtual std::optional<ScriptValue> GetMember(const QString&) const { return {}; }
    virtual bool SetMember(const QString&, const ScriptValue&) { return false; }
    virtual bool DeleteMember(const QString&) { return false; }
    virtual std::vector<QByteArray> MemberNames() const { return {}; }
};

// Makes its object callable.
class CNativeFunction : public CNativeData {
public:
    explicit CNativeFunction(NativeFunction function) : Invoke(std::move(function)) {}

    QByteArray GetTextForm(ScriptEngine&) const override { return "Function"; }

    const NativeFunction Invoke;
};

// A class of the global object.
struct NativeClass {
    const char* name;
    // Empty for a class that only holds functions.
    NativeFunction constructor = {};
    MethodTable staticMethods = {};
    MethodTable methods = {};

    // A method runs only when it is not used as a constructor, on an object that passes this test, and with a
    // number of arguments that it takes. Otherwise there is a warning and the result is `refusal`.
    bool (*isInstance)(const SObjectInstance&) = nullptr;
    QStringView constructorWarning = u"'%s' being called as a constructor - ignored";
    QStringView wrongObjectWarning = {};
    ScriptValue refusal = {};
};

// For constructors: true when called with `new`, else a warning.
bool RequireConstruction(const ScriptCall& call);
NativeFunction MakeCheckedMethod(const NativeClass& nativeClass, const NativeMethod& method);

} // namespace zanvo
