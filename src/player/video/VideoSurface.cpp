/*
 * Decodes an embedded video up to the frame that a placement asks for and adds the picture to the
 * edges as a bitmap fill. BuildVideo calls ShowFrame unless a stream is attached, and ShowFrame
 * feeds the packets to VideoDecoder in stream order, because a frame that is no key frame builds
 * on the one before it. The number of the frame decoded last is kept, so that playing forwards
 * decodes just the new packets.
 */
#include "player/video/VideoSurface.h"

#include "codecs/FlvFile.h"
#include "codecs/FlvPicture.h"
#include "player/display/PlacedObject.h"
#include "player/render/BitmapCore.h"

namespace zanvo {

namespace {

// Video pictures are opaque.
QImage MakeImage(int width, int height)
{
    return QImage(width, height, QImage::Format_RGB32);
}

} // namespace

bool VideoDecoder::IsH263KeyFrame(std::span<const uint8_t> packet)
{
    H263PictureDecoder header;
    return header.DecodePicture(packet.data(), int(packet.size()), true) && header.pictureType == 0;
}

bool VideoDecoder::Decode(int codec, std::span<const uint8_t> packet)
{
    if (!DecodeFlvPicture(m_decoder, codec, packet) || m_decoder.width <= 0 || m_decoder.height <= 0)
        return false;
    QImage image = MakeImage(m_decoder.width, m_decoder.height);
    if (image.isNull() || !WriteFlvPicture(m_decoder, codec, {image.bits(), size_t(image.sizeInBytes())},
                                           int(image.bytesPerLine()), image.width(), image.height()))
        return false;
    m_picture = std::make_shared<const SBitmapCore>(image);
    return true;
}

void VideoSurface::ShowFrame(const VideoData& video, int frame)
{
    // The first frame past the wanted one; the step back below gives the frame at or before it.
    // With frames 0, 3 and 6, asking for 4 finds 6 and steps back to 3.
    auto shown = video.frames.upper_bound(frame);
    if (shown == video.frames.begin()) {
        m_picture.reset();
        m_decodedFrame.reset();
        return;
    }
    --shown;
    if (m_decodedFrame == shown->first)
        return;
    // Stops at the first frame if no key frame comes earlier.
    auto key = shown;
    while (key != video.frames.begin() && !key->second.isKey)
        --key;
    // On from the frame shown last, unless a key frame lies between.
    auto next = key;
    // After frame 5, asking for 8 with the key frame at 0 goes on from 6. With a key frame at 7,
    // or on a jump backwards, the decoder is reset and starts at the key frame.
    if (m_decodedFrame && *m_decodedFrame < shown->first && key->first <= *m_decodedFrame)
        next = video.frames.upper_bound(*m_decodedFrame);
    else
        m_decoder.Reset();
    for (;; ++next) {
        std::span<const uint8_t> packet = next->second.picture.Rest();
        // Decode expects no frame type byte. The check for an empty packet is needed because
        // subspan(1) of an empty span is undefined.
        if (video.codec == kFlvCodecScreen && !packet.empty())
            packet = packet.subspan(1);
        // A packet that fails leaves the picture before it in place, and the loop goes on to the
        // wanted frame.
        m_decoder.Decode(video.codec, packet);
        if (next == shown)
            break;
    }
    // Set even when a packet failed, so that the same frame is not decoded again at each build.
    m_decodedFrame = shown->first;
    m_picture = m_decoder.Picture();
}

void BuildVideo(PlacedObject& object, EdgeBuilder& edges)
{
    const VideoData* video = object.character->Get<VideoData>();
    if (!video)
        return;
    if (!object.video)
        object.video = std::make_unique<VideoSurface>();
    if (!object.video->isAttached)
        object.video->ShowFrame(*video, object.ratio);
    const std::shared_ptr<const SBitmapCore>& picture = object.video->Picture();
    const TwipRect bounds = object.CharacterBounds();
    if (!picture || !picture->HasPixels() || bounds.IsEmpty())
        return;
    // Scales picture pixels to the bounds' twips: a picture 320 wide over bounds of 6400 gets a
    // horizontal factor of 20.
    const FixedMatrix toBounds{FixedDivide(bounds.Width(), picture->Width()),   0,           0,
                               FixedDivide(bounds.Height(), picture->Height()), bounds.xmin, bounds.ymin};
    FillRecord* fill = edges.AddFill(FillRecord::Bitmap(picture, {.clipped = true, .allowSmoothing = video->smoothing},
                                                        toBounds, object.onScreen, edges.Quality()));
    edges.AddRectangle(bounds, fill, object.onScreen.matrix);
}

} // namespace zanvo
