/*
 * Turns an address into the text of one request, sends it through the HttpLibrary and sorts out
 * what comes back. Exchange does the whole round: it parses the address, writes the request,
 * splits the answer into header and body and unpacks a gzip body. Fetch is a thin layer over it
 * that uses the caller's own byte arrays for both input and output.
 */
#include "player/loading/Request.h"

#include "platform/Compression.h"
#include "player/loading/HttpLibrary.h"

#include <algorithm>
#include <cstdlib>

namespace zanvo {
namespace {

// 256 MiB, given as the limit twice: for the answer as received, header included, and again for
// the body once unpacked.
constexpr qsizetype kMaxAnswerSize = 256 << 20;

bool IsHostCharacter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '-' || character == '.' || character == ':';
}

// The signed cast makes bytes from 0x80 up negative, so a single comparison catches them together
// with blanks: "a b" becomes "a%20b". A '%' is kept, so what the address already has escaped is
// not escaped twice.
QByteArray EscapePath(const QByteArray& path)
{
    QByteArray escaped;
    for (const char character : path)
        escaped += int8_t(character) > ' ' ? QByteArray(1, character) : QByteArray(1, character).toPercentEncoding();
    return escaped;
}

// The URL parts are cut to what the loader has room for.
constexpr qsizetype kMaxScheme = 20;
constexpr qsizetype kMaxHost = 256;
// Counted before escaping, so the path in the request line can be up to three times as long.
constexpr qsizetype kMaxPath = 1024;

QByteArray RequestText(const HttpAddress& address, QByteArrayView extraHeader, const std::optional<QByteArray>& body)
{
    QByteArray text = (body ? "POST " : "GET ") + address.path + " HTTP/1.0\r\n";
    text += "User-Agent: Shockwave Flash\r\n";
    text += "Host: " + address.host + "\r\n";
    text += "Pragma: no-cache\r\n";
    text += "Accept-Encoding: gzip\r\n";
    // An empty body still makes a POST, only without a length.
    if (body && !body->isEmpty())
        text += "Content-Length: " + QByteArray::number(body->size()) + "\r\n";
    // The extra header must end its own lines with CR LF, since the empty line that closes the
    // header follows directly.
    text += extraHeader;
    return text + "\r\n";
}

bool IsGzipped(const QByteArray& headers)
{
    constexpr QByteArrayView kField = "content-encoding:";
    for (const QByteArray& line : headers.split('\n')) {
        // The size is tested first because first() must not ask for more bytes than the line has.
        // The CR that splitting at LF leaves behind goes with trimmed().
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
        address.scheme = url.first(std::min(colon, kMaxScheme)).toUpper();
        rest = url.sliced(colon + 1);
    } else {
        address.scheme = "HTTP";
    }
    if (rest.startsWith("//"))
        rest = rest.sliced(2);
    // The ':' counts as a host character, so this run still includes the port, and so does the cut
    // to kMaxHost. The path starts with the character that ended the run.
    const qsizetype hostEnd = std::ranges::find_if_not(rest, IsHostCharacter) - rest.begin();
    address.host = rest.first(std::min(hostEnd, kMaxHost));
    address.path = hostEnd < rest.size()
                       ? EscapePath(rest.sliced(hostEnd).first(std::min(rest.size() - hostEnd, kMaxPath)))
                       : QByteArray("/");
    if (const qsizetype colon = address.host.indexOf(':'); colon >= 0) {
        // The default of 80 stays only when there is no ':'. Without digits after it the port
        // becomes 0, which CurlHttp turns down.
        address.port = std::atoi(address.host.sliced(colon + 1).constData());
        address.host.truncate(colon);
    }
    return address;
}

HttpExchange SplitAnswer(QByteArray sent, const QByteArray& answer)
{
    qsizetype headerEnd = answer.size();
    qsizetype lineLength = 0;
    // CR does not count towards a line's length, so CR LF and bare LF both work: in "A:
    // b\r\n\r\nxyz" the second LF is at index 7, the header takes 8 bytes and the body is "xyz".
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

int Request::Exchange(const QByteArray& url, QByteArrayView extraHeader, const std::optional<QByteArray>& body,
                      HttpExchange& result) const
{
    // A control character could end the request line and start a header of the movie's own.
    const auto isControl = [](char character) { return uint8_t(character) < ' '; };
    if (std::ranges::any_of(url, isControl))
        return 1;
    const HttpAddress address = ParseHttpAddress(url);
    // The scheme is in capitals by now, so any spelling of "http" matches.
    const HttpLibrary* http = address.scheme == "HTTP" ? Http() : nullptr;
    if (!http)
        return 1;
    const QByteArray text = RequestText(address, extraHeader, body);
    const QByteArray sentBody = body.value_or(QByteArray());
    const std::optional<QByteArray> answer =
        http->Exchange({address.host, address.port, text + sentBody, timeout, kMaxAnswerSize});
    if (!answer)
        return 1;
    // Of a posted body, the record keeps what comes before a zero byte.
    HttpExchange exchange =
        SplitAnswer(text + sentBody.first(qsizetype(qstrnlen(sentBody.constData(), sentBody.size()))), *answer);
    // The request asks for gzip, so an answer in it is unpacked rather than handed on unreadable.
    if (IsGzipped(exchange.headers)) {
        std::optional<QByteArray> unpacked = GzipInflate(exchange.body, kMaxAnswerSize);
        if (!unpacked)
            return 1;
        exchange.body = std::move(*unpacked);
    }
    result = std::move(exchange);
    return 0;
}

bool Request::Fetch(bool post, const QByteArray& url, QByteArray& postData, QByteArray& headers, QByteArray& body) const
{
    constexpr QByteArrayView kFormType = "Content-Type: application/x-www-form-urlencoded\r\n";
    HttpExchange exchange;
    // The optional holds a copy of postData, and the results go into a local exchange first, so
    // the caller's arrays change only after success.
    if (Exchange(url, post ? kFormType : QByteArrayView(), post ? std::optional(postData) : std::nullopt, exchange) !=
        0)
        return false;
    postData = std::move(exchange.sent);
    headers = std::move(exchange.headers);
    body = std::move(exchange.body);
    return true;
}

} // namespace zanvo
