/*
 * Provides the script Array: native functions for its methods, and the native data that holds the
 * elements and answers for index and length names. Both the constructor and NewArrayObject go
 * through MakeArray, which installs the methods and attaches a CArrayData; the methods then reach
 * that data through This. Elements are added through Insert, which enforces the size limit and
 * asks the engine to count them, while a write to length does its own counting. ArrayClass gathers
 * the functions into the table that describes the class to the engine.
 */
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
    // toInt gives 0 for text it cannot convert, so the round trip is the real test: "1a" gives 0
    // and "01" gives 1, and neither prints back as the name. Both yield -1.
    const int index = name.toInt();
    return index < CArrayData::kMaxCount && QString::number(index) == name ? index : -1;
}

CArrayData& MakeArray(ScriptEngine& engine, SObjectInstance& object)
{
    InstallArrayMethods(engine, object);
    return object.SetNativeData(std::make_unique<CArrayData>(engine));
}

CArrayData& This(const ScriptCall& call)
{
    // The pointer is not tested, so self must already carry array data, the condition that
    // isInstance in ArrayClass checks.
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
    // A single integer is a length: 5 gives five undefined elements, and a negative number gives
    // none. Two or more arguments, or one that is not an integer, become the elements themselves.
    if (const Parsed<int> count = call.Integer(0); call.Count() == 1 && count.ok)
        array.Insert(0, std::vector<ScriptValue>(std::clamp(count.value, 0, CArrayData::kMaxCount)));
    else
        array.Insert(0, call.arguments);
    return call.self->Reference();
}

ScriptValue Concat(ScriptCall& call)
{
    // The result starts as a copy of this array. An argument that is an array adds its elements,
    // one level deep; any other argument is added whole.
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
    // Popping or shifting an empty array returns undefined, and the return keeps end() - 1 from
    // being formed on an empty vector.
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
    // The arguments go in as one block and keep their order, so unshift(1, 2) on [3] gives [1, 2,
    // 3].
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
    // Both bounds must already lie between 0 and the count, as subspan checks nothing. An end
    // before the start gives an empty copy; without the max, the negative length would turn into a
    // huge unsigned one.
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
    // 64 bits keep the sum of start and count below from overflowing when a script passes very
    // large numbers.
    const int64_t givenStart = call.Integer(0).Or(0);
    const int64_t givenCount = call.Integer(1).Or(array.Count());
    // What is returned takes both bounds through the slice rule as they were given, so splice(-1, 1) removes the
    // last element but returns an empty array, as movies made for this player expect.
    ScriptValue removed = CopyRange(call, PositionFromEitherEnd(givenStart, array.Count()),
                                    PositionFromEitherEnd(givenStart + givenCount, array.Count()));
    const int start = PositionFromEitherEnd(givenStart, array.Count());
    // What is erased is clamped separately. For splice(-1, 1) on three elements, start is 2 and
    // end is 3, while the copy above ran from 2 to 0 and so is empty. A negative count erases
    // nothing.
    const int end = start + int(std::clamp<int64_t>(givenCount, 0, array.Count() - start));
    array.elements.erase(array.elements.begin() + start, array.elements.begin() + end);
    // Skipping the first two arguments requires that both exist; ArrayClass lists 2 for splice for
    // this reason.
    array.Insert(start, call.arguments.subspan(2));
    return removed;
}

// An element with the texts it is sorted by: its own, and for sortOn the field's when it is an object that has it.
struct SortEntry {
    QString text;
    std::optional<QString> field;
    ScriptValue element;
};

bool SortsBefore(const SortEntry& a, const SortEntry& b)
{
    // The fields count only when both entries have one. Numbers are compared as text as well, so
    // 10 comes before 9.
    if (a.field && b.field)
        return *a.field < *b.field;
    return a.text < b.text;
}

// A quicksort that stays within the range whatever the comparison answers: sortOn's is not a strict order when only
// some elements have the field. Equal elements may change places.
void QuickSort(std::vector<SortEntry>& entries, qsizetype low, qsizetype high)
{
    while (low < high) {
        // The middle entry serves as pivot and is parked at the end, so that a range already in
        // order is split evenly instead of in the worst way.
        std::swap(entries[(low + high) / 2], entries[high]);
        // Entries from low up to store sort before the pivot; the loop keeps this true by swapping
        // each such entry down.
        qsizetype store = low;
        for (qsizetype i = low; i < high; ++i) {
            if (SortsBefore(entries[i], entries[high]))
                std::swap(entries[i], entries[store++]);
        }
        // The pivot is now in its final place and belongs to neither side, so the range shrinks on
        // each pass even when the comparison is inconsistent. With 3, 1, 2 the pivot 1 lands
        // first, leaving 3 and 2 to sort.
        std::swap(entries[store], entries[high]);
        // The smaller side recursively, so that the depth stays logarithmic.
        if (store - low < high - store) {
            QuickSort(entries, low, store - 1);
            low = store + 1;
        } else {
            QuickSort(entries, store + 1, high);
            high = store - 1;
        }
    }
}

// Reading a field may run a script that changes the array, so the sort works on a copy and reads each field once.
void SortElements(const ScriptCall& call, const QByteArray* field)
{
    std::vector<SortEntry> entries;
    for (const ScriptValue& element : std::vector(This(call).elements)) {
        SortEntry entry{call.engine.ToWide(element.text), {}, element};
        // Without a field name nothing is resolved and no script can run; the entry then sorts by
        // its own text.
        if (SObjectInstance* object = field ? call.engine.Resolve(element) : nullptr) {
            if (const std::optional<ScriptValue> value = object->GetObjectProperty(*field))
                entry.field = call.engine.ToWide(value->text);
        }
        entries.push_back(std::move(entry));
    }
    // The size is made signed before the subtraction, so an empty array gives -1 and the loop
    // never starts.
    QuickSort(entries, 0, qsizetype(entries.size()) - 1);
    // Fetched only now, after the reads that may have run scripts. What such a script did to this
    // array is overwritten by the sorted copy.
    std::vector<ScriptValue>& elements = This(call).elements;
    elements.clear();
    for (SortEntry& entry : entries)
        elements.push_back(std::move(entry.element));
}

ScriptValue Sort(ScriptCall& call)
{
    // This player does not call a comparer, and leaves the order alone when it is given one.
    if (!call.Object(0))
        SortElements(call, nullptr);
    return {};
}

ScriptValue SortOn(ScriptCall& call)
{
    const QByteArray field = call.Text(0);
    SortElements(call, &field);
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
    // An index past the end gives no value at all, which differs from an existing element that is
    // undefined.
    return index >= 0 && index < Count() ? std::optional(elements[index]) : std::nullopt;
}

bool CArrayData::SetMember(const QString& name, const ScriptValue& value)
{
    const bool isStandard = m_engine.Dialect().standardObjects;
    if (isStandard && name == u"length") {
        const int count = std::clamp(TruncateToInt32(m_engine.ValueToNumber(value)), 0, kMaxCount);
        // Only growth is counted: going from 3 to 10 asks for 7, and shrinking asks for 0. If the
        // engine refuses, the size stays, yet the name still counts as handled.
        if (m_engine.CountElements(std::max(count - Count(), 0)))
            elements.resize(count);
        return true;
    }
    const int index = CanonicalIndex(name);
    if (index < 0)
        return false;
    // Fills the gap up to and including the index: writing index 5 in an array of 2 inserts 4
    // elements. The filler is undefined with standard objects and an empty string otherwise.
    if (index >= Count())
        Insert(Count(), std::vector(index + 1 - Count(), isStandard ? ScriptValue() : ScriptValue::String({})));
    // Tested again because Insert adds nothing when the engine refuses the count; the write is
    // then dropped.
    if (index < Count())
        elements[index] = value;
    return true;
}

bool CArrayData::DeleteMember(const QString& name)
{
    const int index = CanonicalIndex(name);
    if (index < 0 || index >= Count())
        return false;
    // The element becomes undefined in place, so the length and the later indexes do not change.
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
    // Values beyond the room left under kMaxCount are cut off; the subtraction relies on the count
    // never exceeding that limit. What remains is inserted entirely or, if the engine refuses, not
    // at all. The values must not point into this array's own elements, since the insertion may
    // move them.
    values = values.first(std::min<size_t>(values.size(), kMaxCount - Count()));
    if (m_engine.CountElements(int(values.size())))
        elements.insert(elements.begin() + position, values.begin(), values.end());
}

QByteArray CArrayData::Join(const QByteArray& separator) const
{
    // Nothing is added here, but the elements are counted all the same, and a refusal gives an
    // empty text.
    if (!m_engine.CountElements(Count()))
        return {};
    QByteArray text;
    for (int index = 0; index < Count() && text.size() < kMaxScriptTextLength; ++index) {
        if (index > 0)
            text += separator;
        text += m_engine.TextOf(elements[index]);
    }
    // The loop tests the length only between elements, so the last one can overshoot the limit and
    // has to be trimmed.
    return text.left(kMaxScriptTextLength);
}

void InstallArrayMethods(ScriptEngine& engine, SObjectInstance& object)
{
    engine.InstallMethods(object, kClassName);
}

SObjectInstance& NewArrayObject(ScriptEngine& engine, PlacedObject* clip, std::span<const ScriptValue> elements)
{
    SObjectInstance& object = engine.NewObject(clip);
    // The elements are copied through Insert, so the new array can be shorter than what was passed
    // in.
    MakeArray(engine, object).Insert(0, elements);
    return object;
}

NativeClass ArrayClass()
{
    // The same templates serve opposite ends of the array, as pop and shift or push and unshift.
    // Listing toString as Join with no arguments makes it use the default comma.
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
