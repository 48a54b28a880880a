#include "player/script/ScriptEngine.h"
#include "player/script/library/ArrayData.h"
#include "player/script/library/Library.h"

#include <algorithm>

namespace zanvo {
namespace {

constexpr char kClassName[] = "Array";

// -1 unless the name is an index in its plain decimal form.
int CanonicalIndex(const QString& name)
{
    if (name.isEmpty() || !name.front().isDigit())
        return -1;
    const int index = name.toInt();
    return index < CArrayData::kMaxCount && QString::number(index) == name ? index : -1;
}

CArrayData& MakeArray(ScriptEngine& engine, SObjectInstance& object)
{
    engine.InstallMethods(object, kClassName);
    return object.SetNativeData(std::make_unique<CArrayData>(engine));
}

CArrayData& This(const ScriptCall& call)
{
    return *call.self->GetNativeData<CArrayData>();
}

void WarnOfArguments(const ScriptCall& call)
{
    if (call.Count() > 0)
        call.Warn(&ScriptEngine::ReportTooManyArguments);
}

ScriptValue Construct(ScriptCall& call)
{
    if (!RequireConstruction(call))
        return {};
    CArrayData& array = MakeArray(call.engine, *call.self);
    if (const Parsed<int> count = call.Integer(0); call.Count() == 1 && count.ok)
        array.Insert(0, std::vector<ScriptValue>(std::clamp(count.value, 0, CArrayData::kMaxCount)));
    else
        array.Insert(0, call.arguments);
    return call.self->Reference();
}

ScriptValue Concat(ScriptCall& call)
{
    SObjectInstance& result = NewArrayObject(call.engine, call.clip, This(call).elements);
    CArrayData& array = *result.GetNativeData<CArrayData>();
    for (const ScriptValue& argument : call.arguments) {
        const SObjectInstance* object = call.engine.Resolve(argument);
        if (const CArrayData* other = object ? object->GetNativeData<CArrayData>() : nullptr)
            array.Insert(array.Count(), other->elements);
        else
            array.Insert(array.Count(), {&argument, 1});
    }
    return result.Reference();
}

ScriptValue Join(ScriptCall& call)
{
    if (call.Count() > 1)
        return {};
    return ScriptValue::String(This(call).Join(call.Count() == 1 ? call.Text(0) : ","));
}

template <bool kFromEnd>
ScriptValue TakeElement(ScriptCall& call)
{
    WarnOfArguments(call);
    std::vector<ScriptValue>& elements = This(call).elements;
    if (elements.empty())
        return {};
    const auto position = kFromEnd ? elements.end() - 1 : elements.begin();
    ScriptValue element = std::move(*position);
    elements.erase(position);
    return element;
}

template <bool kAtEnd>
ScriptValue AddElements(ScriptCall& call)
{
    CArrayData& array = This(call);
    array.Insert(kAtEnd ? array.Count() : 0, call.arguments);
    return ScriptValue::Number(array.Count());
}

ScriptValue Reverse(ScriptCall& call)
{
    WarnOfArguments(call);
    std::reverse(This(call).elements.begin(), This(call).elements.end());
    return call.self->Reference();
}

ScriptValue CopyRange(const ScriptCall& call, int start, int end)
{
    const std::span<const ScriptValue> elements = This(call).elements;
    return NewArrayObject(call.engine, call.clip, elements.subspan(start, std::max(end - start, 0))).Reference();
}

ScriptValue Slice(ScriptCall& call)
{
    const int count = This(call).Count();
    return CopyRange(call, PositionFromEitherEnd(call.Integer(0).Or(0), count),
                     PositionFromEitherEnd(call.Integer(1).Or(count), count));
}

ScriptValue Splice(ScriptCall& call)
{
    CArrayData& array = This(call);
    const int start = PositionFromEitherEnd(call.Integer(0).Or(0), array.Count());
    const int end = start + std::clamp(call.Integer(1).Or(array.Count()), 0, array.Count() - start);
    ScriptValue removed = CopyRange(call, start, end);
    array.elements.erase(array.elements.begin() + start, array.elements.begin() + end);
    array.Insert(start, call.arguments.subspan(2));
    return removed;
}

// Reading a key may run a script that changes the array, so the sort works on a copy.
template <class KeyOf>
void SortBy(const ScriptCall& call, KeyOf keyOf)
{
    std::vector<std::pair<QString, ScriptValue>> keyed;
    for (const ScriptValue& element : std::vector(This(call).elements))
        keyed.emplace_back(call.engine.ToWide(keyOf(element)), element);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ScriptValue>& elements = This(call).elements;
    elements.clear();
    for (auto& entry : keyed)
        elements.push_back(std::move(entry.second));
}

ScriptValue Sort(ScriptCall& call)
{
    // This player does not call a comparer, and leaves the order alone when it is given one.
    if (!call.Object(0))
        SortBy(call, [](const ScriptValue& element) { return element.text; });
    return {};
}

ScriptValue SortOn(ScriptCall& call)
{
    SortBy(call, [&, field = call.Text(0)](const ScriptValue& element) {
        SObjectInstance* object = call.engine.Resolve(element);
        return (object ? object->GetObjectProperty(field).value_or(element) : element).text;
    });
    return {};
}

ScriptValue Length(ScriptCall& call)
{
    WarnOfArguments(call);
    return ScriptValue::Number(This(call).Count());
}

} // namespace

std::optional<ScriptValue> CArrayData::GetMember(const QString& name) const
{
    if (name == u"length")
        return ScriptValue::Number(Count());
    const int index = CanonicalIndex(name);
    return index >= 0 && index < Count() ? std::optional(elements[index]) : std::nullopt;
}

bool CArrayData::SetMember(const QString& name, const ScriptValue& value)
{
    const bool isStandard = m_engine.Dialect().standardObjects;
    if (isStandard && name == u"length") {
        const int count = std::clamp(TruncateToInt32(m_engine.ValueToNumber(value)), 0, kMaxCount);
        if (m_engine.CountElements(std::max(count - Count(), 0)))
            elements.resize(count);
        return true;
    }
    const int index = CanonicalIndex(name);
    if (index < 0)
        return false;
    if (index >= Count())
        Insert(Count(), std::vector(index + 1 - Count(), isStandard ? ScriptValue() : ScriptValue::String({})));
    if (index < Count())
        elements[index] = value;
    return true;
}

bool CArrayData::DeleteMember(const QString& name)
{
    const int index = CanonicalIndex(name);
    if (index < 0 || index >= Count())
        return false;
    elements[index] = {};
    return true;
}

std::vector<QByteArray> CArrayData::MemberNames() const
{
    std::vector<QByteArray> names;
    for (int index = 0; index < Count(); ++index)
        names.push_back(QByteArray::number(index));
    return names;
}

void CArrayData::Insert(int position, std::span<const ScriptValue> values)
{
    values = values.first(std::min<size_t>(values.size(), kMaxCount - Count()));
    if (m_engine.CountElements(int(values.size())))
        elements.insert(elements.begin() + position, values.begin(), values.end());
}

QByteArray CArrayData::Join(const QByteArray& separator) const
{
    if (!m_engine.CountElements(Count()))
        return {};
    QByteArray text;
    for (int index = 0; index < Count() && text.size() < kMaxScriptTextLength; ++index) {
        if (index > 0)
            text += separator;
        text += m_engine.TextOf(elements[index]);
    }
    return text.left(kMaxScriptTextLength);
}

SObjectInstance& NewArrayObject(ScriptEngine& engine, PlacedObject* clip, std::span<const ScriptValue> elements)
{
    SObjectInstance& object = engine.NewObject(clip);
    MakeArray(engine, object).Insert(0, elements);
    return object;
}

NativeClass ArrayClass()
{
    return {
        .name = kClassName,
        .constructor = Construct,
        .methods =
            {
                {"concat", Concat},
                {"join", Join},
                {"pop", TakeElement<true>},
                {"push", AddElements<true>},
                {"reverse", Reverse},
                {"shift", TakeElement<false>},
                {"slice", Slice, 1, 2},
                {"sort", Sort, 0, 1},
                {"sortOn", SortOn, 1, 1},
                {"splice", Splice, 2},
                {"unshift", AddElements<false>},
                {"length", Length},
                {"toString", Join, 0, 0},
            },
        .isInstance = [](const SObjectInstance& object) { return object.GetNativeData<CArrayData>() != nullptr; },
        .wrongObjectWarning = u"'%s' being called on a non-array object - ignored",
    };
}

} // namespace zanvo
