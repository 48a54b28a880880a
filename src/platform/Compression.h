#pragma once

#include <QByteArray>

#include <optional>

namespace zanvo {

constexpr int kBestCompression = 9;

// A bare zlib stream, without the length that qCompress puts in front.
QByteArray ZlibCompress(QByteArrayView data, int level = kBestCompression);

enum class InflateStatus { Complete, Truncated, Corrupt, TooLarge };

struct InflateResult {
    QByteArray data;
    InflateStatus status = InflateStatus::Complete;
};

// What could be inflated, at most `maxSize` bytes. Memory grows with the real output, so the limit may come
// from the file itself.
InflateResult ZlibInflatePartial(QByteArrayView stream, qsizetype maxSize);

// Nothing unless the stream is whole and fits.
std::optional<QByteArray> ZlibInflate(QByteArrayView stream, qsizetype maxSize);
// The same for a gzip file, of one member.
std::optional<QByteArray> GzipInflate(QByteArrayView stream, qsizetype maxSize);

} // namespace zanvo
