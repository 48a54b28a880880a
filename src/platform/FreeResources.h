#pragma once

#include <cstdint>

namespace zanvo {

// The resources whose free share an error report gives.
enum class ResourceType { System = 0, Gdi = 1, User = 2 };

// The share of one kind of resource that is still free, in per cent. Only systems that kept these in fixed 16-bit
// heaps ever ran short; this one sizes them as it needs, so the share is 100 whatever the kind. Safe to call while a
// fatal signal is handled.
constexpr std::uint16_t GetFreeResourcePercent(ResourceType)
{
    return 100;
}

// Fills the shares of the system's, the drawing and the user-interface resources. Answers the last share.
inline int GetFreeResources(int& system, int& gdi, int& user)
{
    system = GetFreeResourcePercent(ResourceType::System);
    gdi = GetFreeResourcePercent(ResourceType::Gdi);
    user = GetFreeResourcePercent(ResourceType::User);
    return user;
}

} // namespace zanvo
