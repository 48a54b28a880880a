/*
 * Keeps script variables in a vector and finds them by a linear search. IndexOf returns the
 * vector's size for a missing name, so its result must be compared with that before it is used as
 * an index.
 */
#include "player/movie/TimelineVariables.h"

#include "player/movie/ByteText.h"

#include <algorithm>

namespace zanvo {

size_t TimelineVariables::IndexOf(QByteArrayView name) const
{
    const auto found = std::ranges::find_if(m_variables, [&](const Variable& v) { return EqualNoCase(v.name, name); });
    return size_t(found - m_variables.begin());
}

const ScriptValue* TimelineVariables::FindVariable(QByteArrayView name) const
{
    const size_t index = IndexOf(name);
    return index < m_variables.size() ? &m_variables[index].value : nullptr;
}

void TimelineVariables::Set(QByteArrayView name, ScriptValue value)
{
    // An existing variable keeps its place and its first spelling: setting "Score" and then
    // "score" leaves one entry, "Score".
    if (const size_t index = IndexOf(name); index < m_variables.size())
        m_variables[index].value = std::move(value);
    else
        m_variables.push_back({name.toByteArray(), std::move(value)});
}

bool TimelineVariables::Remove(QByteArrayView name)
{
    const size_t index = IndexOf(name);
    if (index == m_variables.size())
        return false;
    m_variables.erase(m_variables.begin() + ptrdiff_t(index));
    return true;
}

} // namespace zanvo
