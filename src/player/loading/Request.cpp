#include "player/loading/Request.h"

#include <QScopeGuard>
#include <QUrl>

#include <algorithm>

#include <curl/curl.h>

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

} // namespace

std::optional<QByteArray> Request::Fetch() const
{
    if (std::ranges::any_of(url, [](char character) { return uint8_t(character) < ' '; }))
        return {};
    CURL* curl = curl_easy_init();
    if (!curl)
        return {};
    const QByteArray address = EscapeAddress(url);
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
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (postData) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(postData->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postData->constData());
    }

    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status / 100 == 2 ? std::optional(body) : std::nullopt;
}

} // namespace zanvo
