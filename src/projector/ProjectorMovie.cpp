/*
 * Finds a movie at the end of a program file, where it is followed by a trailer of a mark and the
 * movie's size. The trailer is read first and leads back to the movie; a check that fails yields
 * nullopt, as a plain program does.
 */
#include "projector/ProjectorMovie.h"

#include "swf/TagCode.h"
#include "swf/reader/SwfArchive.h"

#include <QFile>
#include <QtEndian>

namespace zanvo {

// Only the trailer and the movie are read: the program in front of them may be large.
std::optional<QByteArray> ReadAppendedMovie(const QString& programPath)
{
    QFile program(programPath);
    if (!program.open(QIODevice::ReadOnly) || program.size() < kProjectorTrailerSize)
        return std::nullopt;
    const qint64 trailerStart = program.size() - kProjectorTrailerSize;
    if (!program.seek(trailerStart))
        return std::nullopt;
    const QByteArray trailer = program.read(kProjectorTrailerSize);
    if (trailer.size() != kProjectorTrailerSize ||
        qFromLittleEndian<std::uint32_t>(trailer.constData()) != kProjectorMark)
        return std::nullopt;
    const qint64 movieSize = qFromLittleEndian<std::uint32_t>(trailer.constData() + sizeof kProjectorMark);
    // With 1000 bytes before the trailer, a size of 300 seeks to 700; 1001 is refused.
    if (movieSize < kSwfSignatureSize || movieSize > trailerStart || !program.seek(trailerStart - movieSize))
        return std::nullopt;
    QByteArray movie = program.read(movieSize);
    if (movie.size() != movieSize || !IsSwfSignature(qFromLittleEndian<std::uint32_t>(movie.constData())))
        return std::nullopt;
    return movie;
}

} // namespace zanvo
