#pragma once

#include "codecs/H263PictureDecoder.h"
#include "player/movie/CharacterEntry.h"
#include "player/render/EdgeBuilder.h"

#include <memory>
#include <span>

namespace zanvo {

class SBitmapCore;

// Turns the packets of one video stream, given in order from a key frame on, into pictures.
class VideoDecoder {
public:
    // Whether a Sorenson H.263 packet holds an intra picture.
    static bool IsH263KeyFrame(std::span<const uint8_t> packet);

    // A packet without its frame type byte. False for a codec that is not decoded here or a packet that breaks its
    // format; the picture before it stays.
    bool Decode(int codec, std::span<const uint8_t> packet);
    // Null before the first picture. Each picture decoded is a new one, so one being drawn never changes.
    const std::shared_ptr<const SBitmapCore>& Picture() const { return m_picture; }
    void Reset() { *this = {}; }

private:
    H263PictureDecoder m_decoder;
    std::shared_ptr<const SBitmapCore> m_picture;
};

// What one placed video shows: a frame of its embedded stream, chosen by the placement's ratio, or the pictures of
// a stream that a script attached.
class VideoSurface {
public:
    // Decodes what leads to that frame: on from the frame shown last, or from the key frame at or before it. A frame
    // that has not been read yet shows the one before it.
    void ShowFrame(const VideoData& video, int frame);
    void ShowPicture(std::shared_ptr<const SBitmapCore> picture) { m_picture = std::move(picture); }
    // Shows nothing until the next picture: for an embedded stream, until the ratio chooses another frame.
    void Clear() { m_picture.reset(); }
    const std::shared_ptr<const SBitmapCore>& Picture() const { return m_picture; }

    // While a stream is attached the placement's ratio chooses nothing.
    bool isAttached = false;

private:
    VideoDecoder m_decoder;
    std::optional<int> m_decodedFrame;
    std::shared_ptr<const SBitmapCore> m_picture;
};

// The drawer of video characters: the picture stretched over the character's bounds.
void BuildVideo(PlacedObject& object, EdgeBuilder& edges);

} // namespace zanvo
