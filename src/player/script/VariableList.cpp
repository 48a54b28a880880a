/*
 * Keeps variables in a vector in the order they were first set, and finds them through a hash from
 * the lower-cased name to the index in that vector.
 */
#include "player/script/VariableList.h"

namespace zanvo {

std::optional<size_t> VariableList::PositionOf(const QByteArray& name) const
{
    for (auto [found, end] = m_positions.equal_range(name.toLower()); found != end; ++found) {
        if (!matchesCase || m_variables[*found].name == name)
            return *found;
    }
    return {};
}

// The pointer leads into the vector, so a later Set or Remove can leave it dangling.
const ScriptValue* VariableList::FindVariable(const QByteArray& name) const
{
    const std::optional<size_t> position = PositionOf(name);
    return position ? &m_variables[*position].value : nullptr;
}

void VariableList::Set(const QByteArray& name, ScriptValue value)
{
    if (const std::optional<size_t> position = PositionOf(name)) {
        m_variables[*position].value = std::move(value);
        return;
    }
    m_positions.insert(name.toLower(), m_variables.size());
    m_variables.push_back({name, std::move(value)});
}

bool VariableList::Remove(const QByteArray& name)
{
    const std::optional<size_t> removed = PositionOf(name);
    if (!removed)
        return false;
    m_positions.remove(name.toLower(), *removed);
    m_variables.erase(m_variables.begin() + ptrdiff_t(*removed));
    // Erasing moves the later variables down by one, so their indexes follow: once 1 is gone,
    // index 2 becomes 1.
    for (size_t& position : m_positions)
        position -= position > *removed;
    return true;
}

} // namespace zanvo
