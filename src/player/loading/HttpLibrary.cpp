/*
 * Opens the curl module by its entry, passing the interface version along.
 */
#include "player/loading/HttpLibrary.h"

#include "platform/Modules.h"

namespace zanvo {

const HttpLibrary* Http()
{
    static constexpr ModuleEntry kEntry{u"zanvo-curl", u"libcurl", "ZanvoHttpLibrary", HttpLibrary::kVersion};
    return OpenModule<HttpLibrary>(kEntry);
}

} // namespace zanvo
