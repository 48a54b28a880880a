/*
 * Places sounds on a common timeline counted in mix frames and sums them into 16-bit samples one
 * block at a time. A CWavFileSource copies its file, and AddSource has that copy rewritten to the
 * mix's channels, width and rate, after which ReadBlock can hand out samples that simply add up.
 * Each source keeps its own position, so all of them must be read in step with equal block sizes.
 * The order is format, sources, PrescanPeaks, then GetMixedBlock or WriteWav: the scan finds the
 * loudest sums that set the scale and rewinds the sources for the real pass.
 */
#include "producer/sound/SoundMixer.h"

#include "producer/sound/WavFiles.h"
#include "producer/support/FileHelpers.h"

#include "platform/Files.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zanvo {

namespace {

// A mixed sample stays a little inside the 16-bit range.
constexpr int kMixLimit = 32765;

// Puts the little-endian sample together from bytes, so p needs no alignment: the bytes 00 80 give
// -32768.
int16_t Sample16(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

void Store16(uint8_t* p, int value)
{
    p[0] = uint8_t(value & 0xFF);
    p[1] = uint8_t(value >> 8 & 0xFF);
}

// Streams the samples of one file into another, block by block, through a conversion of whole blocks.
template <class Convert>
bool ConvertFile(QFile& input, qint64 inputBytes, int inputFrameBytes, const QString& outputPath, Convert convert)
{
    // The input must already stand at its first sample. inputBytes limits the reading, so chunks
    // behind the samples are not taken for sound, and the output receives bare samples without a
    // header.
    AtomicFile output;
    if (!output.Open(outputPath))
        return false;
    QByteArray block;
    const qint64 blockBytes = qint64(CSoundMixer::kBlockFrames) * inputFrameBytes;
    while (inputBytes > 0) {
        block = input.read(std::min(blockBytes, inputBytes));
        if (block.isEmpty())
            break;
        inputBytes -= block.size();
        // A file that ends early can leave part of a frame, which the conversions cannot handle as
        // they count whole frames.
        block.truncate(block.size() / inputFrameBytes * inputFrameBytes);
        const QByteArray converted = convert(block);
        if (!WriteBytes(output.Device(), converted.constData(), converted.size())) {
            output.Discard();
            return false;
        }
    }
    return bool(output.Commit());
}

} // namespace

int ResampleLinear(double factor, const int16_t* input, int16_t* output, int inputFrames, int wantedFrames,
                   int channels)
{
    if (factor <= 0 || inputFrames <= 0 || wantedFrames <= 0 || (channels != 1 && channels != 2))
        return 0;
    // Input frames advanced per output frame, in units of 1/32768. Doubling the rate gives a step
    // of 16384, so output frame 3 lies at 49152, halfway between input frames 1 and 2.
    const int64_t step = int64_t(32768 / factor + 0.5);
    for (int j = 0; j < wantedFrames; ++j) {
        const int64_t time = j * step;
        // The limit is applied in 64 bits, before the cast, and keeps the index inside the input
        // when the rounded step runs past its end.
        const int i = int(std::min<int64_t>(time >> 15, inputFrames - 1));
        const int a = int(time & 32767);
        // Past the last frame the last one holds, so that no block ends in a click.
        const int next = std::min(i + 1, inputFrames - 1);
        for (int c = 0; c < channels; ++c) {
            const int x0 = input[i * channels + c];
            const int x1 = input[next * channels + c];
            // The two weights add up to 32768, so the sum fits an int even at full scale; 16384
            // rounds to the nearest value.
            const int y = (x0 * (32768 - a) + x1 * a + 16384) >> 15;
            output[j * channels + c] = int16_t(std::clamp(y, -32768, 32767));
        }
    }
    return wantedFrames;
}

// start may be negative, which skips the beginning of the file. Both start and length already
// count mix frames, so a later change of rate touches only m_fileFrames.
CWavFileSource::CWavFileSource(int rate, int channels, int bytesPerSample, int start, int length, bool loop,
                               const QString& sourcePath, const QString& copyPath, int dataBytes)
    : m_copyPath(copyPath),
      m_start(start),
      m_length(std::max(0, length)),
      m_rate(rate),
      m_channels(channels),
      m_bytesPerSample(bytesPerSample),
      m_loop(loop)
{
    const int frameBytes = bytesPerSample * channels;
    m_fileFrames = frameBytes > 0 ? std::max(0, dataBytes) / frameBytes : 0;
    // A failed copy shows only in IsValid, so the caller has to check that before adding the
    // source.
    m_valid = frameBytes > 0 && rate > 0 && CopyFileChecked(sourcePath, copyPath);
}

CWavFileSource::~CWavFileSource()
{
    QFile::remove(m_copyPath);
}

// Built from the copy's own name, so sources with different copies do not write over each other's
// conversions.
QString CWavFileSource::ConvertedPath() const
{
    return RemoveExtension(m_copyPath) + u"crc.wav"_qs;
}

// Leaves the file at its first sample: after the header while the copy is still a WAV, at byte 0
// once a conversion has replaced it with bare samples.
bool CWavFileSource::OpenCopy(QFile& file) const
{
    file.setFileName(m_copyPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !m_hasHeader || SeekWavData(file);
}

bool CWavFileSource::ReplaceCopy(const QString& converted)
{
    const bool replaced = CopyFileChecked(converted, m_copyPath);
    QFile::remove(converted);
    // The conversions write no header, so OpenCopy must stop looking for one.
    m_hasHeader = false;
    return replaced;
}

bool CWavFileSource::ConvertChannels(int channels)
{
    // Rewriting is done between mono and stereo alone; a file with more than two channels keeps
    // its count. False also stands for nothing to do.
    if (m_channels == channels || !((m_channels == 1 && channels == 2) || (m_channels == 2 && channels == 1))) {
        m_channels = channels == m_channels || (m_channels != 1 && m_channels != 2) ? m_channels : channels;
        return false;
    }
    QFile input;
    if (!OpenCopy(input))
        return false;
    const int width = m_bytesPerSample;
    const int from = m_channels;
    const bool converted = ConvertFile(
        input, qint64(m_fileFrames) * from * width, from * width, ConvertedPath(), [&](const QByteArray& block) {
            const int frames = int(block.size()) / (from * width);
            const auto* s = reinterpret_cast<const uint8_t*>(block.constData());
            QByteArray out(qsizetype(frames) * channels * width, '\0');
            auto* d = reinterpret_cast<uint8_t*>(out.data());
            for (int f = 0; f < frames; ++f) {
                if (from == 1) {
                    // Mono to stereo: the same sample goes to the left and the right.
                    std::memcpy(d + f * 2 * width, s + f * width, width);
                    std::memcpy(d + f * 2 * width + width, s + f * width, width);
                } else if (width == 1) {
                    d[f] = uint8_t((s[f * 2] + s[f * 2 + 1]) / 2);
                } else {
                    // The average is taken in int, so two full-scale samples do not overflow; the
                    // division cuts toward zero, so 100 and -201 give -50.
                    Store16(d + f * 2, (Sample16(s + f * 4) + Sample16(s + f * 4 + 2)) / 2);
                }
            }
            return out;
        });
    // The copy has to be closed first, as ReplaceCopy overwrites the very file that was being
    // read.
    input.close();
    m_channels = channels;
    return converted && ReplaceCopy(ConvertedPath());
}

bool CWavFileSource::ConvertWidth(int bytesPerSample)
{
    if (bytesPerSample != 2 || m_bytesPerSample != 1)
        return false;
    QFile input;
    if (!OpenCopy(input))
        return false;
    const bool converted =
        ConvertFile(input, qint64(m_fileFrames) * m_channels, m_channels, ConvertedPath(), [](const QByteArray& block) {
            QByteArray out(block.size() * 2, '\0');
            auto* d = reinterpret_cast<uint8_t*>(out.data());
            // Spreads the 8-bit range over the full 16 bits: 0 becomes -32768 and 255 becomes 255
            // * 257 - 32768 = 32767. The cast matters because char may be signed, which would turn
            // bytes above 127 negative.
            for (qsizetype i = 0; i < block.size(); ++i)
                Store16(d + i * 2, uint8_t(block[i]) * 257 - 32768);
            return out;
        });
    input.close();
    m_bytesPerSample = 2;
    return converted && ReplaceCopy(ConvertedPath());
}

// Works on 16-bit mono or stereo alone, so it has to run after the two other conversions.
bool CWavFileSource::ConvertRate(int rate)
{
    if (rate == m_rate || m_bytesPerSample != 2 || (m_channels != 1 && m_channels != 2))
        return false;
    QFile input;
    if (!OpenCopy(input))
        return false;
    const int frameBytes = 2 * m_channels;
    const int channels = m_channels;
    const int from = m_rate;
    int produced = 0;
    const bool converted = ConvertFile(
        input, qint64(m_fileFrames) * frameBytes, frameBytes, ConvertedPath(), [&](const QByteArray& block) {
            const int n = int(block.size()) / frameBytes;
            // Each block is resampled on its own and yields whole frames: from 48000 to 44100 Hz,
            // 4096 frames make 3763.2, cut to 3763. The factor b / n fits the block to that count,
            // and b > 0 implies that n is not 0.
            const int b = int(int64_t(n) * rate / from);
            // A block read from a file may lie anywhere in memory: its samples are worked on in arrays of their own.
            std::vector<int16_t> samples(size_t(n) * channels);
            std::vector<int16_t> resampled(size_t(b) * channels);
            if (!samples.empty())
                std::memcpy(samples.data(), block.constData(), samples.size() * 2);
            if (b > 0)
                ResampleLinear(double(b) / n, samples.data(), resampled.data(), n, b, channels);
            produced += b;
            return QByteArray(reinterpret_cast<const char*>(resampled.data()), qsizetype(resampled.size() * 2));
        });
    input.close();
    m_rate = rate;
    // The sum of the blocks' frames, not a fresh calculation from the rates, which could claim
    // more frames than were written.
    m_fileFrames = produced;
    return converted && ReplaceCopy(ConvertedPath());
}

// The header flag must be set before the first step opens the copy. The steps' results are not
// passed on, since a step also returns false when the format already matches.
bool CWavFileSource::ConvertTo(int rate, int channels, int bytesPerSample, bool hasWavHeader)
{
    m_hasHeader = hasWavHeader;
    ConvertChannels(channels);
    ConvertWidth(bytesPerSample);
    ConvertRate(rate);
    return true;
}

// Returns either nothing or a full block padded with zeros. With start 1000, length 10000 and
// blocks of 4096, the first block has 1000 silent frames and 3096 of sound, the second 4096 of
// sound, and the third the last 2808.
QByteArray CWavFileSource::ReadBlock(int frames)
{
    const int64_t start = m_start;
    const int64_t end = start + m_length;
    const int64_t position = m_position;
    const int fileFrames = m_fileFrames;
    // Moves on before any return, so a source that is silent or cannot be read stays in step with
    // the others.
    m_position += frames;
    if (frames <= 0 || position >= end || position + frames < start || fileFrames <= 0 ||
        (!m_loop && position >= start + fileFrames))
        return {};
    const int frameBytes = m_bytesPerSample * m_channels;
    QByteArray block(qsizetype(frames) * frameBytes, '\0');
    // offset is the frame in the file, at the frame in the block where sound begins, and left the
    // frames still to fill. The remainder wraps a looping sound; without looping the check above
    // already keeps the offset below fileFrames.
    int64_t offset = std::max<int64_t>(position - start, 0) % fileFrames;
    int64_t at = std::max<int64_t>(start - position, 0);
    int64_t left = end < position + frames ? end - position - at : frames - at;

    QFile file;
    if (!OpenCopy(file))
        return block;
    const qint64 dataStart = file.pos();
    while (left > 0) {
        int64_t run = fileFrames - offset;
        if (run <= 0)
            break;
        // Seeks on every turn because a loop goes back to the first sample, which need not be at
        // the start of the file.
        if (!file.seek(dataStart + offset * frameBytes))
            break;
        // The file ends inside this block. A looping file of 1000 frames at offset 900 fills 4096
        // frames as 100, three times 1000, and 996; without looping the rest stays silent.
        if (run < left) {
            file.read(block.data() + at * frameBytes, run * frameBytes);
            if (!m_loop)
                break;
            offset = 0;
        } else {
            file.read(block.data() + at * frameBytes, left * frameBytes);
            offset = (offset + left) % fileFrames;
            run = left;
        }
        left -= run;
        at += run;
    }
    return block;
}

CSoundMixer::~CSoundMixer()
{
    DeleteSources();
}

// Peaks of 0 mean a scale of 1, so until PrescanPeaks has run, loud sums are clamped and not
// scaled.
void CSoundMixer::Init(int rate, int bits, int channels, bool headerWanted)
{
    DeleteSources();
    SetFormat(rate, bits, channels);
    m_length = 1;
    m_headerWanted = headerWanted;
    m_headerWritten = false;
    m_highest = 0;
    m_lowest = 0;
}

// Sources are converted when they are added, so a change of format here does not reach those
// already held.
void CSoundMixer::SetFormat(int rate, int bits, int channels)
{
    m_rate = rate;
    m_bytesPerSample = bits / 8;
    m_channels = channels;
}

// Clearing m_headerWritten lets the next block carry a header again.
void CSoundMixer::SetHeaderFlag(bool wanted)
{
    m_headerWanted = wanted;
    m_headerWritten = false;
}

// Owns the source from here on. False means a null source; the outcome of the conversion is not
// reported.
bool CSoundMixer::AddSource(std::unique_ptr<CMixSource> source, bool hasWavHeader)
{
    if (!source)
        return false;
    source->ConvertTo(m_rate, m_channels, m_bytesPerSample, hasWavHeader);
    m_sources.push_back(std::move(source));
    return true;
}

// The latest end of any source, computed in 64 bits since start plus length can exceed an int.
// Sources that all end at or before frame 0 give 0, while m_length still holds 1.
int CSoundMixer::GetLength()
{
    int64_t length = 0;
    for (const auto& source : m_sources)
        length = std::max(length, source->GetEnd());
    length = std::clamp<int64_t>(length, 0, std::numeric_limits<int>::max());
    m_length = length == 0 ? 1 : int(length);
    return m_sources.empty() ? 0 : int(length);
}

// Reads from wherever the sources stand, so it has to run before any block has been taken. The
// peaks start at 0, so m_highest is never negative and m_lowest never positive.
bool CSoundMixer::PrescanPeaks()
{
    m_highest = 0;
    m_lowest = 0;
    const int length = GetLength();
    std::vector<int32_t> sums;
    for (int done = 0; done < length;) {
        const int frames = std::min(kBlockFrames, length - done);
        sums.assign(size_t(frames) * m_channels, 0);
        for (const auto& source : m_sources) {
            const QByteArray block = source->ReadBlock(frames);
            const auto* s = reinterpret_cast<const uint8_t*>(block.constData());
            // The size check also covers the empty block of a silent source.
            for (size_t i = 0; i < sums.size() && qsizetype(i * 2 + 1) < block.size(); ++i)
                sums[i] += Sample16(s + i * 2);
        }
        for (const int32_t sum : sums) {
            m_highest = std::max(m_highest, sum);
            m_lowest = std::min(m_lowest, sum);
        }
        done += frames;
    }
    for (const auto& source : m_sources)
        source->Rewind();
    return true;
}

QByteArray CSoundMixer::GetMixedBlock(int frames)
{
    const int frameBytes = m_bytesPerSample * m_channels;
    QByteArray block(qsizetype(std::max(0, frames)) * frameBytes, '\0');
    if (frames <= 0 || frameBytes <= 0)
        return block;
    const bool withHeader = m_headerWanted && !m_headerWritten;
    const int headerBytes = withHeader ? kWavHeaderSize : 0;
    // The header takes the place of audio frames, so the block keeps the requested size; the first
    // request must have room for it, and its size must be a whole number of frames.
    const int audioFrames = std::max(0, frames - headerBytes / frameBytes);
    std::vector<int32_t> sums(size_t(audioFrames) * m_channels, 0);
    int active = 0;
    for (const auto& source : m_sources) {
        const QByteArray part = source->ReadBlock(audioFrames);
        if (part.isEmpty())
            continue;
        ++active;
        const auto* s = reinterpret_cast<const uint8_t*>(part.constData());
        for (size_t i = 0; i < sums.size() && qsizetype(i * 2 + 1) < part.size(); ++i)
            sums[i] += Sample16(s + i * 2);
    }
    const int peak = std::max(std::abs(m_highest), std::abs(m_lowest));
    // A peak of 50000 gives 32765 / 50000 = 0.6553, so a sum of 25000 becomes 16382. One scale for
    // the whole mix keeps the level from changing with each block's own peak.
    const double scale = peak > kMixLimit ? double(kMixLimit) / peak : 1.0;
    auto* d = reinterpret_cast<uint8_t*>(block.data()) + headerBytes;
    for (size_t i = 0; i < sums.size(); ++i) {
        int32_t sum = sums[i];
        // Where a single source sounds there is no sum to tame, so it keeps its level and is just
        // clamped.
        if (active > 1)
            sum = int32_t(std::trunc(sum * scale));
        Store16(d + i * 2, std::clamp(sum, -kMixLimit, kMixLimit));
    }
    if (withHeader) {
        // Refreshes m_length, since the header gives the size of the whole mix and not of this
        // block.
        GetLength();
        const QByteArray header =
            BuildWavHeader(m_channels, m_rate, m_bytesPerSample, uint32_t(int64_t(m_length) * frameBytes));
        std::memcpy(block.data(), header.constData(), kWavHeaderSize);
        m_headerWritten = true;
    }
    return block;
}

// -1 writes the whole mix. The sources must be rewound beforehand, as the blocks continue from
// their current positions. A time beyond the last source is filled with silence, because
// GetMixedBlock returns full blocks even when nothing sounds.
bool CSoundMixer::WriteWav(const QString& path, bool writeHeader, int milliseconds)
{
    const int length = GetLength();
    const int frameBytes = m_bytesPerSample * m_channels;
    const int64_t total = milliseconds == -1 ? length : int64_t(m_rate * milliseconds * 0.001);
    AtomicFile file;
    if (!file.Open(path))
        return false;
    QIODevice& device = file.Device();
    if (writeHeader) {
        // The size is worked out before any audio is mixed, so the header can go first and needs
        // no later correction.
        const int64_t dataBytes =
            milliseconds == -1 ? int64_t(frameBytes) * length : int64_t(frameBytes) * m_rate * milliseconds / 1000;
        const QByteArray header = BuildWavHeader(m_channels, m_rate, m_bytesPerSample, uint32_t(dataBytes));
        if (!WriteBytes(device, header.constData(), header.size())) {
            file.Discard();
            return false;
        }
    }
    for (int64_t done = 0; done < total;) {
        const int frames = int(std::min<int64_t>(kBlockFrames, total - done));
        const QByteArray block = GetMixedBlock(frames);
        if (!WriteBytes(device, block.constData(), block.size())) {
            file.Discard();
            return false;
        }
        done += block.size() / frameBytes;
    }
    return bool(file.Commit());
}

// Destroying the sources also removes their private copies from the disk.
void CSoundMixer::DeleteSources()
{
    m_sources.clear();
}

} // namespace zanvo
