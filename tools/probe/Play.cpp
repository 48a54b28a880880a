/*
 * Plays a movie frame by frame, printing what it traces and, on request, saving a picture of each
 * frame and the sound as a wave file. Play reads and checks a file, while PlayMovie takes bytes
 * already in memory; both give the host its base folder before loading and then hand the player to
 * Run. Run moves the host's clock on at the end of each pass, so the time a frame sees depends on
 * its number alone.
 */
#include "Commands.h"

#include "platform/Files.h"
#include "player/control/ControlPlayer.h"
#include "player/loading/LoadedContent.h"
#include "swf/actions/TraceChannel.h"

#include <QCommandLineParser>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace zanvo::probe {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

// The movie's clock follows its frames, so every run gives the same result.
class ProbeHost : public PlayerHost {
public:
    int32_t Clock() override { return now; }
    uint32_t RandomSeed() override { return 1; }
    void ShowPlayerMessage(const QString& text, bool isError) override
    {
        std::fprintf(isError ? stderr : stdout, "%s\n", qUtf8Printable(text));
    }

    int32_t now = 0;
};

void PrintCompiledTraces(SPlayer& player)
{
    const QByteArray name = kTraceVariable.toLatin1();
    const ScriptValue* value = player.Root().variables.FindVariable(name);
    if (!value || value->text.isEmpty())
        return;
    QStringList lines = player.DecodeText(value->text).split(kTraceSeparator);
    // A separator after the last line leaves one empty entry at the end. Only that one goes, so
    // empty lines traced in between are still printed.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        player.Host().ShowPlayerMessage(line, false);
    // Emptied once printed, or the next frame would print the same lines again.
    player.Root().variables.Set(name, {"", ValueType::String});
}

QByteArray WaveFile(const std::vector<int16_t>& samples)
{
    constexpr quint16 kPcm = 1;
    constexpr quint16 kFrameBytes = kChannels * sizeof(int16_t);
    const auto dataSize = quint32(samples.size() * sizeof(int16_t));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data heading,
    // then the samples. One second of stereo is 176400 bytes and gives 176436.
    out << 36 + dataSize;
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << kPcm << quint16(kChannels) << quint32(kSampleRate) << quint32(kSampleRate * kFrameBytes)
        << kFrameBytes << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    for (const int16_t sample : samples)
        out << sample;
    return bytes;
}

struct PlayOptions {
    int frames = 1;
    QString pictureFolder;
    QString waveFile;
};

int Run(SPlayer& player, ProbeHost& host, const PlayOptions& options)
{
    const SMovie& movie = player.Root();
    // A rate of 12 frames a second is held as 12 * kFixedOne and gives 1/12; without a rate, the
    // delay in milliseconds is used.
    const double frameSeconds = movie.frameRate > 0 ? double(kFixedOne) / movie.frameRate : movie.frameDelay / 1000.0;
    std::vector<int16_t> sound;
    // Loading already shows frame 1, so N frames take N - 1 steps.
    for (int frame = 1; frame <= options.frames; ++frame) {
        if (frame > 1)
            player.StepFrame();
        PrintCompiledTraces(player);
        if (!options.pictureFolder.isEmpty()) {
            const QString path = QDir(options.pictureFolder).filePath(QString::asprintf("%06d.png", frame));
            if (!player.Render().save(path))
                return Fail("cannot write " + path);
        }
        if (!options.waveFile.isEmpty()) {
            const size_t done = sound.size();
            // The length comes from the frame number, not from adding up rounded frames, so sound
            // and picture don't drift apart. At 13 frames a second the first three frames get
            // 3392, 3393 and 3392 samples per channel.
            sound.resize(size_t(std::llround(frame * frameSeconds * kSampleRate)) * kChannels);
            player.Mixer().Pull(std::span(sound).subspan(done));
        }
        // Frame 1 runs at 0 and, at 25 frames a second, frame 2 at 40 ms. The mask makes the clock
        // wrap to 0 instead of turning negative.
        host.now = int32_t(std::llround(frame * frameSeconds * 1000) & 0x7FFFFFFF);
    }
    if (options.waveFile.isEmpty())
        return 0;
    const FileStatus written = WriteFileAtomically(options.waveFile, WaveFile(sound));
    return written ? 0 : Fail(written.error);
}

} // namespace

int PlayMovie(const QByteArray& movie, const QString& baseFolder, int frames)
{
    ProbeHost host;
    host.baseFolder = baseFolder;
    ControlPlayer player(host);
    player.LoadFromMemory(movie);
    return Run(player, host, {frames, {}, {}});
}

int Play(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addOptions({{"frames", {}, "N", "1"}, {"png", {}, "DIR"}, {"wav", {}, "FILE"}});
    // toInt gives 0 for text that is no number, so the last test catches that too.
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1 || parser.value("frames").toInt() < 1)
        return Fail("usage: probe play MOVIE.swf [--frames N] [--png DIR] [--wav FILE]");
    const QString path = parser.positionalArguments().first();
    const PlayOptions options{parser.value("frames").toInt(), parser.value("png"), parser.value("wav")};

    QByteArray file;
    if (const FileStatus read = ReadWholeFile(path, file); !read)
        return Fail(read.error.simplified());
    ProbeHost host;
    host.baseFolder = QFileInfo(path).absolutePath();
    ControlPlayer player(host);
    player.LoadFromMemory(InflateMovie(file));
    // Tested before completeness, so that a file of another kind isn't reported as cut short.
    if (!player.Root().headerParsed)
        return Fail(path + " is not a movie");
    if (!player.Root().IsComplete())
        return Fail(path + " is cut short");
    if (!options.pictureFolder.isEmpty() && !QDir().mkpath(options.pictureFolder))
        return Fail("cannot create " + options.pictureFolder);
    return Run(player, host, options);
}

} // namespace zanvo::probe
