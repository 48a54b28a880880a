#pragma once

#include "player/sound/SoundMix.h"

#include <QTimer>

namespace zanvo {

class SoundOutput;

// The mixer that plays on the sound device. It keeps a few buffers queued there, and more after each underrun.
class NativeSoundMix final : public CSoundMix {
public:
    explicit NativeSoundMix(Clock clock);
    ~NativeSoundMix() override;

    bool IsOpen() const { return m_output != nullptr; }
    // Replaces the buffers that have been played. A timer calls this while the device is open.
    void Pump();

private:
    static SoundFormatByte QueryFormats();
    void OpenWave() override;
    void CloseWave();
    void SendBuffer(bool silent);

    std::unique_ptr<SoundOutput> m_output;
    QTimer m_timer;
    SoundFormatByte m_format;
    int m_bufferCount = 2;
    int m_idleBuffers = 0;
    int64_t m_buffersSent = 0;
    int64_t m_buffersPlayed = 0;
    std::vector<int16_t> m_samples;
};

} // namespace zanvo
