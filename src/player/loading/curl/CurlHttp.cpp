#include "platform/Modules.h"
#include "player/loading/HttpLibrary.h"
#include "player/loading/curl/CurlGlobal.h"

#include <QScopeGuard>
#include <QUrl>

namespace zanvo {
namespace {

constexpr qsizetype kMaxBodySize = 256 << 20;

size_t Append(QByteArray& target, const char* data, size_t size)
{
    if (target.size() + qsizetype(size) > kMaxBodySize)
        return 0;
    target.append(data, qsizetype(size));
    return size;
}

size_t AppendToBody(char* data, size_t, size_t size, void* exchange)
{
    return Append(static_cast<HttpExchange*>(exchange)->body, data, size);
}

size_t AppendToHeaders(char* data, size_t, size_t size, void* exchange)
{
    return Append(static_cast<HttpExchange*>(exchange)->headers, data, size);
}

// The request as it goes out; of a posted body only what comes before a zero byte.
int NoteSent(CURL*, curl_infotype type, char* data, size_t size, void* exchange)
{
    QByteArray& sent = static_cast<HttpExchange*>(exchange)->sent;
    if (type == CURLINFO_HEADER_OUT)
        sent.append(data, qsizetype(size));
    else if (type == CURLINFO_DATA_OUT)
        sent.append(data, qsizetype(qstrnlen(data, uint(size))));
    return 0;
}

// Once the request has gone out, the server's closing ends the answer wherever it comes, even in the header. Only
// these endings make it no answer at all.
bool IsFailure(CURLcode result, const HttpExchange& exchange)
{
    switch (result) {
    case CURLE_OK: return false;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_WRITE_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_SEND_ERROR: return true;
    default: return exchange.sent.isEmpty();
    }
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
    std::optional<HttpExchange> Fetch(const Request& request) const override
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

        HttpExchange exchange;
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
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, AppendToHeaders);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, NoteSent);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        if (request.postData) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.postData->size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.postData->constData());
        }

        if (IsFailure(curl_easy_perform(curl), exchange))
            return {};
        return exchange;
    }
};

} // namespace
} // namespace zanvo

ZANVO_MODULE_ENTRY void* ZanvoHttpLibrary(int version)
{
    static zanvo::CurlHttp library;
    return version == zanvo::HttpLibrary::kVersion ? static_cast<zanvo::HttpLibrary*>(&library) : nullptr;
}
