/*
 * Normalises loaded bytes into something the player can use: marked Unicode text becomes plain
 * UTF-8, a suitable JPEG is wrapped in a one-frame movie, and anything else goes through the movie
 * inflater. A picture that cannot be used comes back unchanged together with a warning id.
 */
#include "player/loading/LoadedContent.h"

#include "geometry/Numbers.h"
#include "platform/CodePage.h"
#include "platform/StringTable.h"
#include "swf/Swf.h"
#include "swf/reader/ImportReport.h"
#include "swf/reader/SwfArchive.h"

#include <QStringDecoder>
#include <QtEndian>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_LOADED_JPEG_KIND, 7299, "WARNING: An external JPEG file must be non-progressive and non-greyscale");
ZANVO_TEXT(IDS_LOADED_JPEG_VERSION, 7300,
           "WARNING: Loading an external JPEG file into a Movie Clip or movie layer is only allowed in Flash Player 6 "
           "or later");

struct JpegFrame {
    QSize size;
    bool isPlainColor = false;
};

// Walks the JPEG segments up to the first frame header and reads the size from it. Greyscale and
// progressive pictures still return a frame, but with isPlainColor false; no result means that no
// such header was found.
std::optional<JpegFrame> ReadJpegFrame(const QByteArray& bytes)
{
    enum Marker { Baseline = 0xC0, Extended = 0xC1, Progressive = 0xC2, Fill = 0xFF };
    constexpr int kFrameHeaderSize = 10;
    constexpr int kColorComponents = 3;
    if (!bytes.startsWith("\xFF\xD8"))
        return {};
    const auto word = [&](qsizetype at) { return int(qFromBigEndian<uint16_t>(bytes.constData() + at)); };
    // Requiring ten bytes keeps every read in the body within the data, including the component
    // count at offset 9.
    for (qsizetype at = 2; at + kFrameHeaderSize <= bytes.size() && uint8_t(bytes[at]) == Fill;) {
        const int marker = uint8_t(bytes[at + 1]);
        if (marker >= Baseline && marker <= Progressive)
            return JpegFrame{{word(at + 7), word(at + 5)}, marker != Progressive && bytes[at + 9] == kColorComponents};
        // The length word counts itself but not the marker: a segment at 2 with length 16 leads to
        // 20. A fill byte advances by just one.
        at += marker == Fill ? 1 : 2 + word(at + 2);
    }
    return {};
}

void WritePictureShape(CSwf& swf, int shapeId, int bitmapId, const IntRect& frame)
{
    constexpr int kClippedBitmapFill = 0x41;
    constexpr int kOneIndexBitEach = 0x11;
    constexpr int kSelectFill0 = 0b000010;
    swf.BeginTag(TagCode::DefineShape);
    swf.WriteUI16(shapeId);
    swf.WriteRect(frame);
    swf.WriteUI8(1);
    swf.WriteUI8(kClippedBitmapFill);
    swf.WriteUI16(bitmapId);
    // Bitmap fills are measured in pixels and shapes in twips, so the matrix scales by twips per
    // pixel.
    const CMatrix3 toPixels = CMatrix3::Scaling(kTwipsPerPixel, kTwipsPerPixel);
    swf.WriteMatrix(&toPixels);
    swf.WriteUI8(0);
    swf.WriteUI8(kOneIndexBitEach);
    swf.WriteBits(kSelectFill0, 6);
    swf.WriteBits(1, 1);
    // Fill 0 lies to the left of an edge, so the outline runs down, right, up and left to keep the
    // picture on that side and close at the origin.
    swf.WriteStraightEdge(0, frame.bottom);
    swf.WriteStraightEdge(frame.right, 0);
    swf.WriteStraightEdge(0, -frame.bottom);
    swf.WriteStraightEdge(-frame.right, 0);
    swf.WriteBits(0, 6);
    swf.EndTag();
}

QByteArray MovieOfPicture(const QByteArray& jpeg, QSize size)
{
    constexpr int kBitmapId = 1;
    constexpr int kShapeId = 2;
    constexpr int kOneFramePerSecond = 256;
    // The same rectangle serves as movie size and shape bounds, so the picture fills the stage
    // exactly.
    const IntRect frame{0, 0, size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel};
    CSwf swf;
    swf.SetVersion(kFirstUnicodeVersion);
    swf.WriteSignature();
    swf.WriteMovieHeader(frame, kOneFramePerSecond, 1);
    swf.BeginTag(TagCode::DefineBitsJPEG2);
    swf.WriteUI16(kBitmapId);
    swf.WriteBytes(jpeg);
    swf.EndTag(true);
    // Definitions precede their use: the shape refers to the bitmap, and the placement to the
    // shape.
    WritePictureShape(swf, kShapeId, kBitmapId, frame);
    swf.WritePlaceObject2({.characterId = kShapeId, .depth = 1});
    swf.WriteShowFrame();
    swf.FinishMovie();
    return swf.GetMovieBytes();
}

} // namespace

QByteArray InflateMovie(QByteArray bytes)
{
    std::optional<QByteArray> body;
    CSwfArchive archive(bytes);
    CImportReport().ReadSwfHeader(archive, body);
    if (!body || body->isEmpty())
        return bytes;
    // The leading F marks an uncompressed movie; the other signature bytes are kept and the
    // unpacked body follows. Bytes without a readable body are returned as they came.
    return 'F' + bytes.sliced(1, kSwfSignatureSize - 1) + *body;
}

LoadedContent ConvertLoadedContent(QByteArray bytes, int version)
{
    const bool isUnicode = version >= kFirstUnicodeVersion;
    // The byte order mark tells the decoder which UTF-16 order to use. Before kFirstUnicodeVersion
    // marks have no special meaning here.
    if (isUnicode && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")))
        return {WideToUtf8(QString(QStringDecoder(QStringDecoder::Utf16)(bytes)))};
    if (constexpr QByteArrayView kUtf8Mark = "\xEF\xBB\xBF"; isUnicode && bytes.startsWith(kUtf8Mark))
        return {bytes.sliced(kUtf8Mark.size())};
    const std::optional<JpegFrame> picture = ReadJpegFrame(bytes);
    if (!picture)
        return {InflateMovie(std::move(bytes))};
    // The kind is tested before the version, so a progressive picture in an older movie reports
    // its kind.
    if (!picture->isPlainColor)
        return {bytes, IDS_LOADED_JPEG_KIND};
    if (!isUnicode)
        return {bytes, IDS_LOADED_JPEG_VERSION};
    return {MovieOfPicture(bytes, picture->size)};
}

} // namespace zanvo
