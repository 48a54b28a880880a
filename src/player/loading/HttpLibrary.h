#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

namespace zanvo {

// One connection as the player makes it: these bytes go out, and everything comes back until the server closes.
struct HttpConnection {
    QByteArray host;
    int port = 0;
    QByteArray request;
    std::chrono::milliseconds timeout{};
    qsizetype maxAnswerSize = 0;
};

// What the player does with libcurl. The module zanvo-curl holds it, and is opened the first time a movie loads
// from the web (see platform/Modules.h).
class HttpLibrary {
public:
    static constexpr int kVersion = 3;

    virtual ~HttpLibrary() = default;

    // What the server sent until it closed the connection, or until receiving failed. Nothing when it cannot be
    // reached or the request cannot go out, and when the answer is later than the time-out or larger than allowed.
    virtual std::optional<QByteArray> Exchange(const HttpConnection& connection) const = 0;
};

// Null, with a line in the warning list, when the module cannot be opened.
const HttpLibrary* Http();

} // namespace zanvo
