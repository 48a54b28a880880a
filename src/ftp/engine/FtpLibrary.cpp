/*
 * Asks the module loader for the libcurl-backed library, passing the interface version compiled in
 * here.
 */
#include "ftp/engine/FtpLibrary.h"

#include "platform/Modules.h"

namespace zanvo {

const FtpLibrary* Ftp(QString* error)
{
    static constexpr ModuleEntry kEntry{u"zanvo-curl", u"libcurl", "ZanvoFtpLibrary", FtpLibrary::kVersion};
    return OpenModule<FtpLibrary>(kEntry, error);
}

} // namespace zanvo
