#include "platform/ObjectId.h"

#include "platform/Archive.h"

#include <atomic>

namespace zanvo {
namespace {

constexpr int kVersion = 2;
// No run counts this far; a larger stored serial must not make the counter wrap.
constexpr uint64_t kMaxPlausibleSerial = uint64_t(1) << 62;

std::atomic<uint64_t> g_nextSerial = 0;

// An object made after a load must not get the serial of one that was loaded.
void ReserveSerial(uint64_t serial)
{
    uint64_t next = g_nextSerial;
    while (serial < kMaxPlausibleSerial && next <= serial && !g_nextSerial.compare_exchange_weak(next, serial + 1)) {
    }
}

} // namespace

UObjectId::UObjectId(bool isNull) : m_serial(g_nextSerial++), m_isNull(isNull) {}

bool UObjectId::operator==(const UObjectId& other) const
{
    if (m_isNull || other.m_isNull)
        return m_isNull == other.m_isNull;
    return m_serial == other.m_serial && m_extra == other.m_extra;
}

void UObjectId::Serialize(CArchive& ar)
{
    uint32_t version = kVersion;
    ar.Dword(version);
    CheckArchiveVersion(ar, version, kVersion);
    ar.Dword(m_isNull);
    if (version < kVersion)
        ar.Skip(sizeof(uint32_t) + sizeof(uint64_t));
    else
        ar.Qword(m_serial);
    ar.Dword(m_extra);
    ReserveSerial(m_serial);
}

} // namespace zanvo
