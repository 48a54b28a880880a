/*
 * Reads, writes, searches and compares fields of different types through a list of keyed pointers.
 * Each visit picks the field's real type, and values are cast between that type and double or the
 * type of the target. The entries point at fields owned elsewhere, so const methods such as
 * CopyFrom still change the owner's data, and the owner must outlive the table.
 */
#include "effects/ParameterTable.h"

#include "script/objects/ZSValue.h"

#include <algorithm>

namespace zanvo {
namespace {

template <class Number>
void Store(const EffectParameter& parameter, Number number)
{
    std::visit([number]<class Field>(Field* field) { *field = static_cast<Field>(number); }, parameter.field);
}

// Two NaNs count as the same; otherwise CopyFrom would report a change on every run. Keys are not
// compared.
bool AreSame(const EffectParameter& a, const EffectParameter& b)
{
    return a.Get() == b.Get() || (std::isnan(a.Get()) && std::isnan(b.Get()));
}

} // namespace

double EffectParameter::Get() const
{
    return std::visit([](auto* value) { return static_cast<double>(*value); }, field);
}

CZSValue EffectParameter::GetScriptValue() const
{
    if (std::holds_alternative<double*>(field))
        return Get();
    // The step through 64 bits keeps whole values above the int range defined: 4294967295 comes
    // out as -1.
    return static_cast<int>(static_cast<qint64>(Get()));
}

void EffectParameter::SetScriptValue(const CZSValue& value) const
{
    // A flag becomes true for any whole number but 0. A double field takes 0 in place of NaN or
    // infinity.
    if (!std::holds_alternative<double*>(field))
        Store(*this, value.ToInt());
    else
        Store(*this, std::isfinite(value.ToNumber()) ? value.ToNumber() : 0);
}

void ParameterTable::AddAnimated(QStringView stem, AnimatedValue& value, QStringView middle, QStringView prefix)
{
    const QString name = prefix.toString().append(stem);
    Add(QString(name).append(u"start"), value.start);
    Add(QString(name).append(middle), value.middle);
    Add(QString(name).append(u"end"), value.end);
    Add(prefix.toString().append(u"has").append(stem).append(middle), value.hasMiddle);
}

void ParameterTable::Insert(size_t position, const ParameterTable& other)
{
    // A position past the end appends.
    const auto at = m_parameters.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_parameters.size()));
    m_parameters.insert(at, other.m_parameters.begin(), other.m_parameters.end());
}

const EffectParameter* ParameterTable::Find(QStringView key) const
{
    const auto found = std::ranges::find_if(m_parameters, [key](const auto& entry) { return entry.key == key; });
    // The first match wins. The pointer holds only until the table grows.
    return found == end() ? nullptr : &*found;
}

QString ParameterTable::GetKeyOf(const void* field) const
{
    for (const EffectParameter& parameter : m_parameters) {
        if (parameter.published && std::visit([field](const void* own) { return own == field; }, parameter.field))
            return parameter.key;
    }
    return {};
}

bool ParameterTable::CopyFrom(const ParameterTable& source) const
{
    bool changed = false;
    for (const EffectParameter& from : source) {
        const EffectParameter* to = Find(from.key);
        if (!to || AreSame(from, *to))
            continue;
        // The cast is to the target's type, so 2.7 reaches an int field as 2.
        std::visit([to](auto* value) { Store(*to, *value); }, from.field);
        changed = true;
    }
    return changed;
}

bool ParameterTable::HasSameValues(const ParameterTable& other) const
{
    // Compared by position, so both tables must list their fields in the same order.
    return std::ranges::equal(m_parameters, other.m_parameters, AreSame);
}

} // namespace zanvo
