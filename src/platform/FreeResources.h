#pragma once

namespace zanvo {

// The shares of the system's window, drawing and user-interface resources that are still free, in per cent, as
// an error report gives them. Only systems that kept these in fixed 16-bit heaps ever ran short; this one sizes
// them as it needs, so each share is 100. Safe to call while a fatal signal is handled. Answers the last share.
inline int GetFreeResources(int& system, int& gdi, int& user)
{
    constexpr int kUnlimited = 100;
    system = gdi = user = kUnlimited;
    return user;
}

} // namespace zanvo
