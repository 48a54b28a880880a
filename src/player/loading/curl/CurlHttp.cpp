/*
 * Performs one raw exchange over a connection that libcurl opens, and offers it to the player
 * through a module entry point. Exchange connects, lets SendAll write the request, then reads
 * until the server closes. Both directions use WaitFor when libcurl has to wait for the socket,
 * and share one deadline set before connecting, so slow progress does not extend it.
 */
#include "platform/Modules.h"
#include "player/loading/HttpLibrary.h"
#include "player/loading/curl/CurlGlobal.h"

#include <QScopeGuard>

#include <array>

#include <poll.h>

namespace zanvo {
namespace {

using Clock = std::chrono::steady_clock;

// Whether the socket became ready before the deadline.
bool WaitFor(curl_socket_t socket, short events, Clock::time_point deadline)
{
    // Less than a millisecond rounds down to 0 and counts as late. The test for a positive rest
    // matters because poll() waits without end when given a negative time.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{.fd = socket, .events = events, .revents = 0};
    // An error or hang-up also makes poll() return more than 0; the next send or receive then
    // reports it.
    return left > 0 && poll(&ready, 1, int(left)) > 0;
}

bool SendAll(CURL* curl, curl_socket_t socket, const QByteArray& bytes, Clock::time_point deadline)
{
    for (qsizetype done = 0; done < bytes.size();) {
        // Set back in each round, so a call that had to wait adds nothing to done. A call may take
        // only part: after 4096 of 5000 bytes, the next one offers the remaining 904.
        size_t sent = 0;
        const CURLcode result = curl_easy_send(curl, bytes.constData() + done, size_t(bytes.size() - done), &sent);
        if (result == CURLE_AGAIN) {
            if (!WaitFor(socket, POLLOUT, deadline))
                return false;
        } else if (result != CURLE_OK) {
            return false;
        }
        done += qsizetype(sent);
    }
    return true;
}

// libcurl only opens the connection: the request goes out as the player wrote it, and the answer comes back as the
// server sent it, undecoded, up to the server's closing wherever that falls.
class CurlHttp final : public HttpLibrary {
public:
    std::optional<QByteArray> Exchange(const HttpConnection& connection) const override
    {
        if (!InitCurlOnce() || connection.host.isEmpty() || connection.port <= 0 || connection.port > 0xFFFF)
            return {};
        CURL* curl = curl_easy_init();
        if (!curl)
            return {};
        const QScopeGuard cleanUp([&] { curl_easy_cleanup(curl); });
        const Clock::time_point deadline = Clock::now() + connection.timeout;
        const QByteArray address = "http://" + connection.host + ':' + QByteArray::number(connection.port) + '/';
        curl_easy_setopt(curl, CURLOPT_URL, address.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
        // An empty proxy also overrides any proxy set in the environment.
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        // Keeps libcurl from using signals for its timeouts, which would disturb a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
        // At least 1, because libcurl reads 0 as its own default of several minutes.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max<qint64>(connection.timeout.count(), 1)));
        curl_socket_t socket = CURL_SOCKET_BAD;
        if (curl_easy_perform(curl) != CURLE_OK ||
            curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD ||
            !SendAll(curl, socket, connection.request, deadline))
            return {};

        QByteArray answer;
        std::array<char, 4096> buffer;
        for (;;) {
            size_t received = 0;
            const CURLcode result = curl_easy_recv(curl, buffer.data(), buffer.size(), &received);
            if (result == CURLE_AGAIN) {
                // When the deadline passes, what has arrived so far is dropped, unlike at a close
                // by the server.
                if (!WaitFor(socket, POLLIN, deadline))
                    return {};
                continue;
            }
            // The server has closed, or receiving failed: either way the answer is what came.
            if (result != CURLE_OK || received == 0)
                return answer;
            // Tested before appending, so the answer never grows beyond the limit.
            if (answer.size() + qsizetype(received) > connection.maxAnswerSize)
                return {};
            answer.append(buffer.data(), qsizetype(received));
        }
    }
};

} // namespace
} // namespace zanvo

ZANVO_MODULE_ENTRY void* ZanvoHttpLibrary(int version)
{
    static zanvo::CurlHttp library;
    // The library is static and stays the module's own. The cast to the interface comes before the
    // loss of type to void*, so the pointer is valid when the caller casts it back to HttpLibrary.
    return version == zanvo::HttpLibrary::kVersion ? static_cast<zanvo::HttpLibrary*>(&library) : nullptr;
}
