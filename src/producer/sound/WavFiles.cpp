/*
 * Finds the format and samples of PCM WAV files, streams them in buffers, and decodes MP3 files to
 * 16-bit WAV through mpg123. ScanWav is the shared base of the WAV readers: it validates the
 * format, limits the data size to the file and leaves the device at the first sample.
 * CWavStreamFile builds on it for reading piece by piece, while ReadWavInfo and SeekWavData serve
 * callers that need just the format or the position. ConvertMp3ToWav fills in the same WavInfo as
 * ReadWavInfo, so its result can be used like a scanned WAV.
 */
#include "producer/sound/WavFiles.h"

#include "producer/support/FileHelpers.h"

#include "platform/Files.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace zanvo {

namespace {

constexpr uint16_t kPcmFormat = 1;
// The last field read below, the bits per sample, occupies bytes 14 and 15.
constexpr int kMinFormatBytes = 16;

// Slides a four-byte window over the file until it reads the marker.
bool FindMarker(QIODevice& file, const char (&marker)[5])
{
    // The zeros cannot match, as a marker consists of four text characters. On success the device
    // stands just after the marker, where the chunk's size follows.
    char window[4] = {0, 0, 0, 0};
    char c = 0;
    while (std::memcmp(window, marker, 4) != 0) {
        if (!file.getChar(&c))
            return false;
        std::memmove(window, window + 1, 3);
        window[3] = c;
    }
    return true;
}

// dataOffset is a position in the file, and dataBytes is already limited to what lies behind it.
struct ScannedFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint32_t dataBytes = 0;
    qint64 dataOffset = 0;
};

// The markers "WAVE", "fmt " and "data" in that order, wherever they stand. The sizes are cut to what the file
// holds: a size field is never trusted.
bool ScanWav(QIODevice& file, ScannedFormat& format)
{
    if (!FindMarker(file, "WAVE") || !FindMarker(file, "fmt "))
        return false;
    char size[4];
    if (file.read(size, 4) != 4)
        return false;
    const qint64 formatSize = ReadLittleEndian(size, 4);
    if (formatSize < kMinFormatBytes || formatSize > file.size() - file.pos())
        return false;
    char record[kMinFormatBytes];
    // Skips any extension of the format chunk: with a size of 18, two more bytes are passed over.
    if (file.read(record, kMinFormatBytes) != kMinFormatBytes || !file.seek(file.pos() + formatSize - kMinFormatBytes))
        return false;
    format.tag = uint16_t(ReadLittleEndian(record, 2));
    format.channels = uint16_t(ReadLittleEndian(record + 2, 2));
    format.rate = ReadLittleEndian(record + 4, 4);
    // The byte rate and block size at bytes 8 to 13 are left unread; CWavStreamFile::Open derives
    // them from the other fields. Requiring at least 8 bits keeps the bytes per sample, a divisor
    // in ReadWavInfo, above zero.
    format.bits = uint16_t(ReadLittleEndian(record + 14, 2));
    // A frame of samples must fit the 16-bit block size.
    if (format.tag != kPcmFormat || format.channels == 0 || format.bits < 8 || format.rate == 0 ||
        uint32_t(format.channels) * format.bits / 8 > 0xFFFF)
        return false;
    if (!FindMarker(file, "data") || file.read(size, 4) != 4)
        return false;
    format.dataOffset = file.pos();
    // If the header claims 1000000 bytes but 600000 remain, the result is 600000.
    format.dataBytes = uint32_t(std::min<qint64>(ReadLittleEndian(size, 4), file.size() - format.dataOffset));
    return true;
}

class Mpg123Handle {
public:
    Mpg123Handle()
    {
        mpg123_init();
        m_handle = mpg123_new(nullptr, nullptr);
    }
    ~Mpg123Handle()
    {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }
    // A copy would close and delete the same mpg123 handle twice.
    Mpg123Handle(const Mpg123Handle&) = delete;
    Mpg123Handle& operator=(const Mpg123Handle&) = delete;

    // Opens the file for 16-bit output at its own rate and channels.
    bool Open(const QString& path, long& rate, int& channels)
    {
        if (!m_handle)
            return false;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Clears the list of accepted formats, then allows just signed 16-bit at these rates, so
        // that the decoder does not pick another sample type.
        mpg123_format_none(m_handle);
        for (const long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(m_handle, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        int encoding = 0;
        return mpg123_open(m_handle, path.toLocal8Bit().constData()) == MPG123_OK &&
               mpg123_getformat(m_handle, &rate, &channels, &encoding) == MPG123_OK &&
               encoding == MPG123_ENC_SIGNED_16 && (channels == 1 || channels == 2) && rate > 0;
    }
    mpg123_handle* Get() const { return m_handle; }

private:
    mpg123_handle* m_handle = nullptr;
};

} // namespace

void CSoundBuffer::Allocate(int size)
{
    m_data = QByteArray(std::max(0, size), '\0');
    m_size = int(m_data.size());
}

CWavStreamFile::~CWavStreamFile()
{
    Close();
}

// May be called again on an open object, which drops the previous file first. After a failure
// nothing is left open and ReadBuffer returns null.
bool CWavStreamFile::Open(const QString& path)
{
    Close();
    m_file.setFileName(path);
    ScannedFormat format;
    if (!m_file.open(QIODevice::ReadOnly) || !ScanWav(m_file, format)) {
        Close();
        return false;
    }
    formatTag = format.tag;
    channels = format.channels;
    samplesPerSec = format.rate;
    bitsPerSample = format.bits;
    blockAlign = uint16_t(uint32_t(format.channels) * format.bits / 8);
    // Multiplied in 64 bits, then cut to the 32-bit field.
    avgBytesPerSec = uint32_t(uint64_t(format.rate) * blockAlign);
    extraSize = 0;
    m_dataLeft = format.dataBytes;
    m_reading = blockAlign != 0;
    return m_reading;
}

// The caller owns the buffer. With a blockAlign of 4 and 4096 bufferFrames a buffer holds 16384
// bytes, and the last one just what is left. Null means the end of the data as well as a failed
// read.
std::unique_ptr<CSoundBuffer> CWavStreamFile::ReadBuffer()
{
    if (!m_reading || m_dataLeft <= 0)
        return nullptr;
    const qint64 wanted = std::min<qint64>(m_dataLeft, qint64(blockAlign) * std::max(1, bufferFrames));
    if (wanted > std::numeric_limits<int>::max())
        return nullptr;
    auto buffer = std::make_unique<CSoundBuffer>();
    buffer->Allocate(int(wanted));
    const qint64 read = m_file.read(reinterpret_cast<char*>(buffer->GetData()), wanted);
    if (read <= 0)
        return nullptr;
    m_dataLeft -= read;
    // A short read shrinks the buffer, so its zero padding is not played as sound.
    buffer->SetSize(int(read));
    return buffer;
}

void CWavStreamFile::Close()
{
    if (m_file.isOpen())
        m_file.close();
    m_reading = false;
    m_dataLeft = 0;
}

// info is left untouched on failure. Sizes beyond the int range are cut to its maximum, and
// frameCount follows from the cut size.
bool ReadWavInfo(const QString& path, WavInfo& info)
{
    QFile file(path);
    ScannedFormat format;
    if (!file.open(QIODevice::ReadOnly) || !ScanWav(file, format))
        return false;
    info.channels = format.channels;
    info.bytesPerSample = format.bits >> 3;
    info.sampleRate = int(std::min<uint32_t>(format.rate, std::numeric_limits<int>::max()));
    info.dataBytes = int(std::min<uint32_t>(format.dataBytes, std::numeric_limits<int>::max()));
    info.frameCount = info.dataBytes / (info.channels * info.bytesPerSample);
    return true;
}

// The device must stand at or before the "WAVE" marker. On success it is at the first sample,
// which CWavFileSource::OpenCopy relies on; either pointer may be null.
bool SeekWavData(QIODevice& file, int* dataBytes, qint64* dataOffset)
{
    ScannedFormat format;
    if (!ScanWav(file, format))
        return false;
    if (dataBytes)
        *dataBytes = int(std::min<uint32_t>(format.dataBytes, std::numeric_limits<int>::max()));
    if (dataOffset)
        *dataOffset = format.dataOffset;
    return true;
}

bool ConvertMp3ToWav(const QString& mp3Path, const QString& wavPath, WavInfo& format, const SoundProgress& progress,
                     const QString& progressText)
{
    Mpg123Handle decoder;
    long rate = 0;
    int channels = 0;
    if (!decoder.Open(mp3Path, rate, channels))
        return false;
    // Narrows the decoder to the one format found on opening, because the header can describe just
    // one rate and channel count.
    mpg123_format_none(decoder.Get());
    mpg123_format(decoder.Get(), rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16);
    const off_t total = mpg123_length(decoder.Get());

    AtomicFile file;
    if (!file.Open(wavPath))
        return false;
    QIODevice& device = file.Device();
    // The data size is known only after decoding, so zeros hold the header's place until the end.
    const QByteArray placeholder(kWavHeaderSize, '\0');
    if (!WriteBytes(device, placeholder.constData(), placeholder.size())) {
        file.Discard();
        return false;
    }
    // The data chunk's size is a 32-bit field.
    constexpr qint64 kMaxData = 0xFFFFFFFFll - 36;
    qint64 dataBytes = 0;
    unsigned char block[32768];
    for (int round = 0;; ++round) {
        size_t done = 0;
        const int result = mpg123_read(decoder.Get(), block, sizeof block, &done);
        // Handled before the result is looked at, since mpg123 can deliver its last bytes together
        // with MPG123_DONE.
        if (done > 0) {
            // Keeps whole frames and stays within the size limit: 10 bytes of stereo would be cut
            // to 8.
            const qint64 keep = std::min<qint64>(qint64(done), kMaxData - dataBytes) / (2 * channels) * (2 * channels);
            if (!WriteBytes(device, block, keep)) {
                file.Discard();
                return false;
            }
            dataBytes += keep;
        }
        // Stops while a full block would still fit below the limit; what was decoded so far is
        // then kept as a valid, shortened file.
        if (result == MPG123_DONE || dataBytes >= kMaxData - qint64(sizeof block))
            break;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            file.Discard();
            return false;
        }
        // Every 32 rounds is at most 1 MB of samples, about six seconds of 44100 Hz stereo. A
        // false answer discards the output and looks like any other failure to the caller, which
        // is why AudioBuilder::Fail asks the host about a cancel.
        if (progress && round % 32 == 0) {
            const float percent = total > 0 ? float(mpg123_tell(decoder.Get())) * 100.0f / float(total) : 0.0f;
            if (!progress(std::min(percent, 100.0f), progressText)) {
                file.Discard();
                return false;
            }
        }
    }
    if (dataBytes == 0) {
        file.Discard();
        return false;
    }
    // Overwrites the placeholder with the real size. The file is committed after that, and format
    // is filled in only once the commit has succeeded.
    const QByteArray header = BuildWavHeader(channels, int(rate), 2, uint32_t(dataBytes));
    if (!device.seek(0) || !WriteBytes(device, header.constData(), header.size()) || !file.Commit())
        return false;
    format.channels = channels;
    format.bytesPerSample = 2;
    format.sampleRate = int(rate);
    format.dataBytes = int(std::min<qint64>(dataBytes, std::numeric_limits<int>::max()));
    format.frameCount = format.dataBytes / (2 * channels);
    return true;
}

// Scanning the whole file first makes the length exact even at a variable bit rate. Gives 0 on
// failure.
float ReadMp3LengthMs(const QString& path)
{
    Mpg123Handle decoder;
    long rate = 0;
    int channels = 0;
    if (!decoder.Open(path, rate, channels) || mpg123_scan(decoder.Get()) != MPG123_OK)
        return 0;
    const off_t samples = mpg123_length(decoder.Get());
    // 441000 samples at 44100 Hz give 10000 ms. The product needs 64 bits, as 32 would overflow
    // after about 49 seconds at that rate.
    return samples > 0 ? float(int64_t(samples) * 1000 / rate) : 0;
}

} // namespace zanvo
