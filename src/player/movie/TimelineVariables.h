#pragma once

#include "player/script/ScriptValue.h"

#include <vector>

namespace zanvo {

// The script variables of a clip or level, in the order of their creation. Names ignore case.
class TimelineVariables {
public:
    struct Variable {
        QByteArray name;
        ScriptValue value;
    };

    // Valid until the next change.
    const ScriptValue* FindVariable(QByteArrayView name) const;
    void Set(QByteArrayView name, ScriptValue value);
    // Returns whether there was such a variable.
    bool Remove(QByteArrayView name);
    void ClearVariables() { m_variables.clear(); }

    const std::vector<Variable>& All() const { return m_variables; }

private:
    size_t IndexOf(QByteArrayView name) const;

    std::vector<Variable> m_variables;
};

} // namespace zanvo
