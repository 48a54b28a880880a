#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

namespace zanvo {

// What one exchange leaves: the request as it was sent, the header of the answer as it came, and its body.
struct HttpExchange {
    QByteArray sent;
    QByteArray headers;
    QByteArray body;
};

// One HTTP/1.0 exchange, which blocks until it is over.
struct Request {
    // Whatever the server answers once the request has gone out, an error page as much as a movie, and what had
    // come when the server closed. Nothing for an address that is not a well-formed http one, for a server that
    // cannot be reached, and for an answer that is late, too large, or whose compression is broken.
    std::optional<HttpExchange> Fetch() const;

    QByteArray url;
    // Makes it a POST of form data.
    std::optional<QByteArray> postData = {};
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

} // namespace zanvo
