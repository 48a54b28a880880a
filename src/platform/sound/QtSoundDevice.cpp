/*
 * Plays sound on the default audio output, with a thread of its own for each opened device. The
 * audio sink pulls bytes from a source, which asks the take function for them and fills any
 * shortfall with silence. The thread runs an event loop until the sink stops or the device object
 * is destroyed, and its end is what the owner sees as finished. The take function runs outside the
 * thread that opened the device, so it must guard whatever state it shares.
 */
#include "platform/Modules.h"
#include "platform/SoundDevice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>

namespace zanvo {
namespace {

// A bigger buffer bridges longer delays in the take function but makes sound lag more. For 44100
// Hz, stereo and 16 bits it comes to 8820 bytes.
constexpr int kDeviceBufferMicroseconds = 50'000;

QAudioFormat ToAudioFormat(PcmFormat format)
{
    QAudioFormat audio;
    audio.setSampleRate(format.rate);
    audio.setChannelCount(format.channels);
    audio.setSampleFormat(format.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return audio;
}

// An endless stream, so that the device never stops for want of data.
class Source : public QIODevice {
public:
    Source(PcmFormat format, const SoundDeviceLibrary::Take& take) : m_format(format), m_take(take)
    {
        // Unbuffered, so that QIODevice does not read ahead and take sound before the sink asks
        // for it.
        open(ReadOnly | Unbuffered);
    }

    bool isSequential() const override { return true; }
    // Claims one second of sound at any time, so the source never looks empty.
    qint64 bytesAvailable() const override { return m_format.rate * m_format.BytesPerFrame(); }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        // Cuts the request to whole frames so that the channels stay aligned: with 4-byte frames,
        // 1026 bytes become 1024.
        size -= size % m_format.BytesPerFrame();
        const QByteArray bytes = m_take(size);
        // The take function must return at most `size` bytes. The rest is silence, which is the
        // midpoint 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
        std::fill(std::copy(bytes.begin(), bytes.end(), data), data + size, m_format.bits == 8 ? '\x80' : '\0');
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    PcmFormat m_format;
    // A reference to the thread's own copy, which has to outlive the source.
    const SoundDeviceLibrary::Take& m_take;
};

class DeviceThread final : public QThread, public SoundDevice {
public:
    DeviceThread(const QAudioDevice& device, PcmFormat format, SoundDeviceLibrary::Take take)
        : m_device(device), m_format(format), m_take(std::move(take))
    {
        // Starts last, once the members that run() reads are set.
        start(QThread::TimeCriticalPriority);
    }
    ~DeviceThread() override
    {
        // Waits for run() to return, because it uses the members that are destroyed next.
        quit();
        wait();
    }

    bool IsFinished() const override { return isFinished(); }

private:
    // The thread ends when the device fails or goes away.
    void run() override
    {
        // Both objects are made here so that they belong to this thread. The source comes first
        // and is therefore destroyed after the sink that reads from it.
        Source source(m_format, m_take);
        QAudioSink sink(m_device, ToAudioFormat(m_format));
        sink.setBufferSize(sink.format().bytesForDuration(kDeviceBufferMicroseconds));
        sink.start(&source);
        // A failed start ends the thread here, since the connection below is made too late to hear
        // of it.
        if (sink.state() == QAudio::StoppedState)
            return;
        // The source is the context because it lives in this thread. The thread object itself
        // belongs to the thread that created it, and its event loop would receive the call
        // instead.
        QObject::connect(&sink, &QAudioSink::stateChanged, &source, [this](QAudio::State state) {
            if (state == QAudio::StoppedState)
                quit();
        });
        exec();
        sink.stop();
    }

    QAudioDevice m_device;
    PcmFormat m_format;
    SoundDeviceLibrary::Take m_take;
};

class QtSoundDevices final : public SoundDeviceLibrary {
public:
    bool IsSupported(PcmFormat format) const override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        // Without a device every format counts as supported; Open then returns null.
        return device.isNull() || device.isFormatSupported(ToAudioFormat(format));
    }

    std::unique_ptr<SoundDevice> Open(PcmFormat format, Take take) const override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return nullptr;
        // Not null does not mean that sound plays: the sink starts later on its thread, and a
        // failure shows only through IsFinished.
        return std::make_unique<DeviceThread>(device, format, std::move(take));
    }
};

} // namespace
} // namespace zanvo

// The cast to the base class comes before the conversion to void*, so the caller must cast back to
// exactly SoundDeviceLibrary*. The object is shared by all calls and must not be deleted.
ZANVO_MODULE_ENTRY void* ZanvoSoundDeviceLibrary(int version)
{
    static zanvo::QtSoundDevices library;
    return version == zanvo::SoundDeviceLibrary::kVersion ? static_cast<zanvo::SoundDeviceLibrary*>(&library) : nullptr;
}
