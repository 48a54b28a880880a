/*
 * Builds an AVI file in one pass and goes back at the end to fill in what was not known at the
 * start. Open writes the headers with zeros for the sizes and counts, WriteFrame and WriteAudio
 * append chunks through WriteChunk, which also notes each in the index, and Close writes that
 * index, patches the headers and commits the file. Frames go out as they are or through an encoder
 * that may hold some back. A chunk that cannot be written ends in Fail, which closes the writer
 * and keeps the reason.
 */
#include "codecs/AviWriter.h"

#include "codecs/VideoEncoders.h"
#include "codecs/ffmpeg/FFmpegLibrary.h"
#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_AVI_TOO_LARGE, 0, "The video would make the AVI file larger than 4 GB.");
ZANVO_TEXT(IDS_AVI_ENCODE_FAILED, 0, "The video compressor could not compress a frame.");

// Puts the first character in the lowest byte, so that Put32, which writes the low byte first,
// leaves the code readable in the file.
constexpr uint32_t Fourcc(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

// Goes into the flags of an index entry, while the next constant goes into those of the main
// header. The two only happen to be equal.
constexpr uint32_t kIndexKeyFrame = 0x10;
constexpr uint32_t kHasIndex = 0x10;
// The sound stream's header list: LIST, strh of 56 bytes, strf of an 18-byte format, strn "Audio".
constexpr int kAudioListSize = 12 + 8 + 56 + 8 + 18 + 8 + 6;
// The scale of the sound stream's rate, so that its length counts sample frames.
constexpr uint32_t kAudioRateScale = 32679;

// Both 0 and kUncompressedFourcc mean frames that are stored as they are.
bool IsCompressor(uint32_t fourcc)
{
    return fourcc != 0 && fourcc != kUncompressedFourcc;
}

void Put16(QByteArray& bytes, uint32_t value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8 & 0xFF));
}

void Put32(QByteArray& bytes, uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

void PutCode(QByteArray& bytes, const char (&code)[5])
{
    Put32(bytes, Fourcc(code));
}

// A negative height, which marks a top-down bitmap, is refused as well.
bool SupportedDepth(const BitmapInfoHeader& header)
{
    return header.biWidth > 0 && header.biHeight > 0 && header.biPlanes == 1 && header.biCompression == 0 &&
           (header.biBitCount == 16 || header.biBitCount == 24 || header.biBitCount == 32);
}

bool HasCompressor(uint32_t fourcc)
{
    const FFmpegLibrary* ffmpeg = FFmpeg();
    return ffmpeg && ffmpeg->HasAviEncoder(fourcc);
}

// A libavcodec encoder that stands for the compressor.
std::unique_ptr<VideoCompressor> CreateCompressor(uint32_t fourcc, const BitmapInfoHeader& header,
                                                  double framesPerSecond, int quality, int keyFrameEvery, int dataRate,
                                                  int frameLimit)
{
    const FFmpegLibrary* ffmpeg = FFmpeg();
    if (!ffmpeg || !SupportedDepth(header))
        return nullptr;
    return ffmpeg->OpenCompressor({.fourcc = fourcc,
                                   .width = header.biWidth,
                                   .height = header.biHeight,
                                   .bitCount = header.biBitCount,
                                   .framesPerSecond = framesPerSecond,
                                   .quality = quality,
                                   .keyFrameEvery = keyFrameEvery,
                                   .dataRate = dataRate,
                                   .frameLimit = frameLimit});
}

} // namespace

// The height follows the rounded width, not the one asked for: 321.7 becomes 321 and then 324, and
// an aspect of 4:3 gives 243. A width or height that is not finite counts as 0 and so ends at 4,
// unless the aspect sets the height.
void ComputeFrameSize(double width, double height, bool keepAspect, double aspect, int& outWidth, int& outHeight)
{
    const double limitedWidth = std::clamp(std::isfinite(width) ? std::trunc(width) : 0.0, 0.0, 2048.0);
    outWidth = std::clamp((int(limitedWidth) + 3) / 4 * 4, 4, 2048);
    double h = std::isfinite(height) ? std::trunc(height) : 0;
    if (keepAspect && aspect > 0)
        h = std::trunc(outWidth / aspect + 0.5);
    outHeight = int(std::clamp(h, 4.0, 2048.0));
}

// Any depth code but 2 and 4 gives 24 bits.
BitmapInfoHeader CreateFrameHeader(int width, int height, int depthCode)
{
    BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = depthCode == 2 ? 16 : depthCode == 4 ? 32 : 24;
    return header;
}

uint32_t DefaultCompressor()
{
    return HasCompressor(Fourcc("cvid")) ? Fourcc("cvid") : kUncompressedFourcc;
}

// Without a GUI application there is no screen to ask, and the answer is 3, as for any depth other
// than 8, 16 or 32.
int ScreenDepthCode()
{
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    const int depth = screen ? screen->depth() : 24;
    return depth == 8 ? 1 : depth == 16 ? 2 : depth == 32 ? 4 : 3;
}

// Opens an encoder for a single frame and drops it again, so the answer comes from the encoder
// itself. The frame rate of 25 is only for this trial, and both -1 values leave the choice to the
// compressor.
bool CompressorAccepts(uint32_t fourcc, const BitmapInfoHeader& header)
{
    if (!IsCompressor(fourcc))
        return true;
    return CreateCompressor(fourcc, header, 25, -1, -1, 0, 1) != nullptr;
}

CAviWriter::CAviWriter() = default;

// A writer that is still open completes its file here and puts it in place. To throw the file
// away, call Abandon first.
CAviWriter::~CAviWriter()
{
    Close();
}

// The encoder comes before the file, because the stream format needs its extra data and a refused
// compressor must not touch the path. The test for the frame rate is negated so that it turns away
// NaN too.
bool CAviWriter::Open(const QString& path, const BitmapInfoHeader& header, int frameCount, double framesPerSecond,
                      uint32_t fourcc, int quality, int keyFrameEvery, int dataRate)
{
    if (m_open || path.isEmpty() || !SupportedDepth(header) || !(framesPerSecond > 0))
        return false;
    m_error.clear();
    m_header = header;
    m_frameLimit = std::max(0, frameCount);
    m_framesWritten = 0;
    m_frameBytes = header.Stride() * header.biHeight;
    m_framesPerSecond = framesPerSecond;
    m_quality = quality;
    m_largestChunk = 0;
    m_index.clear();
    m_audio = {};
    m_handler = kUncompressedFourcc;
    BitmapInfoHeader streamFormat = header;
    QByteArray extra;
    if (IsCompressor(fourcc)) {
        m_encoder = CreateCompressor(fourcc, header, framesPerSecond, quality, keyFrameEvery, std::max(0, dataRate),
                                     m_frameLimit);
        if (!m_encoder)
            return false;
        m_handler = fourcc;
        // Only the stream's format changes. m_header keeps the depth of the frames that the caller
        // passes in, which WriteFrame needs for the stride.
        streamFormat.biCompression = fourcc;
        streamFormat.biBitCount = 24;
        streamFormat.biSizeImage = uint32_t(header.biWidth) * uint32_t(header.biHeight) * 3;
        extra = m_encoder->Extradata();
    } else {
        streamFormat.biSizeImage = uint32_t(m_frameBytes);
    }
    if (FileStatus opened = m_file.Open(path); !opened) {
        m_error = opened.error;
        m_encoder.reset();
        return false;
    }

    // The sizes, counts and largest chunk are patched in when the file is closed.
    QByteArray format = streamFormat.ToBytes() + extra;
    // RIFF chunks start at even offsets. The pad byte is counted in the strf size here, unlike in
    // WriteChunk.
    if (format.size() % 2)
        format.append('\0');
    QByteArray strl;
    PutCode(strl, "strl");
    PutCode(strl, "strh");
    Put32(strl, 56);
    PutCode(strl, "vids");
    Put32(strl, m_handler);
    Put32(strl, 0); // flags
    Put32(strl, 0); // priority and language
    Put32(strl, 0); // initial frames
    // Scale and rate form a fraction, which keeps three decimals of the frame rate: 12.5 becomes
    // 12500 / 1000.
    Put32(strl, 1000);
    Put32(strl, uint32_t(framesPerSecond * 1000));
    Put32(strl, 0); // start
    Put32(strl, 0); // length, patched
    Put32(strl, 0); // suggested buffer size, patched
    Put32(strl, uint32_t(quality));
    Put32(strl, 0); // sample size
    Put16(strl, 0);
    Put16(strl, 0);
    Put16(strl, uint32_t(header.biWidth));
    Put16(strl, uint32_t(header.biHeight));
    PutCode(strl, "strf");
    Put32(strl, uint32_t(format.size()));
    strl += format;
    PutCode(strl, "strn");
    Put32(strl, 6);
    strl += QByteArray("Video\0", 6);

    QByteArray hdrl;
    PutCode(hdrl, "hdrl");
    PutCode(hdrl, "avih");
    Put32(hdrl, 56);
    // Microseconds per frame, 40000 at 25 frames per second.
    Put32(hdrl, uint32_t(std::lround(1e6 / framesPerSecond)));
    Put32(hdrl, 0); // max bytes per second
    Put32(hdrl, 0);
    Put32(hdrl, kHasIndex);
    Put32(hdrl, 0); // total frames, patched
    Put32(hdrl, 0);
    Put32(hdrl, 1);
    Put32(hdrl, 0); // suggested buffer size, patched
    Put32(hdrl, uint32_t(header.biWidth));
    Put32(hdrl, uint32_t(header.biHeight));
    hdrl.append(16, '\0');
    PutCode(hdrl, "LIST");
    Put32(hdrl, uint32_t(strl.size()));
    hdrl += strl;
    // Room for a sound stream's header, which Close writes over it when sound was added.
    m_audioHeaderAt = 20 + hdrl.size();
    // Readers skip a JUNK chunk. With its 8-byte header it takes 116 bytes, just as many as the
    // list from AudioStreamList, so Close can overwrite it without moving anything. The 20 in the
    // position above is what precedes hdrl in the file.
    PutCode(hdrl, "JUNK");
    Put32(hdrl, kAudioListSize - 8);
    hdrl.append(kAudioListSize - 8, '\0');

    QByteArray head;
    PutCode(head, "RIFF");
    Put32(head, 0); // patched
    PutCode(head, "AVI ");
    PutCode(head, "LIST");
    Put32(head, uint32_t(hdrl.size()));
    head += hdrl;
    PutCode(head, "LIST");
    Put32(head, 0); // patched
    // Points at the "movi" code. The list's size lies in the 4 bytes before it, and the index
    // counts its offsets from here.
    m_moviStart = head.size();
    PutCode(head, "movi");
    if (!WriteBytes(m_file.Device(), head.constData(), head.size())) {
        m_encoder.reset();
        (void)m_file.Commit();
        return false;
    }
    m_open = true;
    return true;
}

// Checks the size before it writes anything, counting 16 index bytes for each chunk so far and for
// this one, so the index still fits when a chunk is turned down. After a false the writer is
// closed and the encoder is gone.
bool CAviWriter::WriteChunk(uint32_t chunkId, QByteArrayView data, bool keyFrame)
{
    QIODevice& device = m_file.Device();
    // Room for the chunk, its pad byte and the index that follows.
    const uint64_t end = uint64_t(device.pos()) + 8 + uint64_t(data.size()) + 1 + (m_index.size() + 1) * 16 + 8;
    if (end > 0xFFFFFFF0u) {
        Fail(IDS_AVI_TOO_LARGE);
        return false;
    }
    // The data is written where it lies: a frame is large, and copying it behind its header costs more than a write.
    QByteArray head;
    Put32(head, chunkId);
    Put32(head, uint32_t(data.size()));
    const char pad = '\0';
    // Taken before the write, so it leads to the chunk's header; the first chunk gets 4. An odd
    // chunk is followed by a pad byte that neither its size field nor its index entry counts.
    const uint32_t offset = uint32_t(device.pos() - m_moviStart);
    if (!WriteBytes(device, head.constData(), head.size()) || !WriteBytes(device, data.data(), data.size()) ||
        (data.size() % 2 != 0 && !WriteBytes(device, &pad, 1))) {
        Fail(m_file.WriteFailure());
        return false;
    }
    m_index.push_back({chunkId, keyFrame ? kIndexKeyFrame : 0, offset, uint32_t(data.size())});
    return true;
}

// Only notes the format. The stream's header is written by Close, and a channel count other than 0
// is what tells the other methods that there is sound.
bool CAviWriter::AddAudioStream(int channels, int sampleRate, int bitsPerSample)
{
    if (!m_open || m_audio.channels != 0 || (channels != 1 && channels != 2) || sampleRate <= 0 ||
        sampleRate > 192000 || (bitsPerSample != 8 && bitsPerSample != 16))
        return false;
    m_audio.channels = channels;
    m_audio.sampleRate = sampleRate;
    m_audio.bitsPerSample = bitsPerSample;
    return true;
}

bool CAviWriter::WriteAudio(const uint8_t* samples, int byteCount)
{
    // Stays 0 until a stream was added, which makes the test below refuse the samples. For 16-bit
    // stereo it is 4, so 4096 bytes count as 1024 frames.
    const int blockAlign = m_audio.channels * m_audio.bitsPerSample / 8;
    if (!m_open || blockAlign == 0 || !samples || byteCount <= 0 || byteCount % blockAlign != 0)
        return false;
    if (!WriteChunk(Fourcc("01wb"), QByteArrayView(samples, byteCount), true))
        return false;
    m_audio.framesWritten += byteCount / blockAlign;
    m_audio.largestChunk = std::max(m_audio.largestChunk, uint32_t(byteCount));
    return true;
}

// Has to come out at exactly kAudioListSize bytes, since it replaces the JUNK chunk and the movi
// list follows directly. Any field added here needs a matching change to that constant.
QByteArray CAviWriter::AudioStreamList() const
{
    const uint32_t blockAlign = uint32_t(m_audio.channels * m_audio.bitsPerSample / 8);
    QByteArray list;
    PutCode(list, "LIST");
    Put32(list, kAudioListSize - 8);
    PutCode(list, "strl");
    PutCode(list, "strh");
    Put32(list, 56);
    PutCode(list, "auds");
    Put32(list, 0); // handler
    Put32(list, 0); // flags
    Put32(list, 0); // priority and language
    Put32(list, 0); // initial frames
    Put32(list, kAudioRateScale);
    Put32(list, uint32_t(m_audio.sampleRate) * kAudioRateScale);
    Put32(list, 0); // start
    Put32(list, uint32_t(m_audio.framesWritten));
    Put32(list, m_audio.largestChunk);
    Put32(list, 0xFFFFFFFFu); // quality: the default
    Put32(list, blockAlign);
    Put32(list, 0); // frame rectangle
    Put32(list, 0);
    PutCode(list, "strf");
    Put32(list, 18);
    Put16(list, 1); // PCM
    Put16(list, uint32_t(m_audio.channels));
    Put32(list, uint32_t(m_audio.sampleRate));
    Put32(list, uint32_t(m_audio.sampleRate) * blockAlign);
    Put16(list, blockAlign);
    Put16(list, uint32_t(m_audio.bitsPerSample));
    Put16(list, 0);
    PutCode(list, "strn");
    Put32(list, 6);
    list += QByteArray("Audio\0", 6);
    return list;
}

void CAviWriter::Abandon()
{
    // With this cleared, the Close in the destructor does nothing and cannot commit the file.
    m_open = false;
    m_encoder.reset();
    m_file.Discard();
}

bool CAviWriter::WriteFrame(const uint8_t* bits)
{
    if (!m_open || !bits || m_framesWritten >= m_frameLimit)
        return false;
    // Counted before the attempt, so the encoder gets numbers from 0 upwards. Raw frames all count
    // as key frames.
    ++m_framesWritten;
    if (!m_encoder) {
        m_largestChunk = std::max(m_largestChunk, uint32_t(m_frameBytes));
        return WriteChunk(Fourcc("00db"), QByteArrayView(bits, m_frameBytes), true);
    }

    if (!m_encoder->Send(bits, m_header.Stride(), m_framesWritten - 1)) {
        Fail(IDS_AVI_ENCODE_FAILED);
        return false;
    }
    // One frame sent may yield no packet yet, or several.
    return WritePackets();
}

bool CAviWriter::WritePackets()
{
    CompressedFrame frame;
    // Must return as soon as WriteChunk fails: Fail has then run Close, which has reset m_encoder.
    while (m_encoder->Receive(frame)) {
        m_largestChunk = std::max(m_largestChunk, uint32_t(frame.data.size()));
        if (!WriteChunk(Fourcc("00dc"), frame.data, frame.key))
            return false;
    }
    return true;
}

void CAviWriter::Fail(const QString& reason)
{
    // Close goes first because it may set an error of its own, which the actual reason then
    // replaces. It also completes and commits what was written so far.
    Close();
    m_error = reason;
}

bool CAviWriter::Close()
{
    if (!m_open)
        return false;
    // Cleared before the encoder is drained. A packet that fails there calls Fail and so Close
    // again, and that inner call has to return at once.
    m_open = false;
    QIODevice& device = m_file.Device();
    if (m_encoder) {
        // Whatever the compressor still holds; a chunk that does not fit leaves the file as it stands.
        m_encoder->SendEnd();
        (void)WritePackets();
        m_encoder.reset();
    }
    // Read only after the last packets are out, as the index starts here and the movi list ends.
    const int64_t moviEnd = device.pos();
    QByteArray index;
    PutCode(index, "idx1");
    Put32(index, uint32_t(m_index.size() * 16));
    for (const IndexEntry& entry : m_index) {
        Put32(index, entry.chunkId);
        Put32(index, entry.flags);
        Put32(index, entry.offset);
        Put32(index, entry.size);
    }
    bool written = WriteBytes(device, index.constData(), index.size());
    // Must be read before the patches below move the position.
    const int64_t fileEnd = device.pos();
    // Once a step has failed, written stays false and the remaining patches are skipped.
    const auto patch = [&](int64_t position, uint32_t value) {
        QByteArray bytes;
        Put32(bytes, value);
        written = written && device.seek(position) && WriteBytes(device, bytes.constData(), 4);
    };
    // Counts the chunks in the index rather than m_framesWritten, as a frame sent to the encoder
    // need not have produced a packet. Sound chunks are left out.
    const auto frames = uint32_t(std::count_if(
        m_index.begin(), m_index.end(), [](const IndexEntry& entry) { return entry.chunkId != Fourcc("01wb"); }));
    // The RIFF size leaves out its own code and size field, 8 bytes. The movi size below includes
    // the "movi" code.
    patch(4, uint32_t(fileEnd - 8));
    patch(m_moviStart - 4, uint32_t(moviEnd - m_moviStart));
    // Offsets within the header that Open wrote: RIFF, LIST and hdrl take 24 bytes, avih's own 8 come next.
    patch(24 + 8 + 16, frames);
    // These positions follow the order in which Open puts its fields. The data of avih starts at
    // 32 and that of the video strh at 108, so the length lies at 140.
    patch(24 + 8 + 28, m_largestChunk);
    patch(24 + 64 + 12 + 8 + 32, frames);
    patch(24 + 64 + 12 + 8 + 36, m_largestChunk);
    if (m_audio.channels != 0) {
        patch(24 + 8 + 24, 2); // streams
        // Replaces the value patched above, since the main header's buffer has to hold the largest
        // chunk of either stream.
        patch(24 + 8 + 28, std::max(m_largestChunk, m_audio.largestChunk));
        const QByteArray list = AudioStreamList();
        written = written && device.seek(m_audioHeaderAt) && WriteBytes(device, list.constData(), list.size());
    }
    if (FileStatus committed = m_file.Commit(); !committed) {
        m_error = committed.error;
        return false;
    }
    if (!written) {
        m_error = m_file.WriteFailure();
        return false;
    }
    return true;
}

} // namespace zanvo
