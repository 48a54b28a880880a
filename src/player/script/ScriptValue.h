#pragma once

#include <QByteArray>

#include <cstdint>

namespace zanvo {

enum class ValueType : int32_t {
    ObjectRef = -1,
    String = 0,
    NumberPlain = 1,
    Null = 2,
    Undefined = 3,
    Boolean = 5,
    Number = 6,
    Integer = 7,
};

// A value of a running script: always a text, with a tag that says what the text stands for.
struct ScriptValue {
    QByteArray text;
    ValueType type = ValueType::Undefined;

    bool operator==(const ScriptValue&) const = default;
};

} // namespace zanvo
