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
        m_ar.WriteString(key);
        return *this;
    }
    // The key in the narrow form, which readers accept too.
    JobStream& NarrowKey(const QByteArray& key)
    {
        m_ar.WriteByte(uint8_t(key.size()));
        m_ar.Write(key);
        return *this;
    }
    JobStream& Int(QStringView key, int32_t value)
    {
        Key(key);
        m_ar << value;
        return *this;
    }
    JobStream& Dword(QStringView key, uint32_t value)
    {
        Key(key);
        m_ar << value;
        return *this;
    }
    JobStream& Float(QStringView key, float value)
    {
        Key(key);
        m_ar << value;
        return *this;
    }
    JobStream& Double(QStringView key, double value)
    {
        Key(key);
        m_ar << value;
        return *this;
    }
    JobStream& String(QStringView key, const QString& value)
    {
        Key(key);
        m_ar << value;
        return *this;
    }
    JobStream& Start() { return Key(u"StartSection").Int(u"Version", 2); }
    JobStream& End() { return Key(u"EndSection"); }
    JobStream& Raw(const QByteArray& bytes)
    {
        m_ar.Write(bytes);
        return *this;
    }

    const QByteArray& Bytes() const { return m_ar.Data(); }

private:
    CArchive m_ar;
};

} // namespace zanvo
