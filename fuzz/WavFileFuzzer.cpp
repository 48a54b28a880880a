/*
 * Writes the input to a file, reads it through two separate readers that must agree about it, and
 * mixes it if it is small enough. The checks go from the header to the stream to the mixer, and
 * each disagreement traps.
 */
#include "producer/sound/SoundMixer.h"
#include "producer/sound/WavFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

// Whatever a sound file holds, the readers take no more than it holds, and the mixer makes a track of it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zanvo;
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input.wav"));
    {
        // The inner block closes the file, so its bytes are written out before the readers open
        // it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    WavInfo info;
    const bool read = ReadWavInfo(path, info);
    CWavStreamFile stream;
    if (stream.Open(path) != read)
        __builtin_trap();
    if (!read)
        return 0;
    // The header may not claim more sound than the whole input has bytes.
    if (info.dataBytes < 0 || size_t(info.dataBytes) > size)
        __builtin_trap();
    qint64 total = 0;
    stream.SetBufferFrames(997);
    while (const auto buffer = stream.ReadBuffer())
        total += buffer->GetSize();
    // Reading piece by piece must add up to exactly what the header reader announced.
    if (total != info.dataBytes)
        __builtin_trap();
    // Short sounds only, so that each run stays quick.
    if (info.sampleRate > 96000 || info.frameCount > 20000 || info.channels > 2 || info.bytesPerSample > 2)
        return 0;
    CSoundMixer mixer;
    mixer.Init(44100, 16, 2, false);
    // The parity of the input's size picks this flag, so that both settings get tried.
    mixer.AddSource(std::make_unique<CWavFileSource>(info.sampleRate, info.channels, info.bytesPerSample, 100, 30000,
                                                     (size % 2) != 0, path, folder.filePath(QStringLiteral("copy.wav")),
                                                     info.dataBytes),
                    true);
    mixer.PrescanPeaks();
    // Each block must come back full, even the last: a frame is 4 bytes, two channels of 16 bits,
    // and a track one frame longer than a block still yields two whole blocks.
    for (int done = 0; done < mixer.GetLength(); done += CSoundMixer::kBlockFrames)
        if (mixer.GetMixedBlock(CSoundMixer::kBlockFrames).size() != CSoundMixer::kBlockFrames * 4)
            __builtin_trap();
    return 0;
}
