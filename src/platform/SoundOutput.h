#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace zanvo {

class SoundDevice;

// Interleaved samples: signed with 16 bits, unsigned with 8.
struct PcmFormat {
    int rate = 44100;
    int channels = 2;
    int bits = 16;

    bool operator==(const PcmFormat&) const = default;
    int BytesPerFrame() const { return channels * bits / 8; }
};

// Plays queued samples on the default device, from a thread of its own, and silence while the queue is empty.
// Without a usable device the queue drains unheard at the same pace.
class SoundOutput {
public:
    explicit SoundOutput(PcmFormat format);
    ~SoundOutput();

    // True for every format when there is no device.
    static bool IsSupported(PcmFormat format);
    // Keeps the whole program off the device, as tests and unattended runs need.
    static void SetDeviceEnabled(bool enabled);

    void Write(QByteArrayView samples);
    // How many of the written bytes have been played.
    int64_t BytesPlayed();

private:
    class Queue;

    void DrainUnheard();

    PcmFormat m_format;
    std::unique_ptr<Queue> m_queue;
    std::unique_ptr<SoundDevice> m_device;
    int64_t m_startTime;
    int64_t m_framesDrained = 0;
};

} // namespace zanvo
