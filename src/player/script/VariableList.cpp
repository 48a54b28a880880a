#include "player/script/VariableList.h"

namespace zanvo {

const ScriptValue* VariableList::FindVariable(const QByteArray& name) const
{
    const auto found = m_positions.constFind(name.toLower());
    return found == m_positions.cend() ? nullptr : &m_variables[*found].value;
}

void VariableList::Set(const QByteArray& name, ScriptValue value)
{
    const QByteArray key = name.toLower();
    if (const auto found = m_positions.constFind(key); found != m_positions.cend()) {
        m_variables[*found].value = std::move(value);
        return;
    }
    m_positions.insert(key, m_variables.size());
    m_variables.push_back({name, std::move(value)});
}

bool VariableList::Remove(const QByteArray& name)
{
    const auto found = m_positions.constFind(name.toLower());
    if (found == m_positions.cend())
        return false;
    const size_t deleted = *found;
    m_positions.erase(found);
    m_variables.erase(m_variables.begin() + ptrdiff_t(deleted));
    for (size_t& position : m_positions)
        position -= position > deleted;
    return true;
}

} // namespace zanvo
