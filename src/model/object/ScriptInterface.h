#pragma once

#include "model/ZanvoObj.h"
#include "script/objects/ZSValue.h"

#include <functional>
#include <map>
#include <vector>

// The tables through which a kind of movie object shows itself to scripts inside the editor.

namespace zanvo {

// A property that scripts can read, write or both.
template <class Object>
struct NamedProperty {
    QStringView name;
    CZSValue (*get)(Object&);
    void (*set)(std::remove_const_t<Object>&, const CZSValue&) = nullptr;
};

template <class Object>
struct NamedMethod {
    QStringView name;
    CZSValue (*call)(Object&, const ScriptArguments&);
};

template <class Row, std::size_t kCount>
const Row* FindNamedRow(const Row (&table)[kCount], const QString& name)
{
    const Row* row = std::ranges::find(table, QStringView(name), &Row::name);
    return row == std::end(table) ? nullptr : row;
}

// Each of these answers false when the table has nothing for the name.
template <class Table, class Object>
bool ReadProperty(const Table& table, Object& object, const QString& name, CZSValue& value)
{
    const auto* property = FindNamedRow(table, name);
    if (!property || !property->get)
        return false;
    value = property->get(object);
    return true;
}

template <class Table, class Object>
bool WriteProperty(const Table& table, Object& object, const QString& name, const CZSValue& value)
{
    const auto* property = FindNamedRow(table, name);
    if (!property || !property->set)
        return false;
    property->set(object, value);
    return true;
}

using ObjectMethod = std::function<CZSValue(CZanvoObj* self, const ScriptArguments&)>;

// Script objects made once for a key and kept; the table lets them go in the reverse order of their making.
class SharedScriptObjects {
public:
    SharedScriptObjects() = default;
    SharedScriptObjects(const SharedScriptObjects&) = delete;
    SharedScriptObjects& operator=(const SharedScriptObjects&) = delete;
    ~SharedScriptObjects();

    // Makes the object on the key's first request.
    const ScriptObjectHandle& Get(const void* key, const std::function<ScriptObjectHandle()>& make);

private:
    std::map<const void*, std::size_t> m_positions;
    std::vector<ScriptObjectHandle> m_objects;
};

// The one function object of the program for the key.
ScriptObjectHandle GetSharedMethod(const void* key, const ObjectMethod& method);

// The function does nothing when it is called on another kind of object.
template <class Object, std::size_t kCount>
bool ReadMethod(const NamedMethod<Object> (&table)[kCount], const QString& name, CZSValue& value)
{
    const NamedMethod<Object>* method = FindNamedRow(table, name);
    if (method) {
        value = GetSharedMethod(method, [method](CZanvoObj* self, const ScriptArguments& arguments) {
            auto* object = dynamic_cast<Object*>(self);
            return object ? method->call(*object, arguments) : CZSValue();
        });
    }
    return method != nullptr;
}

ScriptObjectHandle MakeScriptRecord(std::initializer_list<std::pair<QString, CZSValue>> members);
ScriptObjectHandle MakeScriptArray(const std::vector<CZSValue>& elements);

// How twips become the pixels that scripts see: some values are the quotient by 20, others the product with 0.05.
enum class TwipsToPixels { Divided, Multiplied };

// A matrix as a, b, c, d, tx and ty: the linear part times `factor`, the translation in pixels.
CZSValue MatrixToScript(const CMatrix3& matrix, double factor = 1, TwipsToPixels pixels = TwipsToPixels::Divided);
// What the value lacks stays as it is in `matrix`.
CMatrix3 MatrixFromScript(const CZSValue& value, const CMatrix3& matrix, double factor = 1);
// Nothing for a value that is no finite number.
std::optional<double> FiniteNumber(const CZSValue& value);

} // namespace zanvo
