#include "swf/records/Child.h"

#include "platform/Archive.h"

#include <stdexcept>

namespace zanvo {

ZANVO_SERIAL_CLASS(CChild, 2);

std::unique_ptr<CChild> CChild::CreateEmpty(CChild* parent) const
{
    const CRuntimeClass* runtimeClass = GetRuntimeClass();
    if (!runtimeClass)
        throw std::logic_error("a record class must be registered or override CreateEmpty");
    std::unique_ptr<CChild> record(static_cast<CChild*>(runtimeClass->CreateObject().release()));
    record->SetParent(parent);
    return record;
}

std::unique_ptr<CChild> CChild::Clone(CChild* parent) const
{
    std::unique_ptr<CChild> clone = CreateEmpty(parent);
    clone->CopyFrom(*this);
    return clone;
}

void CChild::Serialize(CArchive& ar)
{
    if (ar.Version(2) >= 2)
        return;
    // The parent was once stored. If this is its first mention, later records may still refer to it.
    struct StoredParents {
        std::vector<std::unique_ptr<CChild>> objects;
    };
    ar.State<StoredParents>().objects.push_back(ar.ReadObjectOrReference<CChild>().owned);
}

} // namespace zanvo
