#pragma once

#include "swf/actions/ActionCode.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace zanvo {

class CActionWriter;

// A fixed sequence of actions, spelled in stack order: numbers and strings are pushed, codes are written.
//     Assign(0, {R0, 2, Divide})
class Routine {
public:
    Routine() = default;
    Routine(int value);
    Routine(double value);
    Routine(const QString& text);
    Routine(const char* text) : Routine(QString::fromLatin1(text)) {}
    Routine(ActionCode code);
    Routine(std::initializer_list<Routine> steps);
    explicit Routine(std::function<void(CActionWriter&)> write) : m_write(std::move(write)) {}

    void Write(CActionWriter& writer) const;

private:
    std::function<void(CActionWriter&)> m_write;
};

namespace routine {

Routine Register(int number);
Routine Assign(int number, const Routine& value);
Routine AssignAndKeep(int number, const Routine& value);
Routine IfElse(const Routine& condition, const Routine& whenTrue, const Routine& whenFalse);
Routine Unless(const Routine& condition, const Routine& body);
Routine Until(const Routine& condition, const Routine& body);

} // namespace routine

} // namespace zanvo
