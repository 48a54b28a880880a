#pragma once

#include "player/script/ScriptValue.h"

#include <QHash>

#include <vector>

namespace zanvo {

// The variables of a timeline or of a function call, in order of creation.
class VariableList {
public:
    struct Variable {
        QByteArray name;
        ScriptValue value;
    };

    const ScriptValue* FindVariable(const QByteArray& name) const;
    void Set(const QByteArray& name, ScriptValue value);
    bool Remove(const QByteArray& name);
    void ClearVariables() { *this = {}; }
    const std::vector<Variable>& All() const { return m_variables; }

    bool matchesCase = false;

private:
    std::optional<size_t> PositionOf(const QByteArray& name) const;

    std::vector<Variable> m_variables;
    // By name in lower case.
    QMultiHash<QByteArray, size_t> m_positions;
};

} // namespace zanvo
