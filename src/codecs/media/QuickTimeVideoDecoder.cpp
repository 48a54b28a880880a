/*
 * Turns QuickTime video samples into 32-bit pictures of the output size. CheckInputType has to
 * accept a type before Transform does any work. The description and its decoder are kept between
 * samples, because later samples may name the description only by a bare size field and their
 * frames may build on earlier ones.
 */
#include "codecs/media/QuickTimeVideoDecoder.h"

#include "codecs/H263PictureDecoder.h"
#include "codecs/media/PacketDecoders.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace zanvo {

namespace {

constexpr uint32_t kSameDescription = 4;
// With both sides at this limit BufferSize is 1,073,741,824 bytes, which still fits its 32-bit
// result.
constexpr int kMaxSide = 16384;

} // namespace

CQTVideoDecoder::CQTVideoDecoder() = default;
CQTVideoDecoder::~CQTVideoDecoder() = default;

bool CQTVideoDecoder::CheckInputType(const CMediaTypeObj& type)
{
    const auto header = type.BitmapHeader();
    if (type.majorType != kMediaTypeVideo || type.subtype != kSubtypeQuickTimeVideo ||
        type.formatType != kFormatVideoInfo || !header || header->biCompression != kSubtypeQuickTimeVideo.data1 ||
        header->biWidth <= 0 || header->biWidth > kMaxSide || header->biHeight == 0 ||
        std::abs(header->biHeight) > kMaxSide)
        return false;
    // The input size becomes the output size until SetOutputSize changes it. A height of -240
    // counts as 240.
    m_outputWidth = header->biWidth;
    m_outputHeight = std::abs(header->biHeight);
    m_connected = true;
    return true;
}

std::optional<CMediaTypeObj> CQTVideoDecoder::GetMediaType() const
{
    if (!m_connected)
        return {};
    return CMediaTypeObj::Rgb32Video(m_outputWidth, m_outputHeight);
}

void CQTVideoDecoder::SetOutputSize(int width, int height)
{
    m_outputWidth = std::clamp(width, 1, kMaxSide);
    m_outputHeight = std::clamp(std::abs(height), 1, kMaxSide);
}

bool CQTVideoDecoder::Transform(const QByteArray& sample, QByteArray& output)
{
    if (!m_connected || sample.size() < 4)
        return false;
    const uint32_t size = qFromBigEndian<uint32_t>(sample.constData());
    // The size counts its own 4 bytes, so a smaller value is damage, as is one that reaches past
    // the sample.
    if (size < kSameDescription || size > uint32_t(sample.size()))
        return false;
    if (size > kSameDescription) {
        const QByteArray description = sample.left(qsizetype(size));
        // The pin repeats a description after a seek. Equal bytes keep the present decoder, while
        // a description that gave no decoder is tried again.
        if (description != m_description.blob || !m_decoder) {
            m_description.blob = description;
            m_decoder = PacketVideoDecoder::ForQuickTime(m_description);
        }
    }
    if (!m_decoder)
        return false;
    const QByteArray frame = sample.mid(qsizetype(size));
    if (!m_decoder->Send(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()), {}, {}, false))
        return false;
    DecodedPicture picture;
    bool got = false;
    while (m_decoder->Receive(picture))
        got = true;
    if (!got)
        return false;
    // The picture goes into the rows and columns that the output has.
    const qsizetype stride = qsizetype(m_outputWidth) * 4;
    // The output starts as zeros, so whatever the picture does not cover stays 0, and what exceeds
    // the output is cut off. A 320 x 240 picture in a 400 x 200 output fills 1280 of the 1600
    // bytes in each of the 200 rows.
    output = QByteArray(stride * m_outputHeight, '\0');
    const qsizetype rowBytes = std::min<qsizetype>(qsizetype(picture.width) * 4, stride);
    for (int row = 0; row < std::min(picture.height, m_outputHeight); ++row)
        std::memcpy(output.data() + row * stride, picture.pixels.constData() + qsizetype(row) * picture.width * 4,
                    size_t(rowBytes));
    return true;
}

} // namespace zanvo
