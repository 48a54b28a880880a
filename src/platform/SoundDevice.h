#pragma once

#include "platform/SoundOutput.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace zanvo {

// What SoundOutput does with Qt Multimedia. The module zanvo-sound holds it, and is opened when a sound first plays
// (see platform/Modules.h).
class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // The device failed or went away, and plays no more.
    virtual bool IsFinished() const = 0;
};

class SoundDeviceLibrary {
public:
    static constexpr int kVersion = 1;

    // At most the bytes asked for; silence makes up the rest.
    using Take = std::function<QByteArray(qsizetype bytes)>;

    virtual ~SoundDeviceLibrary() = default;

    // Whether the default device plays the format; true when there is none.
    virtual bool IsSupported(PcmFormat format) const = 0;
    // Plays what `take` gives on the default device, from a thread of its own, until the device fails or the
    // answer goes. Null when there is no device.
    virtual std::unique_ptr<SoundDevice> Open(PcmFormat format, Take take) const = 0;
};

// Null, with a line in the warning list, when the module cannot be opened.
const SoundDeviceLibrary* SoundDevices();

} // namespace zanvo
