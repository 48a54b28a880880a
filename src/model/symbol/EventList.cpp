#include "model/symbol/EventList.h"

namespace zanvo {

constexpr int kEventListVersion = 1;
ZANVO_SERIAL_CLASS(CEventList, kEventListVersion);

void CEventList::Serialize(CArchive& ar)
{
    CZanvoObj::Serialize(ar);
    ar.Version(kEventListVersion);
}

} // namespace zanvo
