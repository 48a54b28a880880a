#pragma once

#include "platform/Archive.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace zanvo {

// Writes the keys and values of a job file by hand, in whatever order and spelling a test wants.
class JobStream {
public:
    JobStream& Key(QStringView key)
    {
        return Append([&](CArchive& ar) { ar.WriteString(key); });
    }
    // The key in the narrow form, which readers accept too.
    JobStream& NarrowKey(const QByteArray& key)
    {
        return Append([&](CArchive& ar) {
            ar.WriteByte(uint8_t(key.size()));
            ar.Write(key);
        });
    }
    template <class Value>
    JobStream& Value(QStringView key, const Value& value)
    {
        Key(key);
        return Append([&](CArchive& ar) { ar << value; });
    }
    JobStream& Int(QStringView key, int32_t value) { return Value(key, value); }
    JobStream& Dword(QStringView key, uint32_t value) { return Value(key, value); }
    JobStream& Float(QStringView key, float value) { return Value(key, value); }
    JobStream& Double(QStringView key, double value) { return Value(key, value); }
    JobStream& String(QStringView key, const QString& value) { return Value(key, value); }
    JobStream& Start() { return Key(u"StartSection").Int(u"Version", 2); }
    JobStream& End() { return Key(u"EndSection"); }
    JobStream& Raw(const QByteArray& bytes)
    {
        m_bytes += bytes;
        return *this;
    }

    const QByteArray& Bytes() const { return m_bytes; }

private:
    template <class Write>
    JobStream& Append(Write write)
    {
        CArchive ar;
        write(ar);
        m_bytes += ar.Data();
        return *this;
    }

    QByteArray m_bytes;
};

} // namespace zanvo
