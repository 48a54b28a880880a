/*
 * Reads decoded pictures and sound out of a media object's stored packets. Cursors hold the state
 * between calls: position, decoders, the picture on show, and decoded samples not yet handed out.
 * ReadVideoFrame takes one of two paths: demuxed, AVI and QuickTime packets go through a packet
 * decoder that may reorder them, while H.263 and screen video are decoded directly from a key
 * frame to the target. Sound is pulled by ReadAudioSamples, which has DecodeAudioChunk fill the
 * cursor's buffer from the packets and ResampleAudio turn it into the caller's rate and channels.
 */
#include "codecs/FlvPicture.h"
#include "codecs/H263PictureDecoder.h"
#include "codecs/PlanarFrame.h"
#include "codecs/SoundDecomp.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "codecs/media/Mp3Frames.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

constexpr double kTimeUnits = 1e7;
// Half a millisecond, the most by which rounding to whole milliseconds moves a stamp.
constexpr double kFlvStampRounding = 0.0005;
constexpr int kMp3FramesPerChunk = 16;
// QuickTime sound packets begin with their sample count, which is not sound and has to be skipped.
constexpr int kQuickTimeCountSize = 4;
// QuickTime codes as a description holds them, big-endian.
constexpr uint32_t kQuickTimeTwos = 0x74776F73; // "twos"
constexpr uint32_t kQuickTimeSowt = 0x736F7774; // "sowt"

int FrameTypeOf(const CFLVTag& tag)
{
    return tag.flags >> 4;
}

// Where the sample bytes of a stored packet begin.
int PayloadOffset(const CFLVTag& tag, bool video)
{
    // Video keeps its codec in the low four bits of the flags, sound in the high four.
    const int code = video ? (tag.flags & 0x0F) : (tag.flags & 0xF0);
    if (code == (video ? int(kVideoCodeDemuxed) : int(kSoundCodeDemuxed)))
        return MediaSampleHeader::kSize;
    if (!video && code == kSoundCodeQuickTime)
        return kQuickTimeCountSize;
    return 0;
}

// The showing time, in 100 ns, of a video packet that carries a sample header with one; packets of old projects
// carry no header and show at their tag's time.
std::optional<int64_t> PacketShowingTime(const CFLVTag& tag)
{
    if ((tag.flags & 0x0F) != kVideoCodeDemuxed)
        return MediaTimeUnits(tag.time);
    const auto header = MediaSampleHeader::Read(tag.data);
    if (header && (header->sampleFlags & MediaSampleHeader::kTimeValid))
        return header->start;
    return std::nullopt;
}

// Puts a stored palette change in force: a whole palette for imported packets, an AVI change record (first entry,
// count, flags, then red, green, blue and flags per entry) for AVI frames.
void ApplyPaletteChange(PacketVideoDecoder& decoder, const QByteArray& change, int code)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(change.constData());
    std::vector<uint32_t> entries;
    int first = 0;
    if (code == kVideoCodeDemuxed) {
        for (qsizetype at = 0; at + 4 <= change.size(); at += 4)
            entries.push_back(qFromLittleEndian<uint32_t>(bytes + at));
    } else {
        if (change.size() < 4)
            return;
        // An AVI record replaces part of the palette: first 16 and count 2 set entries 16 and 17
        // and leave the others. A count byte of 0 stands for 256, which a byte cannot hold.
        first = bytes[0];
        const int count = bytes[1] == 0 ? 256 : bytes[1];
        // A record cut short gives the entries that are whole and no more.
        for (int i = 0; i < count && 4 + i * 4 + 3 < change.size(); ++i) {
            const uint8_t* entry = bytes + 4 + i * 4;
            entries.push_back(0xFF000000u | uint32_t(entry[0]) << 16 | uint32_t(entry[1]) << 8 | entry[2]);
        }
    }
    decoder.SetPalette(entries.data(), first, int(entries.size()));
}

// Pictures of libavcodec codecs: packets go in in decoding order, pictures come out in showing order, and the one
// shown at a time is the last that starts at or before it.
bool ReadPacketPicture(const CMediaObj& media, VideoReaderCursor& reader, double time, bool& keyFramePassed)
{
    // The cursor carries the work from call to call: m_nextToSend is the next packet to go in,
    // m_ahead holds pictures that came out but are not due yet, sorted by start, and the held
    // fields describe the picture on show. The function first decides whether to go on from there
    // or restart at a key frame, then feeds packets until the wanted picture is certain. A failure
    // closes the reader.
    const std::vector<CFLVTag>& tags = media.m_videoTags;
    const int64_t wanted = MediaTimeUnits(time);
    // A packet without a showing time is taken at its decoding time, which a key frame's always is.
    const auto startOf = [&](int index) {
        const CFLVTag& tag = tags[size_t(index)];
        return PacketShowingTime(tag).value_or(MediaTimeUnits(tag.time));
    };
    const auto isKey = [&](int index) { return FrameTypeOf(tags[size_t(index)]) == kFrameTypeKey; };
    // The last key frame from `from` on whose picture starts at or before the time; packets decoded after the time
    // cannot hold one.
    const auto lastKey = [&](int from) {
        // Stays -1 when there is no such key frame, which the callers tell apart from packet 0.
        int key = -1;
        for (int i = from; i <= reader.m_last; ++i) {
            if (i > from && tags[size_t(i)].time > time)
                break;
            if (isKey(i) && startOf(i) <= wanted)
                key = i;
        }
        return key;
    };

    // The decoder is made on the first read, from the format of the packet the cursor stands on,
    // and serves the packets after it too.
    const bool fresh = !reader.m_packetDecoder;
    if (fresh) {
        const int code = tags[size_t(reader.m_current)].flags & 0x0F;
        if (code == kVideoCodeDemuxed) {
            const auto header = MediaSampleHeader::Read(tags[size_t(reader.m_current)].data);
            if (header && header->mediaTypeIndex < media.m_videoMediaTypes.size())
                reader.m_packetDecoder =
                    PacketVideoDecoder::ForMediaType(media.m_videoMediaTypes[header->mediaTypeIndex]);
        } else if (code == kVideoCodeAvi) {
            reader.m_packetDecoder = PacketVideoDecoder::ForAviFormat(media.m_aviVideoFormat, media.m_aviVideoHandler);
        } else if (size_t(reader.m_current) < media.m_videoTagDescriptions.size() &&
                   media.m_videoTagDescriptions[size_t(reader.m_current)]) {
            reader.m_packetDecoder =
                PacketVideoDecoder::ForQuickTime(*media.m_videoTagDescriptions[size_t(reader.m_current)]);
        }
        if (!reader.m_packetDecoder) {
            reader.Close();
            return false;
        }
        reader.m_nextToSend = reader.m_current;
        reader.m_endSent = false;
        reader.m_ahead.clear();
    }
    PacketVideoDecoder& decoder = *reader.m_packetDecoder;
    int restartAt = -1;
    if (!fresh && wanted < MediaTimeUnits(reader.m_heldStart)) {
        // Back in time: from the key frame before it, or from the first packet.
        restartAt = std::max(lastKey(0), 0);
    } else if (reader.m_nextToSend <= reader.m_last) {
        // Ahead: a key frame not sent yet is a shorter way than the packets before it.
        restartAt = lastKey(reader.m_nextToSend);
    }
    // Jumping ahead skips packets altogether: if the next packet is at 1 s and key frames lie at 2
    // and 4 s, a wish for 5 s goes on from 4 s. For 1.5 s there is no such key frame, and sending
    // goes on in order.
    if (restartAt >= 0) {
        // A new decoder that starts at its first packet has nothing to flush. Otherwise the
        // pictures and references of the old position must go before packets of another one come
        // in.
        if (!fresh || restartAt != reader.m_nextToSend)
            decoder.Flush();
        reader.m_ahead.clear();
        reader.m_nextToSend = restartAt;
        // The end may have been sent already; after a restart packets follow again, and the end
        // must be sent once more after them.
        reader.m_endSent = false;
    }

    // From a new start the palette changes up to it apply again; later ones apply as their packets go in.
    const int code = tags[size_t(reader.m_current)].flags & 0x0F;
    // The depth is the 16-bit field at byte 14 of a bitmap header. AVI pictures of more than 8
    // bits have no palette to change.
    const bool paletted =
        code == kVideoCodeDemuxed || (code == kVideoCodeAvi && media.m_aviVideoFormat.size() >= kBitmapHeaderSize &&
                                      qFromLittleEndian<uint16_t>(media.m_aviVideoFormat.constData() + 14) <= 8);
    // -1 when decoding simply goes on, so that applyPalettes then applies just the changes of the
    // packet itself.
    const int startedAt = fresh || restartAt >= 0 ? reader.m_nextToSend : -1;
    const auto applyPalettes = [&](int index) {
        if (!paletted)
            return;
        const size_t count = std::min(media.m_aviPaletteFrames.size(), media.m_aviPaletteChanges.size());
        for (size_t k = 0; k < count; ++k) {
            const int from = media.m_aviPaletteFrames[k];
            // With changes at packets 0, 40 and 90, a restart at 60 applies those of 0 and 40 in
            // list order before packet 60 goes in, and that of 90 when packet 90 is sent.
            if (from == index || (index == startedAt && from < index))
                ApplyPaletteChange(decoder, media.m_aviPaletteChanges[k], code);
        }
    };

    std::optional<DecodedPicture> best;
    // The wanted picture is certain once a later one has come out. With pictures at 0, 40 and 80
    // ms and a wish for 50 ms, those of 0 and 40 are taken in turn, 80 stays in m_ahead and ends
    // the loop, and 40 is shown. Without a later picture the loop runs until the end was sent and
    // drained.
    for (;;) {
        while (!reader.m_ahead.empty() && reader.m_ahead.front().start <= wanted) {
            // Set if one of the pictures passed on the way is a key frame, not just the one that
            // ends up shown.
            keyFramePassed = keyFramePassed || reader.m_ahead.front().key;
            best = std::move(reader.m_ahead.front());
            reader.m_ahead.erase(reader.m_ahead.begin());
        }
        if (!reader.m_ahead.empty())
            break;
        if (reader.m_nextToSend <= reader.m_last) {
            const int index = reader.m_nextToSend++;
            const CFLVTag& tag = tags[size_t(index)];
            const int offset = PayloadOffset(tag, true);
            applyPalettes(index);
            // A packet too short for its own header counts as damaged, like one that the decoder
            // refuses.
            if (tag.data.size() < offset ||
                !decoder.Send(reinterpret_cast<const uint8_t*>(tag.data.constData()) + offset,
                              int(tag.data.size()) - offset, startOf(index), MediaTimeUnits(tag.time), isKey(index))) {
                reader.Close();
                return false;
            }
        } else if (!reader.m_endSent) {
            // Pictures that the decoder holds back for reordering come out only when it learns
            // that no packet follows.
            decoder.SendEnd();
            reader.m_endSent = true;
        } else {
            break;
        }
        DecodedPicture picture;
        // One packet may bring out no picture or several, so the decoder is emptied before the
        // next packet goes in.
        while (decoder.Receive(picture)) {
            // upper_bound places a picture after those with the same start, which keeps equal
            // starts in the order they came out.
            const auto at = std::upper_bound(reader.m_ahead.begin(), reader.m_ahead.end(), picture.start,
                                             [](int64_t start, const DecodedPicture& p) { return start < p.start; });
            reader.m_ahead.insert(at, std::move(picture));
        }
    }
    // Until the next picture that has come out, or to the end; a picture shown early lasts only while the next one
    // has not come out, so that a later time decodes on.
    const auto heldEnd = [&] {
        if (!reader.m_ahead.empty())
            return double(reader.m_ahead.front().start) / kTimeUnits;
        return reader.m_endSent ? media.m_videoDuration : reader.m_heldStart;
    };
    int64_t shownFrom = best ? best->start : 0;
    if (!best) {
        // What is shown stays until a later picture is due, and when the stream holds nothing more.
        if (reader.m_heldTag >= 0 &&
            (wanted >= MediaTimeUnits(reader.m_heldStart) || (reader.m_ahead.empty() && reader.m_endSent))) {
            // The end is worked out anew, since the packets sent in this call may have brought out
            // the next picture.
            reader.m_heldEnd = heldEnd();
            return true;
        }
        // A time before the first picture shows the first picture, from that time on.
        if (!reader.m_ahead.empty()) {
            keyFramePassed = reader.m_ahead.front().key;
            best = std::move(reader.m_ahead.front());
            reader.m_ahead.erase(reader.m_ahead.begin());
            // If the first picture starts at 40 ms and 0 is wanted, it is held from 0 on. Holding
            // it from 40 ms would make the next read at 0 look like a step back and restart
            // decoding.
            shownFrom = std::min(best->start, wanted);
        }
    }
    if (!best) {
        reader.Close();
        return false;
    }
    reader.m_width = best->width;
    reader.m_height = best->height;
    reader.m_frame = std::move(best->pixels);
    // This is the last packet sent, which with reordering need not be the one of the picture
    // shown. Its use on this path is to tell, by being 0 or more, that a picture is held.
    reader.m_heldTag = std::max(0, reader.m_nextToSend - 1);
    reader.m_heldStart = double(shownFrom) / kTimeUnits;
    reader.m_heldEnd = heldEnd();
    // Kept at or below m_last, so that it stays the index of a packet whose flags the next call
    // can read.
    reader.m_current = std::min(reader.m_nextToSend, reader.m_last);
    return true;
}

} // namespace

// Gives the picture due at a time in seconds, and false when there is none or it cannot be
// decoded. Pixels may be null when just the size is wanted; the picture is decoded all the same. A
// picture handed out again from the cursor leaves keyFramePassed false.
bool CMediaObj::ReadVideoFrame(VideoReaderCursor& reader, double time, int& width, int& height, QByteArray* pixels,
                               bool& keyFramePassed) const
{
    const auto deliver = [&] {
        width = reader.m_width;
        height = reader.m_height;
        if (pixels)
            *pixels = reader.m_frame;
        return true;
    };
    keyFramePassed = false;
    if (reader.IsPastEnd() || size_t(reader.m_last) >= m_videoTags.size())
        return false;
    const int streamCode = m_videoTags[size_t(std::clamp(reader.m_current, 0, reader.m_last))].flags & 0x0F;
    const bool packets =
        streamCode == kVideoCodeDemuxed || streamCode == kVideoCodeAvi || streamCode == kVideoCodeQuickTime;
    if (packets) {
        // Packet times are whole units, so that a time computed from a frame rate finds the picture that starts then.
        const int64_t wanted = MediaTimeUnits(time);
        // Both ends of the held span are compared in whole units, like the wanted time. From m_end
        // on the held picture is repeated without decoding.
        if (reader.m_heldTag >= 0 && (time >= reader.m_end || (wanted >= MediaTimeUnits(reader.m_heldStart) &&
                                                               wanted < MediaTimeUnits(reader.m_heldEnd))))
            return deliver();
        if (!ReadPacketPicture(*this, reader, time, keyFramePassed))
            return false;
        return deliver();
    }
    // FLV stamps are whole milliseconds: the picture stamped 167 ms is the one due at 166.67 ms.
    if (reader.m_heldTag >= 0 && time >= reader.m_end)
        return deliver();
    // Added after the test against m_end, so that the rounding does not bring the end of the range
    // forward.
    time += kFlvStampRounding;
    if (reader.m_heldTag >= 0 && time >= reader.m_heldStart && time < reader.m_heldEnd)
        return deliver();

    // The last packet at or before the time, and the key frame to decode from.
    int target = -1;
    // Stays -1 if no key frame lies between the cursor and the target; decoding then goes on from
    // the cursor.
    int key = -1;
    // The search starts at the cursor because the decoder already holds the result of the packets
    // before it. Packet 0 is taken even if its time is later, so a time before the first picture
    // shows the first one.
    for (int i = reader.m_current; i <= reader.m_last; ++i) {
        const CFLVTag& tag = m_videoTags[size_t(i)];
        if (i > 0 && tag.time > time)
            break;
        if (FrameTypeOf(tag) == kFrameTypeKey && tag.time >= 0)
            key = i;
        target = i;
    }
    // No target means that the first packet ahead of the cursor is already later than the time.
    const bool backwards = target < 0;
    if (backwards) {
        // An earlier time than the packets still ahead: decoding restarts at the key frame before it.
        for (int i = 0; i <= reader.m_last; ++i) {
            const CFLVTag& tag = m_videoTags[size_t(i)];
            if (i > 0 && tag.time > time)
                break;
            if (FrameTypeOf(tag) == kFrameTypeKey)
                key = i;
            target = i;
        }
        if (target < 0)
            return false;
        // Without a key frame the first packet is the only place left to start from.
        if (key < 0)
            key = 0;
    }
    if (key >= 0)
        keyFramePassed = true;
    const int code = m_videoTags[size_t(target)].flags & 0x0F;

    if (code == kVideoCodeH263 || code == kVideoCodeScreen) {
        // With the cursor at 10 and the target at 14, a key frame at 12 means decoding 12, 13 and
        // 14. Without one, 10 to 14 all have to go in, as each builds on the picture before it.
        const int start = key >= 0 ? key : reader.m_current;
        if (!reader.m_flvDecoder)
            reader.m_flvDecoder = std::make_unique<H263PictureDecoder>();
        H263PictureDecoder& decoder = *reader.m_flvDecoder;
        for (int i = start; i <= target; ++i) {
            const CFLVTag& tag = m_videoTags[size_t(i)];
            const auto* bytes = reinterpret_cast<const uint8_t*>(tag.data.constData());
            if (!DecodeFlvPicture(decoder, tag.flags & 0x0F, {bytes, size_t(tag.data.size())})) {
                reader.Close();
                return false;
            }
        }
        reader.m_width = decoder.width;
        reader.m_height = decoder.height;
        // 32-bit pixels without padding: 320 by 240 takes 307200 bytes.
        reader.m_frame.resize(qsizetype(decoder.width) * decoder.height * 4);
        if (!WriteFlvPicture(decoder, code,
                             {reinterpret_cast<uint8_t*>(reader.m_frame.data()), size_t(reader.m_frame.size())},
                             decoder.width * 4, decoder.width, decoder.height)) {
            reader.Close();
            return false;
        }
        reader.m_heldTag = target;
        reader.m_heldStart = m_videoTags[size_t(target)].time;
        // A picture lasts until the time of the next packet, and the last one to the end of the
        // video.
        reader.m_heldEnd =
            size_t(target) + 1 < m_videoTags.size() ? m_videoTags[size_t(target) + 1].time : m_videoDuration;
        // The next search begins behind the target, so going forward decodes no packet twice.
        reader.m_current = target + 1;
        return deliver();
    }

    reader.Close();
    return false;
}

// Copies up to count bytes from the cursor on and returns how many there were. With crossTags it
// runs on into the following packets up to m_last, otherwise it stops at the end of the current
// one. A packet read to its end stays current with m_offset at its size; stepping on is left to
// the next read or to the caller.
int CMediaObj::ReadAudioBytes(AudioReaderCursor& reader, uint8_t* destination, int count, bool crossTags) const
{
    int copied = 0;
    while (copied < count && !reader.IsPastEnd() && size_t(reader.m_current) < m_audioTags.size()) {
        const QByteArray& data = m_audioTags[size_t(reader.m_current)].data;
        const int available = int(data.size()) - reader.m_offset;
        if (available > 0) {
            const int take = std::min(available, count - copied);
            std::memcpy(destination + copied, data.constData() + reader.m_offset, size_t(take));
            reader.m_offset += take;
            copied += take;
            continue;
        }
        // The last packet is not stepped past here, so reading again at the end gives 0 bytes.
        if (!crossTags || reader.m_current >= reader.m_last)
            break;
        ++reader.m_current;
        reader.m_offset = 0;
    }
    return copied;
}

// Appends one whole MP3 frame to destination and returns its sample count, or 0 when there is
// none. A frame may begin in one packet and end in another.
int CMediaObj::ReadMp3Frame(AudioReaderCursor& reader, QByteArray& destination) const
{
    uint8_t header[4] = {};
    // Zero bytes before a frame are padding, since a frame header begins with 0xFF.
    do {
        if (ReadAudioBytes(reader, header, 1, true) != 1)
            return 0;
    } while (header[0] == 0);
    if (ReadAudioBytes(reader, header + 1, 3, true) != 3)
        return 0;
    Mp3FrameInfo info;
    const int samples = DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(header), info);
    if (samples <= 0)
        return 0;
    const qsizetype before = destination.size();
    destination.append(reinterpret_cast<const char*>(header), 4);
    destination.resize(before + info.frameLength);
    // The frame length includes the 4 header bytes: a frame of 417 bytes has 413 left to read.
    const int rest = info.frameLength - 4;
    if (ReadAudioBytes(reader, reinterpret_cast<uint8_t*>(destination.data()) + before + 4, rest, true) != rest) {
        // Takes the partial frame back out, so that destination holds whole frames only.
        destination.resize(before);
        return 0;
    }
    reader.m_channels = info.stereo ? 2 : 1;
    reader.m_rate = info.sampleRate;
    return samples;
}

int CMediaObj::ReadMp3Frames(AudioReaderCursor& reader, int count, QByteArray& destination) const
{
    destination.clear();
    if (reader.IsPastEnd() || GetSoundFormat(reader.m_current) != kSoundCodeMp3)
        return 0;
    int frames = 0;
    while (frames < count) {
        // A frame that cannot be read ends the sound, but the frames gathered before it are still
        // returned for decoding.
        if (ReadMp3Frame(reader, destination) == 0) {
            reader.Close();
            break;
        }
        ++frames;
    }
    return frames;
}

// Fills the empty m_decoded with 16-bit samples from the next packets and returns whether there
// are any. framesWanted limits uncompressed sound only; the other formats decode by packet or by
// group of frames.
bool CMediaObj::DecodeAudioChunk(AudioReaderCursor& reader, int framesWanted) const
{
    // A packet may decode to nothing (a codec's delay); the next ones are tried until one gives samples.
    while (reader.m_decoded.empty() && !reader.IsPastEnd() && size_t(reader.m_current) < m_audioTags.size()) {
        const int index = reader.m_current;
        const CFLVTag& tag = m_audioTags[size_t(index)];
        // Asked only at the start of a packet, since one packet may be used up over several calls.
        if (reader.m_offset == 0) {
            reader.m_channels = GetChannels(index);
            reader.m_rate = GetSampleRate(index);
        }
        // Past the last packet the cursor reads as ended, while the samples decoded from it are still handed out.
        const auto nextTag = [&] {
            reader.m_offset = 0;
            ++reader.m_current;
        };
        const bool nextExists = size_t(index) + 1 < m_audioTags.size();
        const uint8_t storedCode = tag.flags & 0xF0;
        const uint8_t format = GetSoundFormat(index);
        if (format == kSoundCodeAdpcm) {
            int frames = GetTagSampleCount(index);
            // The gap to the next packet caps the count: 0.1 s at 22050 Hz leaves about 2205
            // frames, even if the packet's data would give more. The last packet has no such limit
            // and plays in full.
            if (nextExists)
                frames = std::min(frames, ClampedFrameCount(double(reader.m_rate) *
                                                            (m_audioTags[size_t(index) + 1].time - tag.time)));
            CAdpcmDecomp decomp;
            SoundDescriptor sound;
            sound.format = SoundFormatByte(tag.flags);
            sound.sampleCount = frames;
            sound.data = std::span(reinterpret_cast<const uint8_t*>(tag.data.constData()), size_t(tag.data.size()));
            decomp.Setup(sound, true);
            reader.m_decoded.resize(size_t(frames) * size_t(reader.m_channels));
            decomp.Decompress(reader.m_decoded.data(), frames);
            nextTag();
        } else if (format == kSoundCodeMp3 && storedCode == kSoundCodeMp3) {
            // Held aside, since reading to the end closes the reader with its decoders.
            std::unique_ptr<Mp3StreamDecoder> held = std::move(reader.m_mp3Decoder);
            // One decoder serves the whole stream, because an MP3 frame may use data from the
            // frames before it.
            if (!held) {
                held = std::make_unique<Mp3StreamDecoder>();
                held->Open(reader.m_channels == 2);
            }
            QByteArray frameBytes;
            const int frames = ReadMp3Frames(reader, kMp3FramesPerChunk, frameBytes);
            if (frames > 0) {
                Mp3StreamDecoder& decoder = *held;
                decoder.SetInput(reinterpret_cast<const uint8_t*>(frameBytes.constData()), int(frameBytes.size()));
                const int channels = decoder.Channels();
                std::vector<int16_t> block(size_t(1152 * channels));
                // The decoder may give less than was put in, as it holds back what it needs
                // further input for, so it is asked until it gives nothing.
                for (int made; (made = decoder.Decode(1152, block.data())) > 0;)
                    reader.m_decoded.insert(reader.m_decoded.end(), block.begin(), block.begin() + made * channels);
                reader.m_channels = channels;
            }
            if (!reader.IsPastEnd()) {
                reader.m_mp3Decoder = std::move(held);
                if (reader.m_offset >= tag.data.size())
                    nextTag();
            }
        } else if (format == kSoundCodePcm || format == kSoundCodeRaw) {
            // FLV's uncompressed sound is in the byte order of the machines that write it, which is little-endian.
            // QuickTime sound counts its samples first; "twos" was made little-endian on import only at the rates
            // of FLV, and its 8-bit samples, like those of "sowt", are signed.
            const CSampleDescriptionObj* description =
                size_t(index) < m_audioTagDescriptions.size() ? m_audioTagDescriptions[size_t(index)].get() : nullptr;
            const uint32_t dataFormat = description ? description->DataFormat() : 0;
            const bool bigEndian = storedCode == kSoundCodeQuickTime && dataFormat == kQuickTimeTwos;
            const bool signedBytes = dataFormat == kQuickTimeTwos || dataFormat == kQuickTimeSowt;
            const int offset = description || storedCode == kSoundCodeQuickTime ? kQuickTimeCountSize : 0;
            // Skips the sample count at the start of a packet; further into the packet the offset
            // is already beyond it and stays.
            reader.m_offset = std::max(reader.m_offset, offset);
            const int bytesPerSample = GetBytesPerSample(index);
            const int frameBytes = bytesPerSample * reader.m_channels;
            const int wanted =
                std::max(frameBytes, frameBytes * std::max(framesWanted, 1) - int(reader.m_pending.size()));
            const qsizetype before = reader.m_pending.size();
            reader.m_pending.resize(before + wanted);
            // Does not cross into the next packet, which may have a count of its own at its start.
            const int got =
                ReadAudioBytes(reader, reinterpret_cast<uint8_t*>(reader.m_pending.data()) + before, wanted, false);
            reader.m_pending.resize(before + got);
            const auto* bytes = reinterpret_cast<const uint8_t*>(reader.m_pending.constData());
            // Rounded down to whole frames, so left and right cannot change places.
            const qsizetype samples = reader.m_pending.size() / frameBytes * reader.m_channels;
            reader.m_decoded.reserve(size_t(samples));
            for (qsizetype i = 0; i < samples; ++i) {
                // 8-bit samples are centred and widened: the unsigned byte 200 becomes (200 - 128)
                // * 256 = 18432, as does the signed byte 72.
                if (bytesPerSample == 1)
                    reader.m_decoded.push_back(
                        int16_t((signedBytes ? int(int8_t(bytes[i])) : int(bytes[i]) - 128) * 256));
                else
                    reader.m_decoded.push_back(bigEndian ? qFromBigEndian<int16_t>(bytes + 2 * i)
                                                         : qFromLittleEndian<int16_t>(bytes + 2 * i));
            }
            reader.m_pending.clear();
            if (reader.m_offset >= tag.data.size())
                nextTag();
        } else if (storedCode == kSoundCodeDemuxed || storedCode == kSoundCodeAvi ||
                   storedCode == kSoundCodeQuickTime) {
            // Made from the first such packet's format and kept for those that follow, since
            // codecs carry state from packet to packet.
            if (!reader.m_packetDecoder) {
                if (storedCode == kSoundCodeDemuxed) {
                    const auto header = MediaSampleHeader::Read(tag.data);
                    if (header && header->mediaTypeIndex < m_audioMediaTypes.size())
                        reader.m_packetDecoder =
                            PacketAudioDecoder::ForMediaType(m_audioMediaTypes[header->mediaTypeIndex]);
                } else if (storedCode == kSoundCodeAvi) {
                    reader.m_packetDecoder = PacketAudioDecoder::ForAviFormat(m_aviAudioFormat);
                } else if (size_t(index) < m_audioTagDescriptions.size() && m_audioTagDescriptions[size_t(index)]) {
                    reader.m_packetDecoder = PacketAudioDecoder::ForQuickTime(*m_audioTagDescriptions[size_t(index)]);
                }
                if (!reader.m_packetDecoder) {
                    reader.Close();
                    return false;
                }
            }
            const int offset = PayloadOffset(tag, false);
            const size_t before = reader.m_decoded.size();
            // A packet shorter than its header is passed over, while one that the decoder refuses
            // closes the reader.
            if (tag.data.size() >= offset &&
                !reader.m_packetDecoder->Decode(reinterpret_cast<const uint8_t*>(tag.data.constData()) + offset,
                                                int(tag.data.size()) - offset, reader.m_decoded)) {
                reader.Close();
                return false;
            }
            // Taken after decoding from the decoder itself, and used below to turn the trimmed
            // time into frames.
            reader.m_channels = reader.m_packetDecoder->Channels();
            reader.m_rate = reader.m_packetDecoder->Rate();
            // What plays before the start of the file is the codec's priming, which its container cut off.
            const auto header = MediaSampleHeader::Read(tag.data);
            if (storedCode == kSoundCodeDemuxed && header && (header->sampleFlags & MediaSampleHeader::kTimeValid) &&
                header->start < 0) {
                // A start of -250000 units is 25 ms early: at 48000 Hz 1200 frames, or 2400 values
                // in stereo, are dropped. If the packet holds fewer, all of it goes and the loop
                // tries the next one.
                const size_t early = size_t(ClampedFrameCount(double(-header->start) * 1e-7 * reader.m_rate)) *
                                     size_t(reader.m_channels);
                const auto first = reader.m_decoded.begin() + qsizetype(before);
                reader.m_decoded.erase(first, first + qsizetype(std::min(early, reader.m_decoded.size() - before)));
            }
            nextTag();
        } else {
            nextTag();
        }
    }
    return !reader.m_decoded.empty();
}

// Turns the cursor's buffer into frames of the wanted rate and channels by linear interpolation,
// and returns how many it made. That may be fewer than wanted, as the buffer may run out first.
// Frames used up are removed from the buffer; the rest waits for the next call.
int CMediaObj::ResampleAudio(AudioReaderCursor& reader, int framesWanted, std::vector<int16_t>& destination, int rate,
                             int channels) const
{
    const int sourceChannels = std::clamp(reader.m_channels, 1, 2);
    const int64_t sourceFrames = int64_t(reader.m_decoded.size()) / sourceChannels;
    if (sourceFrames == 0 || rate <= 0 || reader.m_rate <= 0)
        return 0;
    // Source frames per frame made: 44100 to 22050 Hz gives 2, and 22050 to 44100 Hz gives 0.5.
    const double step = double(reader.m_rate) / rate;
    const bool wholeStep = reader.m_rate % rate == 0;
    const auto frameAt = [&](int64_t index, int channel) -> int {
        // Index -1 is the last frame of the buffer before this one, so that interpolation runs
        // across the seam.
        if (index < 0)
            return reader.m_lastFrame[std::min(channel, sourceChannels - 1)];
        return reader.m_decoded[size_t(index * sourceChannels + std::min(channel, sourceChannels - 1))];
    };
    const auto put = [&](int left, int right) {
        // The two roundings differ below zero: for -4 and 0 the sum plus 1 is -3, which the shift
        // turns into -2 and the division into -1.
        if (channels == 1 && sourceChannels == 2)
            destination.push_back(int16_t(wholeStep ? (left + right + 1) >> 1 : (left + right + 1) / 2));
        else if (channels == 2)
            destination.insert(destination.end(), {int16_t(left), int16_t(sourceChannels == 2 ? right : left)});
        else
            destination.push_back(int16_t(left));
    };
    int produced = 0;
    // Worked out from the running totals instead of adding step each time, so that rounding errors
    // do not pile up over a long sound. It counts from the buffer's first frame and may lie before
    // it.
    double position = double(reader.m_framesProduced) * step - double(reader.m_framesConsumed);
    while (produced < framesWanted && position <= double(sourceFrames - 1) + 1e-10) {
        const double whole = std::floor(position + 1e-10);
        int values[2];
        for (int channel = 0; channel < 2; ++channel) {
            // A position on a frame takes that frame unchanged. This also keeps the last frame
            // usable, which has no neighbour above it in the buffer.
            if (std::abs(position - std::round(position)) <= 1e-10) {
                values[channel] = frameAt(int64_t(std::llround(position)), channel);
            } else {
                const auto below = int64_t(whole);
                const double fraction = position - double(below);
                const int a = frameAt(below, channel);
                const int b = frameAt(below + 1, channel);
                // A quarter of the way from 100 to 200 gives 125.5, cut to 125.
                values[channel] = int(a + (b - a) * fraction + 0.5);
            }
        }
        put(values[0], values[1]);
        ++produced;
        ++reader.m_framesProduced;
        position = double(reader.m_framesProduced) * step - double(reader.m_framesConsumed);
    }
    // A position past the last frame lies between it and the next buffer's first: the last frame is all used, and
    // is kept to interpolate from.
    const bool pastLast = position > double(sourceFrames - 1) + 1e-10;
    // At step 0.5 a buffer of 4 frames makes 7, at positions 0 to 3. The next position, 3.5, is
    // past the last frame, so all 4 are used, and in the next buffer it reads as 7 * 0.5 - 4 =
    // -0.5, between the kept frame and the new first one. If enough frames were made earlier, the
    // frame at the position stays in the buffer.
    const int64_t used =
        pastLast ? sourceFrames : std::clamp<int64_t>(int64_t(std::floor(position + 1e-10)), 0, sourceFrames);
    if (used > 0) {
        // Must be read before the erase below, which shifts the buffer.
        for (int channel = 0; channel < 2; ++channel)
            reader.m_lastFrame[channel] = int16_t(frameAt(used - 1, channel));
        reader.m_decoded.erase(reader.m_decoded.begin(), reader.m_decoded.begin() + used * sourceChannels);
        reader.m_framesConsumed += used;
    }
    return produced;
}

// Returns the number of 16-bit values, not of frames: 100 stereo frames count as 200. If the sound
// ends first, atEnd is set and destination holds what there was.
int CMediaObj::ReadAudioSamples(AudioReaderCursor& reader, int framesWanted, std::vector<int16_t>& destination,
                                int rate, int channels, bool& atEnd) const
{
    destination.clear();
    atEnd = false;
    while (framesWanted > 0) {
        // Asks for about a second of sound at the higher of the two rates; what is not needed now
        // stays in the cursor for the next call.
        if (reader.m_decoded.empty())
            DecodeAudioChunk(reader, std::max(rate, reader.m_rate));
        if (reader.m_decoded.empty()) {
            reader.Close();
            atEnd = true;
            break;
        }
        // A round either makes frames or empties the buffer, so the loop comes to its end even
        // when a chunk yields nothing.
        const int made = ResampleAudio(reader, framesWanted, destination, rate, channels);
        // Samples that no rate can be made of are passed over.
        if (made == 0)
            reader.m_decoded.clear();
        framesWanted -= made;
    }
    return int(destination.size());
}

} // namespace zanvo
