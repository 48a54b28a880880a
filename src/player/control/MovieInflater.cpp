/*
 * Turns a movie that arrives in pieces of any size into its uncompressed form. Take gathers the
 * signature across calls, then inflates the body of a compressed movie or passes other data
 * through unchanged. The zlib stream and the count of bytes still expected carry over from piece
 * to piece, so pieces must come in order.
 */
#include "player/control/MovieInflater.h"

#include "swf/TagCode.h"

#include <QtEndian>

#include <zlib.h>

namespace zanvo {
namespace {

constexpr qsizetype kLengthOffset = 4;
constexpr qsizetype kMaxInflatedSize = 1 << 30;
constexpr qsizetype kBlockSize = 1 << 16;

} // namespace

MovieInflater::MovieInflater() = default;

MovieInflater::~MovieInflater()
{
    if (m_stream)
        inflateEnd(m_stream.get());
}

QByteArray MovieInflater::Take(QByteArrayView piece)
{
    QByteArray result;
    if (m_header.size() < kSwfSignatureSize) {
        const qsizetype taken = std::min(kSwfSignatureSize - m_header.size(), piece.size());
        m_header.append(piece.first(taken));
        piece = piece.sliced(taken);
        // Nothing is given out until the signature is complete.
        if (m_header.size() < kSwfSignatureSize)
            return {};
        result = m_header;
        if (m_header.startsWith("CWS")) {
            // The result is marked as uncompressed, while m_header keeps what arrived.
            result[0] = 'F';
            const qsizetype length = qFromLittleEndian<uint32_t>(m_header.constData() + kLengthOffset);
            m_stream = std::make_unique<z_stream>();
            const bool ready = inflateInit(m_stream.get()) == Z_OK && length <= kMaxInflatedSize;
            // The stated length includes the signature. Zero makes Inflate return nothing for this
            // movie.
            m_bytesLeft = ready ? length - kSwfSignatureSize : 0;
        }
    }
    return m_stream ? result.append(Inflate(piece)) : result.append(piece);
}

QByteArray MovieInflater::Inflate(QByteArrayView piece)
{
    QByteArray result;
    m_stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    m_stream->avail_in = uInt(std::min(piece.size(), kMaxInflatedSize));
    while (m_bytesLeft > 0) {
        QByteArray block(std::min(m_bytesLeft, kBlockSize), Qt::Uninitialized);
        m_stream->next_out = reinterpret_cast<Bytef*>(block.data());
        m_stream->avail_out = uInt(block.size());
        const int status = inflate(m_stream.get(), Z_SYNC_FLUSH);
        block.chop(m_stream->avail_out);
        result += block;
        // The end of the stream or an error sets the count to zero, so later pieces are ignored.
        // Z_BUF_ERROR just means that more input is needed.
        m_bytesLeft = status == Z_OK || status == Z_BUF_ERROR ? m_bytesLeft - block.size() : 0;
        // Room left in the block means the input is used up; a full block may have more waiting.
        if (m_stream->avail_out > 0)
            break;
    }
    return result;
}

} // namespace zanvo
