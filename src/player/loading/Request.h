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

// Where an "http" address leads: the host without its port, and the path as it goes into the request line.
struct HttpAddress {
    QByteArray scheme;
    QByteArray host;
    int port = 80;
    QByteArray path;
};

// The scheme is what comes before the first ':' (HTTP when there is none), in capitals; after a "//", the host is
// the longest run of letters, digits, '-', '.' and ':', with the port after its ':'; the path is the rest, "/" when
// there is none. Blanks and bytes outside ASCII of the path are percent-encoded, since they cannot stand in a request
// line.
HttpAddress ParseHttpAddress(const QByteArray& url);

// The header of an answer ends with its first empty line; CR and LF stay in it. Without one, all of it is header.
HttpExchange SplitAnswer(QByteArray sent, const QByteArray& answer);

// HTTP/1.0 exchanges, each of which blocks until the server closes the connection.
struct Request {
    // Takes whatever the server answers once the request has gone out, an error page as much as a movie, and what
    // had come when the server closed, in the header or after it; the header is not read, except that a body it says
    // is gzip is unpacked. A body makes it a POST. 0 when it was done; 1, with the result untouched, for an address
    // that is not an http one or holds a control character, for a server that cannot be reached, and for an answer
    // that is late, too large, or whose compression is broken.
    int Exchange(const QByteArray& url, QByteArrayView extraHeader, const std::optional<QByteArray>& body,
                 HttpExchange& result) const;

    // A GET, or with post a POST of postData as form data. When it was done, postData holds the request as it was
    // sent, headers the header of the answer and body its body; otherwise nothing is changed.
    bool Fetch(bool post, const QByteArray& url, QByteArray& postData, QByteArray& headers, QByteArray& body) const;

    std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

} // namespace zanvo
