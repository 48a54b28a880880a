/*
 * Builds the values that movie objects hand to scripts: shared functions, records, arrays and
 * matrices. Functions are made once for a key and belong to no global, while records and arrays
 * are made anew on each call and belong to the current one. Matrices hold their translation in
 * twips and scripts see pixels, so MatrixFromScript undoes what MatrixToScript did when both get
 * the same factor.
 */
#include "model/object/ScriptInterface.h"

#include "geometry/Numbers.h"
#include "script/objects/ZSArray.h"
#include "script/objects/ZSFunction.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSScope.h"

#include <map>

namespace zanvo {

SharedScriptObjects::~SharedScriptObjects()
{
    while (!m_objects.empty())
        m_objects.pop_back();
}

const ScriptObjectHandle& SharedScriptObjects::Get(const void* key, const std::function<ScriptObjectHandle()>& make)
{
    // The map holds indexes because the vector moves its elements as it grows. For the same reason
    // the returned reference lasts only until another key is added.
    const auto [position, isNew] = m_positions.try_emplace(key, m_objects.size());
    if (isNew)
        m_objects.push_back(make());
    return m_objects[position->second];
}

// The method counts only on the key's first request; later calls with that key get the first
// function, whatever method they pass. The key must therefore be an address that stays unique,
// such as a row of a static table.
ScriptObjectHandle GetSharedMethod(const void* key, const ObjectMethod& method)
{
    // Kept until the program ends.
    static SharedScriptObjects functions;
    return functions.Get(key, [&] {
        // It belongs to no global, whose reset would destroy it.
        return MakeScriptObject<CZSFunctionNative>(nullptr, [method](CZSScope* scope, const auto& arguments) {
            // The method gets null when there is no scope or when "this" is no living movie
            // object, and must cope with that.
            return method(scope ? CZanvoObj::FromScriptObject(scope->GetThis().get()) : nullptr, arguments);
        });
    });
}

ScriptObjectHandle MakeScriptRecord(std::initializer_list<std::pair<QString, CZSValue>> members)
{
    const auto object = MakeScriptObject<CZSObject>(CZSGlobal::GetGlobal().get());
    for (const auto& [name, value] : members)
        object->SetProperty(name, value);
    return object;
}

ScriptObjectHandle MakeScriptArray(const std::vector<CZSValue>& elements)
{
    const auto array = MakeScriptObject<CZSArray>(CZSGlobal::GetGlobal().get());
    // Elements are stored under their index as text, so three values become "0", "1" and "2".
    for (int index = 0; const CZSValue& element : elements)
        array->SetProperty(QString::number(index++), element);
    return array;
}

CZSValue MatrixToScript(const CMatrix3& matrix, double factor, TwipsToPixels pixels)
{
    const auto inPixels = [pixels](double twips) {
        // Thirty twips are 1.5 pixels either way, but 0.05 has no exact binary form, so the two
        // results can differ in their last bits.
        return pixels == TwipsToPixels::Multiplied ? twips * kPixelsPerTwip : twips / kTwipsPerPixel;
    };
    return MakeScriptRecord({{"a", matrix.A() * factor},
                             {"b", matrix.B() * factor},
                             {"c", matrix.C() * factor},
                             {"d", matrix.D() * factor},
                             {"tx", inPixels(matrix.Tx())},
                             {"ty", inPixels(matrix.Ty())}});
}

CMatrix3 MatrixFromScript(const CZSValue& value, const CMatrix3& matrix, double factor)
{
    // A member that is missing or not finite keeps the current value unscaled. With a factor of
    // 100, a script's "a" of 50 is stored as 0.5; the factor must not be zero.
    const auto member = [&](const char* name, double current, double scale) {
        const std::optional<double> number = FiniteNumber(value.Get(name));
        return number ? *number * scale : current;
    };
    // The perspective column stays as it is.
    CMatrix3::Elements elements = matrix.GetElements();
    elements[0] = member("a", matrix.A(), 1 / factor);
    elements[1] = member("b", matrix.B(), 1 / factor);
    elements[3] = member("c", matrix.C(), 1 / factor);
    elements[4] = member("d", matrix.D(), 1 / factor);
    elements[6] = member("tx", matrix.Tx(), kTwipsPerPixel);
    elements[7] = member("ty", matrix.Ty(), kTwipsPerPixel);
    CMatrix3 result = matrix;
    result.SetElements(elements);
    return result;
}

std::optional<double> FiniteNumber(const CZSValue& value)
{
    const double number = value.ToNumber();
    // Undefined is refused separately, whatever number it converts to, so that a missing member is
    // not taken for a value.
    return !value.IsUndefined() && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

} // namespace zanvo
