#include "player/Player.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <cstdlib>

namespace {

// Time stands still and fonts, files and the network are left out, so that a finding can be repeated anywhere: the
// movie's folder is an empty one of its own, which it may not leave, and no "http://" address is loaded.
class FuzzHost : public zanvo::PlayerHost {
public:
    explicit FuzzHost(const QString& emptyFolder) { baseFolder = emptyFolder; }

    int32_t Clock() override { return 0; }
    uint32_t RandomSeed() override { return 1; }
    bool HasDeviceFont(const QString&) override { return true; }
    std::unique_ptr<zanvo::DeviceFont> OpenDeviceFont(const zanvo::DeviceFontRequest&) override { return nullptr; }
};

} // namespace

// Loads the input as a movie, in two pieces, then steps, renders, sounds and clicks it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zanvo;
    if (size < kSwfSignatureSize)
        return 0;
    QByteArray movie(reinterpret_cast<const char*>(data), qsizetype(size));
    movie.replace(0, 3, "FWS");
    qToLittleEndian(uint32_t(size), movie.data() + 4);

    static const QTemporaryDir emptyFolder;
    if (!emptyFolder.isValid())
        std::abort();
    FuzzHost host(emptyFolder.path());
    SPlayer player(host);
    player.noHttpLoad = true;
    player.OnSize({64, 48});
    player.SetQuality(size % 2 ? PlayerQuality::Best : PlayerQuality::Low);
    const auto stream = player.BeginLoad();
    player.StreamWrite(*stream, movie.first(movie.size() / 2));
    player.StepFrame();
    player.StreamWrite(*stream, movie.sliced(movie.size() / 2));

    std::array<int16_t, 2 * kMixBufferSamples> sound;
    for (int frame = 0; frame < 4; ++frame) {
        player.Render();
        player.Mixer().Pull(sound);
        player.MouseDown(56 - 16 * frame, 24);
        player.MouseUp(56, 24);
        player.KeyDown(frame % 2 ? kKeyEnter : kKeyTab);
        player.StepFrame();
    }
    return 0;
}
