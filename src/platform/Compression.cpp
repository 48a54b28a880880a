/*
 * Compresses data to zlib streams in one step and inflates zlib and gzip streams piece by piece up
 * to a size limit. The public inflating functions share Inflate and differ in the wrapper they
 * expect and in whether they hand out the part of a stream that did not end well. Running out of
 * memory is thrown as std::bad_alloc, while bad input comes back as a status.
 */
#include "platform/Compression.h"

#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace zanvo {
namespace {

constexpr qsizetype kFirstChunk = 64 * 1024;
constexpr qsizetype kLargestChunk = 64 * 1024 * 1024;
// zlib reads a gzip wrapper in place of its own when 16 is added to the window size.
constexpr int kGzipWindowBits = MAX_WBITS + 16;

InflateResult Inflate(QByteArrayView stream, qsizetype maxSize, int windowBits);

} // namespace

QByteArray ZlibCompress(QByteArrayView data, int level)
{
    // The bound covers the worst case, so the output always has room. The variable goes in as the
    // capacity and comes out as the length used.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray stream(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), std::clamp(level, -1, kBestCompression)) != Z_OK)
        throw std::bad_alloc();
    stream.resize(qsizetype(size));
    return stream;
}

InflateResult ZlibInflatePartial(QByteArrayView stream, qsizetype maxSize)
{
    return Inflate(stream, maxSize, MAX_WBITS);
}

std::optional<QByteArray> ZlibInflate(QByteArrayView stream, qsizetype maxSize)
{
    InflateResult result = ZlibInflatePartial(stream, maxSize);
    if (result.status != InflateStatus::Complete)
        return std::nullopt;
    return std::move(result.data);
}

std::optional<QByteArray> GzipInflate(QByteArrayView stream, qsizetype maxSize)
{
    InflateResult result = Inflate(stream, maxSize, kGzipWindowBits);
    if (result.status != InflateStatus::Complete)
        return std::nullopt;
    return std::move(result.data);
}

namespace {

InflateResult Inflate(QByteArrayView stream, qsizetype maxSize, int windowBits)
{
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        throw std::bad_alloc();
    const auto cleanUp = qScopeGuard([&z] { inflateEnd(&z); });
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = uInt(std::min<qsizetype>(stream.size(), std::numeric_limits<uInt>::max()));

    maxSize = std::max<qsizetype>(maxSize, 0);
    QByteArray data;
    int code = Z_OK;
    while (code == Z_OK && data.size() <= maxSize) {
        // One byte of room past the limit tells "exactly fits" from "too large".
        const qsizetype done = data.size();
        // The buffer roughly doubles, by at least 64 KB and at most 64 MB a step, unless the limit
        // is nearer. With a limit of 100 the room is 101: output of 100 bytes leaves one free and
        // fits, while a 101st byte proves it too large.
        const qsizetype room = std::min(std::clamp(done, kFirstChunk, kLargestChunk), maxSize - done) + 1;
        data.resize(done + room);
        z.next_out = reinterpret_cast<Bytef*>(data.data() + done);
        z.avail_out = uInt(room);
        code = inflate(&z, Z_NO_FLUSH);
        data.resize(data.size() - z.avail_out);
    }

    // Checked before the end of the stream, since a stream may end exactly on the one byte too
    // many.
    if (data.size() > maxSize) {
        data.truncate(maxSize);
        return {data, InflateStatus::TooLarge};
    }
    if (code == Z_STREAM_END)
        return {data, InflateStatus::Complete};
    // When the input runs out early, a further call can make no progress and zlib answers
    // Z_BUF_ERROR. Other codes, such as a request for a preset dictionary, count as corrupt.
    return {data, code == Z_BUF_ERROR ? InflateStatus::Truncated : InflateStatus::Corrupt};
}

} // namespace

} // namespace zanvo
