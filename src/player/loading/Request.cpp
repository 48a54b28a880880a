#include "player/loading/Request.h"

#include "platform/Compression.h"
#include "player/loading/HttpLibrary.h"

#include <algorithm>
#include <cstdlib>

namespace zanvo {
namespace {

constexpr qsizetype kMaxAnswerSize = 256 << 20;

bool IsHostCharacter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '-' || character == '.' || character == ':';
}

QByteArray EscapePath(const QByteArray& path)
{
    QByteArray escaped;
    for (const char character : path)
        escaped += int8_t(character) > ' ' ? QByteArray(1, character) : QByteArray(1, character).toPercentEncoding();
    return escaped;
}

QByteArray RequestText(const HttpAddress& address, const std::optional<QByteArray>& postData)
{
    QByteArray text = (postData ? "POST " : "GET ") + address.path + " HTTP/1.0\r\n";
    text += "User-Agent: Shockwave Flash\r\n";
    text += "Host: " + address.host + "\r\n";
    text += "Pragma: no-cache\r\n";
    text += "Accept-Encoding: gzip\r\n";
    if (postData && !postData->isEmpty())
        text += "Content-Length: " + QByteArray::number(postData->size()) + "\r\n";
    if (postData)
        text += "Content-Type: application/x-www-form-urlencoded\r\n";
    return text + "\r\n";
}

bool IsGzipped(const QByteArray& headers)
{
    constexpr QByteArrayView kField = "content-encoding:";
    for (const QByteArray& line : headers.split('\n')) {
        if (line.size() > kField.size() && line.first(kField.size()).toLower() == kField) {
            const QByteArray value = line.sliced(kField.size()).trimmed().toLower();
            if (value == "gzip" || value == "x-gzip")
                return true;
        }
    }
    return false;
}

} // namespace

HttpAddress ParseHttpAddress(const QByteArray& url)
{
    HttpAddress address;
    QByteArray rest = url;
    if (const qsizetype colon = url.indexOf(':'); colon >= 0) {
        address.scheme = url.first(colon).toUpper();
        rest = url.sliced(colon + 1);
    } else {
        address.scheme = "HTTP";
    }
    if (rest.startsWith("//"))
        rest = rest.sliced(2);
    const qsizetype hostEnd = std::ranges::find_if_not(rest, IsHostCharacter) - rest.begin();
    address.host = rest.first(hostEnd);
    address.path = hostEnd < rest.size() ? EscapePath(rest.sliced(hostEnd)) : QByteArray("/");
    if (const qsizetype colon = address.host.indexOf(':'); colon >= 0) {
        address.port = std::atoi(address.host.sliced(colon + 1).constData());
        address.host.truncate(colon);
    }
    return address;
}

HttpExchange SplitAnswer(QByteArray sent, const QByteArray& answer)
{
    qsizetype headerEnd = answer.size();
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < answer.size(); ++i) {
        if (answer[i] == '\n') {
            if (lineLength == 0) {
                headerEnd = i + 1;
                break;
            }
            lineLength = 0;
        } else if (answer[i] != '\r') {
            ++lineLength;
        }
    }
    return {std::move(sent), answer.first(headerEnd), answer.sliced(headerEnd)};
}

std::optional<HttpExchange> Request::Fetch() const
{
    // A control character could end the request line and start a header of the movie's own.
    if (std::ranges::any_of(url, [](char character) { return uint8_t(character) < ' '; }))
        return {};
    const HttpAddress address = ParseHttpAddress(url);
    const HttpLibrary* http = address.scheme == "HTTP" ? Http() : nullptr;
    if (!http)
        return {};
    const QByteArray text = RequestText(address, postData);
    const QByteArray body = postData.value_or(QByteArray());
    const std::optional<QByteArray> answer =
        http->Exchange({address.host, address.port, text + body, timeout, kMaxAnswerSize});
    if (!answer)
        return {};
    // Of a posted body, the record keeps what comes before a zero byte.
    HttpExchange exchange = SplitAnswer(text + body.first(qsizetype(qstrnlen(body.constData(), body.size()))), *answer);
    // The request asks for gzip, so an answer in it is unpacked rather than handed on unreadable.
    if (IsGzipped(exchange.headers)) {
        std::optional<QByteArray> unpacked = GzipInflate(exchange.body, kMaxAnswerSize);
        if (!unpacked)
            return {};
        exchange.body = std::move(*unpacked);
    }
    return exchange;
}

} // namespace zanvo
