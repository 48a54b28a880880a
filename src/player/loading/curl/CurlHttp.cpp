#include "platform/Modules.h"
#include "player/loading/HttpLibrary.h"
#include "player/loading/curl/CurlGlobal.h"

#include <QScopeGuard>
#include <QUrl>

namespace zanvo {
namespace {

constexpr qsizetype kMaxBodySize = 256 << 20;

size_t AppendToBody(char* data, size_t, size_t size, void* target)
{
    QByteArray& body = *static_cast<QByteArray*>(target);
    if (body.size() + qsizetype(size) > kMaxBodySize)
        return 0;
    body.append(data, qsizetype(size));
    return size;
}

// Blanks and bytes outside ASCII cannot stand in a request line.
QByteArray EscapeAddress(const QByteArray& url)
{
    QByteArray escaped;
    for (const char character : url)
        escaped += int8_t(character) > ' ' ? QByteArray(1, character) : QByteArray(1, character).toPercentEncoding();
    return escaped;
}

class CurlHttp final : public HttpLibrary {
public:
    std::optional<QByteArray> Fetch(const Request& request) const override
    {
        InitCurlOnce();
        CURL* curl = curl_easy_init();
        if (!curl)
            return {};
        const QByteArray address = EscapeAddress(request.url);
        curl_slist* headers = nullptr;
        const QScopeGuard cleanUp([&] {
            curl_easy_cleanup(curl);
            curl_slist_free_all(headers);
        });
        const QByteArray host =
            "Host: " + QUrl::fromUserInput(QString::fromLatin1(address)).host(QUrl::FullyEncoded).toLatin1();
        for (const char* header : {host.constData(), "Pragma: no-cache", "Accept:"})
            headers = curl_slist_append(headers, header);

        QByteArray body;
        curl_easy_setopt(curl, CURLOPT_URL, address.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Shockwave Flash");
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        if (request.postData) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.postData->size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.postData->constData());
        }

        long status = 0;
        if (curl_easy_perform(curl) == CURLE_OK)
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return status / 100 == 2 ? std::optional(body) : std::nullopt;
    }
};

} // namespace
} // namespace zanvo

ZANVO_MODULE_ENTRY void* ZanvoHttpLibrary(int version)
{
    static zanvo::CurlHttp library;
    return version == zanvo::HttpLibrary::kVersion ? static_cast<zanvo::HttpLibrary*>(&library) : nullptr;
}
