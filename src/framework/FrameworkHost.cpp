/*
 * Holds one pointer to the installed host; while it is null, Host() answers with a static
 * FrameworkHost whose defaults report no window and no document.
 */
#include "framework/FrameworkHost.h"

namespace zanvo {

namespace {

FrameworkHost* g_installedHost = nullptr;

} // namespace

FrameworkHost::~FrameworkHost()
{
    if (g_installedHost == this)
        g_installedHost = nullptr;
}

std::unique_ptr<UpdateScope> FrameworkHost::BeginUpdate(bool)
{
    return std::make_unique<UpdateScope>();
}

void FrameworkHost::Install()
{
    g_installedHost = this;
}

FrameworkHost& Host()
{
    static FrameworkHost windowless;
    return g_installedHost ? *g_installedHost : windowless;
}

} // namespace zanvo
