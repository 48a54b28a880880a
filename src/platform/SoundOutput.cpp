#include "platform/SoundOutput.h"

#include "platform/Clock.h"
#include "platform/Modules.h"
#include "platform/SoundDevice.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

namespace zanvo {

namespace {

std::atomic<bool> g_deviceEnabled = true;

// Qt's devices need the application object.
bool DeviceWanted()
{
    return g_deviceEnabled && QCoreApplication::instance();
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

const SoundDeviceLibrary* SoundDevices()
{
    static constexpr ModuleEntry kEntry{u"zanvo-sound", u"Qt Multimedia", "ZanvoSoundDeviceLibrary",
                                        SoundDeviceLibrary::kVersion};
    return OpenModule<SoundDeviceLibrary>(kEntry);
}

SoundOutput::SoundOutput(PcmFormat format)
    : m_format(format), m_queue(std::make_unique<Queue>()), m_startTime(GetTickCount())
{
    if (const SoundDeviceLibrary* devices = DeviceWanted() ? SoundDevices() : nullptr)
        m_device = devices->Open(format, [queue = m_queue.get()](qsizetype bytes) { return queue->Take(bytes); });
}

SoundOutput::~SoundOutput() = default;

bool SoundOutput::IsSupported(PcmFormat format)
{
    const SoundDeviceLibrary* devices = DeviceWanted() ? SoundDevices() : nullptr;
    return !devices || devices->IsSupported(format);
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
    if (!m_device || m_device->IsFinished())
        m_queue->Take((due - m_framesDrained) * m_format.BytesPerFrame());
    m_framesDrained = due;
}

} // namespace zanvo
