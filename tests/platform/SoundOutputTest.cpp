#include "platform/SoundOutput.h"
#include "platform/Clock.h"
#include "platform/SoundDevice.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace zanvo {
namespace {

// Without a device, as in every test, a queue drains unheard at the pace of the clock.
TEST(SoundOutput, WithoutADeviceTheQueueDrainsAtItsRate)
{
    EXPECT_TRUE(SoundOutput::IsSupported({22050, 1, 8}));
    SoundOutput output({1000, 2, 16});
    output.Write(QByteArray(4000, '\1'));
    EXPECT_EQ(output.BytesPlayed(), 0);
    AdvanceClock(250);
    EXPECT_EQ(output.BytesPlayed(), 1000);
    AdvanceClock(2000);
    EXPECT_EQ(output.BytesPlayed(), 4000);
}

// The device lies in a module of its own. Where the machine has no sound device it plays nothing, and where it has
// one the device takes what it plays from the queue.
TEST(SoundOutput, TheDeviceModuleOpensAndTakesFromTheQueue)
{
    const SoundDeviceLibrary* devices = SoundDevices();
    ASSERT_NE(devices, nullptr);
    EXPECT_TRUE(Recorded().warningLines.isEmpty());
    std::atomic<qsizetype> asked = 0;
    const auto device = devices->Open({44100, 2, 16}, [&asked](qsizetype bytes) {
        asked += bytes;
        return QByteArray();
    });
    if (!device)
        return;
    const QDeadlineTimer deadline(60'000);
    while (asked == 0 && !device->IsFinished() && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_TRUE(asked > 0 || device->IsFinished());
}

} // namespace
} // namespace zanvo
