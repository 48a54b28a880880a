#include "platform/SoundOutput.h"

#include "platform/Clock.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace zanvo {

namespace {

constexpr int kDeviceBufferMicroseconds = 50'000;

std::atomic<bool> g_deviceEnabled = true;

QAudioDevice DefaultDevice()
{
    return g_deviceEnabled && QCoreApplication::instance() ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
}

QAudioFormat ToAudioFormat(PcmFormat format)
{
    QAudioFormat audio;
    audio.setSampleRate(format.rate);
    audio.setChannelCount(format.channels);
    audio.setSampleFormat(format.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return audio;
}

} // namespace

// The bytes between the writer and the device's thread.
class SoundOutput::Queue {
public:
    void Append(QByteArrayView bytes)
    {
        const std::lock_guard lock(m_mutex);
        m_bytes.append(bytes);
    }

    QByteArray Take(qsizetype count)
    {
        const std::lock_guard lock(m_mutex);
        QByteArray taken = m_bytes.left(count);
        m_bytes.remove(0, taken.size());
        m_taken += taken.size();
        return taken;
    }

    int64_t Taken() const { return m_taken; }

private:
    std::mutex m_mutex;
    QByteArray m_bytes;
    std::atomic<int64_t> m_taken = 0;
};

class SoundOutput::DeviceThread : public QThread {
public:
    DeviceThread(const QAudioDevice& device, PcmFormat format, Queue& queue)
        : m_device(device), m_format(format), m_queue(queue)
    {
        start(QThread::TimeCriticalPriority);
    }
    ~DeviceThread() override
    {
        quit();
        wait();
    }

private:
    // An endless stream, so that the device never stops for want of data.
    class Source : public QIODevice {
    public:
        Source(PcmFormat format, Queue& queue) : m_format(format), m_queue(queue) { open(ReadOnly | Unbuffered); }

        bool isSequential() const override { return true; }
        qint64 bytesAvailable() const override { return m_format.rate * m_format.BytesPerFrame(); }

    protected:
        qint64 readData(char* data, qint64 size) override
        {
            size -= size % m_format.BytesPerFrame();
            const QByteArray bytes = m_queue.Take(size);
            std::fill(std::copy(bytes.begin(), bytes.end(), data), data + size, m_format.bits == 8 ? '\x80' : '\0');
            return size;
        }
        qint64 writeData(const char*, qint64) override { return -1; }

    private:
        PcmFormat m_format;
        Queue& m_queue;
    };

    // The thread ends when the device fails or goes away.
    void run() override
    {
        Source source(m_format, m_queue);
        QAudioSink sink(m_device, ToAudioFormat(m_format));
        sink.setBufferSize(sink.format().bytesForDuration(kDeviceBufferMicroseconds));
        sink.start(&source);
        if (sink.state() == QAudio::StoppedState)
            return;
        QObject::connect(&sink, &QAudioSink::stateChanged, &source, [this](QAudio::State state) {
            if (state == QAudio::StoppedState)
                quit();
        });
        exec();
        sink.stop();
    }

    QAudioDevice m_device;
    PcmFormat m_format;
    Queue& m_queue;
};

SoundOutput::SoundOutput(PcmFormat format)
    : m_format(format), m_queue(std::make_unique<Queue>()), m_startTime(GetTickCount())
{
    if (const QAudioDevice device = DefaultDevice(); !device.isNull())
        m_device = std::make_unique<DeviceThread>(device, format, *m_queue);
}

SoundOutput::~SoundOutput() = default;

bool SoundOutput::IsSupported(PcmFormat format)
{
    const QAudioDevice device = DefaultDevice();
    return device.isNull() || device.isFormatSupported(ToAudioFormat(format));
}

void SoundOutput::SetDeviceEnabled(bool enabled)
{
    g_deviceEnabled = enabled;
}

void SoundOutput::Write(QByteArrayView samples)
{
    DrainUnheard();
    m_queue->Append(samples);
}

int64_t SoundOutput::BytesPlayed()
{
    DrainUnheard();
    return m_queue->Taken();
}

void SoundOutput::DrainUnheard()
{
    const int64_t due = (GetTickCount() - m_startTime) * m_format.rate / 1000;
    if (!m_device || m_device->isFinished())
        m_queue->Take((due - m_framesDrained) * m_format.BytesPerFrame());
    m_framesDrained = due;
}

} // namespace zanvo
