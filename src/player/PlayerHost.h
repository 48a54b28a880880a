#pragma once

#include "player/text/DeviceFont.h"

#include <QString>

#include <cstdint>

namespace zanvo {

// What a player needs of the world around it. As it stands it uses the system's clock, fonts and clipboard,
// sees no keys and reports to nobody.
class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    static PlayerHost& Default();

    // Milliseconds, in 31 bits.
    virtual int32_t Clock();
    virtual uint32_t RandomSeed();

    // The live state of the keyboard, by the key codes of scripts.
    virtual bool IsKeyDown(int /*keyCode*/) { return false; }
    virtual bool IsKeyToggled(int /*keyCode*/) { return false; }
    virtual QString ClipboardText();
    virtual void SetClipboardText(const QString& text);

    // A line for the debug panel.
    virtual void ShowPlayerMessage(const QString& /*text*/, bool /*isError*/) {}
    // TODO(player): fetching, opening addresses, and the warnings and traces of scripts.

    virtual bool HasDeviceFont(const QString& face) { return DeviceFontExists(face); }
    virtual std::unique_ptr<DeviceFont> OpenDeviceFont(const DeviceFontRequest& request)
    {
        return OpenSystemFont(request);
    }
};

// The clipboard as a field holds text: without line feeds, and before version 6 in codes of the ANSI page.
QString ReadClipboardText(PlayerHost& host, int movieVersion);
void WriteClipboardText(PlayerHost& host, QString text, int movieVersion);

} // namespace zanvo
