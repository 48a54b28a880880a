#pragma once

#include <QByteArray>

#include <memory>

struct z_stream_s;

namespace zanvo {

// Turns a movie that arrives in pieces into an uncompressed one, piece by piece.
class MovieInflater {
public:
    MovieInflater();
    ~MovieInflater();

    // What the piece adds to the uncompressed movie. Nothing follows damaged data or the declared length.
    QByteArray Take(QByteArrayView piece);

private:
    QByteArray Inflate(QByteArrayView piece);

    QByteArray m_header;
    // Null for a movie that is not compressed.
    std::unique_ptr<z_stream_s> m_stream;
    qsizetype m_bytesLeft = 0;
};

} // namespace zanvo
