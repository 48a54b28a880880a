/*
 * Builds the script-visible Number, Boolean, String, Array and Math classes and registers them
 * with a dialect. Number, Boolean and String share one boxing scheme: a conversion function yields
 * a plain value, and construction stores that value in the new object, where valueOf later finds
 * it. String, Array and Math start from the library's method tables, and selected entries are then
 * replaced or wrapped by functions defined here. Constants are a separate step that works on an
 * engine's class objects rather than on the dialect.
 */
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/library/ArrayData.h"
#include "player/script/library/Library.h"

#include <cfloat>
#include <cmath>
#include <list>
#include <numbers>

namespace zanvo {
namespace {

// Each option is its own bit, so scripts can add them: 18 asks for a numeric sort in descending
// order.
enum SortOption { kCaseInsensitive = 1, kDescending = 2, kNumeric = 16 };

// The name must be present in the table, because the search result is dereferenced at once. The
// reference points into the table, so use it before anything is added there.
NativeMethod& MethodNamed(MethodTable& table, const char* name)
{
    return *std::ranges::find_if(table, [&](const NativeMethod& method) { return qstrcmp(method.name, name) == 0; });
}

// A plain value carries no box, so the receiver itself is the answer; this lets the same method
// serve both 5 and an object made from 5.
ScriptValue Unboxed(const ScriptCall& call)
{
    const CBoxedValue* box = call.self ? call.self->GetNativeData<CBoxedValue>() : nullptr;
    return box ? box->value : call.receiver;
}

// Called plainly it converts; with `new` it makes an object of the result.
NativeClass BoxClass(const char* name, NativeFunction convert)
{
    const auto construct = [convert](ScriptCall& call) {
        ScriptValue value = convert(call);
        if (!call.isConstructor)
            return value;
        // The object owns the box from here on, and Unboxed reads the value back from it.
        call.self->SetNativeData(std::make_unique<CBoxedValue>(call.engine, value));
        return call.self->Reference();
    };
    return {.name = name, .constructor = construct, .methods = {{"valueOf", Unboxed}}};
}

ScriptValue NumberToString(ScriptCall& call)
{
    const ScriptValue value = Unboxed(call);
    const int radix = IntegerArgument(call, 0, 10);
    // Radix 10 and anything outside 2 to 36 use the engine's own number text, which can keep a
    // fraction. Other radixes work on the value cut to 32 bits, so 255.9 in radix 16 gives "ff".
    if (radix == 10 || radix < 2 || radix > 36)
        return ScriptValue::String(call.engine.TextOf(value));
    return ScriptValue::String(QByteArray::number(qint64(TruncateToInt32(call.engine.ValueToNumber(value))), radix));
}

ScriptValue FromCharCode(ScriptCall& call)
{
    QString codes;
    // Each code is cut to 16 bits, so 65601 becomes 65, the letter A. Zero codes are dropped below
    // and add nothing to the result.
    for (int i = 0; i < call.Count(); ++i)
        codes += QChar(char16_t(IntegerArgument(call, i)));
    return ScriptValue::String(CodesToText(codes.remove(QChar(0)), call.engine.Units(true)));
}

// Reads the receiver's text directly, so the receiver must already be a string; the wrapper in
// StringClass sees to that. Positions count wide characters, not bytes.
template <bool kBackwards>
ScriptValue Search(ScriptCall& call)
{
    const QString text = call.engine.ToWide(call.receiver.text);
    const int length = int(text.size());
    const int start = std::clamp(IntegerArgument(call, 1, kBackwards ? length : 0), 0, length);
    const QString sought = call.WideText(0);
    // Searching backwards, the start limits where a match may begin, not where it ends. For "an"
    // in "banana" with start 2, the text is cut to "bana" and the result is 1; the match at 3
    // begins too late.
    return ScriptValue::Number(
        double(kBackwards ? text.left(start + sought.size()).lastIndexOf(sought) : text.indexOf(sought, start)));
}

NativeClass StringClass()
{
    // Without arguments the result is empty text, rather than the text of a missing argument.
    NativeClass string = BoxClass("String", [](ScriptCall& call) {
        return ScriptValue::String(call.Count() > 0 ? ToText(call.engine, call.Argument(0)) : QByteArray());
    });
    string.staticMethods = {{"fromCharCode", FromCharCode}};
    MethodTable methods = StringMethods();
    MethodNamed(methods, "indexOf").function = Search<false>;
    MethodNamed(methods, "lastIndexOf").function = Search<true>;
    for (const char* name : {"charAt", "charCodeAt", "slice", "substr", "substring"})
        MethodNamed(methods, name).function = WithWholeNumbers(MethodNamed(methods, name).function);
    // The wrappers copy each function, so the replacements above must be made first. The copy also
    // lets them outlive the local table.
    for (const NativeMethod& method : methods) {
        string.methods.push_back({method.name, [function = method.function](ScriptCall& call) {
                                      call.receiver = ScriptValue::String(call.engine.TextOf(call.receiver));
                                      return function(call);
                                  }});
    }
    return string;
}

// Descending swaps the operands and clears the flag, so equal elements still come out as neither
// before the other. Numeric order needs two actual numbers; any other pair is compared as text,
// where "10" comes before "9".
bool IsBefore(ScriptEngine& engine, const ScriptValue& a, const ScriptValue& b, int options)
{
    if (options & kDescending)
        return IsBefore(engine, b, a, options & ~kDescending);
    if ((options & kNumeric) && a.IsNumber() && b.IsNumber())
        return engine.ValueToNumber(a) < engine.ValueToNumber(b);
    const Qt::CaseSensitivity sensitivity = options & kCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return engine.ToWide(engine.TextOf(a)).compare(engine.ToWide(engine.TextOf(b)), sensitivity) < 0;
}

// A script's comparer may change the array or contradict itself; sorting a list stays in bounds whatever it says.
ScriptValue SortWith(const ScriptCall& call,
                     const std::function<bool(const ScriptValue&, const ScriptValue&)>& isBefore)
{
    std::vector<ScriptValue>& elements = call.self->GetNativeData<CArrayData>()->elements;
    std::list<ScriptValue> sorted(elements.begin(), elements.end());
    // If the count is refused, the elements keep their order. After an interruption every pair
    // counts as equal, so the sort runs out without calling more script.
    if (call.engine.CountElements(int(sorted.size())))
        sorted.sort([&](const auto& a, const auto& b) { return !call.engine.IsInterrupted() && isBefore(a, b); });
    // Replaces the whole contents, so whatever a comparer did to the array's elements during the
    // sort is overwritten.
    elements.assign(sorted.begin(), sorted.end());
    return call.self->Reference();
}

ScriptValue Sort(ScriptCall& call)
{
    ScriptEngine& engine = call.engine;
    SObjectInstance* comparer = call.Object(0);
    // The options come second when a comparer is given and first when it is not.
    const int options = IntegerArgument(call, comparer ? 1 : 0);
    return SortWith(call, [&](const ScriptValue& a, const ScriptValue& b) {
        if (!comparer)
            return IsBefore(engine, a, b, options);
        // A positive answer means the first operand belongs later. Ascending therefore asks about
        // (b, a): for 2 and 5, a subtracting comparer returns 3, which puts 2 first. Descending
        // asks about (a, b) instead.
        const std::array operands = options & kDescending ? std::array{a, b} : std::array{b, a};
        return engine.ValueToNumber(engine.CallFunction(*comparer, nullptr, operands)) > 0;
    });
}

ScriptValue SortOn(ScriptCall& call)
{
    // An element that is not an object, or lacks the field, sorts by a default script value.
    const auto fieldOf = [&engine = call.engine, name = call.Text(0)](const ScriptValue& element) {
        SObjectInstance* object = engine.Resolve(element);
        return object ? object->GetObjectProperty(name).value_or(ScriptValue()) : ScriptValue();
    };
    return SortWith(call, [&, options = IntegerArgument(call, 1)](const ScriptValue& a, const ScriptValue& b) {
        return IsBefore(call.engine, fieldOf(a), fieldOf(b), options);
    });
}

ScriptValue ConstructArray(ScriptCall& call)
{
    // A single number is a length: Array(3) drops the argument, builds an empty array and sets its
    // length to 3. Array("3") and Array(3, 4) keep their arguments as elements.
    const bool isLength = call.Count() == 1 && call.Argument(0).IsNumber();
    SObjectInstance& array = NewArrayObject(call.engine, call.clip, call.arguments.subspan(isLength));
    if (isLength)
        array.SetObjectProperty("length", call.Argument(0));
    return array.Reference();
}

NativeClass StandardArrayClass()
{
    NativeClass array = ArrayClass();
    array.constructor = ConstructArray;
    MethodNamed(array.methods, "sort") = {"sort", Sort};
    MethodNamed(array.methods, "sortOn") = {"sortOn", SortOn};
    MethodNamed(array.methods, "slice") = {"slice", WithWholeNumbers(MethodNamed(array.methods, "slice").function)};
    NativeFunction& splice = MethodNamed(array.methods, "splice").function;
    splice = [insert = splice](ScriptCall& call) {
        std::vector<ScriptValue> arguments(call.arguments.begin(), call.arguments.end());
        for (const int index : {0, 1})
            arguments[index] = ScriptValue::Integer(IntegerArgument(call, index));
        call.arguments = arguments;
        return insert(call);
    };
    return array;
}

NativeClass StandardMathClass()
{
    NativeClass math = MathClass();
    MethodNamed(math.staticMethods, "random").function = [](ScriptCall& call) {
        constexpr int kSteps = 1 << 30;
        // Converting to double before dividing keeps the fraction, which would be lost in integer
        // division. The steps are a power of two, so the division is exact.
        return ScriptValue::Number(double(call.engine.Random(kSteps)) / kSteps);
    };
    return math;
}

} // namespace

void AddValueClasses(ScriptDialect& dialect)
{
    NativeClass number =
        BoxClass("Number", [](ScriptCall& call) { return ScriptValue::Number(NumberArgument(call, 0)); });
    number.methods.push_back({"toString", NumberToString});
    dialect.SetClass(number);
    dialect.SetClass(BoxClass(
        "Boolean", [](ScriptCall& call) { return call.engine.Boolean(IsTrue(call.engine, call.Argument(0))); }));
    dialect.SetClass(StringClass());
    dialect.SetClass(StandardArrayClass());
    dialect.SetClass(StandardMathClass());
}

// The class objects are dereferenced unchecked, so the engine must already be able to supply Math,
// Number and Array. The Array constants come from the enum that sorting tests, which keeps script
// flags and native checks in step. MIN_VALUE is the smallest positive double, not the most
// negative one.
void DefineValueMembers(ScriptEngine& engine)
{
    using namespace std::numbers;
    constexpr std::tuple<const char*, const char*, double> kConstants[] = {
        {"Math", "E", e},
        {"Math", "LN2", ln2},
        {"Math", "LN10", ln10},
        {"Math", "LOG2E", log2e},
        {"Math", "LOG10E", log10e},
        {"Math", "PI", pi},
        {"Math", "SQRT1_2", sqrt2 / 2},
        {"Math", "SQRT2", sqrt2},
        {"Number", "MAX_VALUE", 1.79769313486231e308},
        {"Number", "MIN_VALUE", DBL_TRUE_MIN},
        {"Number", "NaN", kNotANumber},
        {"Number", "NEGATIVE_INFINITY", -HUGE_VAL},
        {"Number", "POSITIVE_INFINITY", HUGE_VAL},
        {"Array", "CASEINSENSITIVE", kCaseInsensitive},
        {"Array", "DESCENDING", kDescending},
        {"Array", "NUMERIC", kNumeric},
    };
    for (const auto& [className, name, value] : kConstants)
        DefineConstant(*engine.GetClassObject(className), name, ScriptValue::Number(value));
}

} // namespace zanvo
