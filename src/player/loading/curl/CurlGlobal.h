#pragma once

#include <curl/curl.h>

#include <mutex>

namespace zanvo {

// libcurl's own set-up, once for both kinds of transfer, before the first handle is made; false when it failed.
inline bool InitCurlOnce()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return started;
}

} // namespace zanvo
