#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

namespace zanvo {

// One HTTP/1.0 exchange, which blocks until it is over.
struct Request {
    // The body of the answer. Nothing for an address that is not a well-formed http one, for an answer that is
    // late, cut short or too large, and for any status but a success.
    std::optional<QByteArray> Fetch() const;

    QByteArray url;
    // Makes it a POST of form data.
    std::optional<QByteArray> postData = {};
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

} // namespace zanvo
