#pragma once

#include <cstdint>

namespace zanvo {

class CArchive;

// The identity of an object, which survives saving and loading. A null identity stands for "no object".
class UObjectId {
public:
    explicit UObjectId(bool isNull = false);

    void Renew() { *this = UObjectId(); }
    void Assign(const UObjectId& other) { *this = other; }
    bool IsNull() const { return m_isNull; }
    uint64_t Serial() const { return m_serial; }

    bool IsEqual(const UObjectId* other) const { return other ? *this == *other : m_isNull; }
    bool operator==(const UObjectId& other) const;

    void Serialize(CArchive& ar);

private:
    uint64_t m_serial;
    uint32_t m_extra = 0;
    bool m_isNull;
};

} // namespace zanvo
