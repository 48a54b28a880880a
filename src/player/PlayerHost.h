#pragma once

#include "player/text/DeviceFont.h"

#include <QString>

#include <cstdint>
#include <optional>

class QUrl;

namespace zanvo {

struct ScriptWarning;
struct WarningLocation;

// What a player needs of the world around it. As it stands it uses the system's clock, fonts, clipboard, files and
// network, sees no keys, opens no browser and reports to nobody.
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
    // Unless they are overridden, these three become error lines.
    virtual void ReportScriptWarning(const ScriptWarning& warning);
    virtual void ShowCallsTooDeep();
    virtual void ShowActionLimitMessage();
    // Whether each action is listed as it runs, and with it the operand stack.
    virtual bool IsTraceActionsOn() { return false; }
    virtual bool IsTraceStackOn() { return false; }
    // The debug panel's note of which script runs, added to each warning. The player clears it as its scripts start,
    // gives each called function or frame a clear one and puts the caller's back afterwards.
    virtual WarningLocation ScriptLocation();
    virtual void SetScriptLocation(const WarningLocation& location);

    // The content of an "http://" address or of a file; nothing when it cannot be had.
    virtual std::optional<QByteArray> Fetch(const QString& address, const std::optional<QByteArray>& postData);
    // Sees every command that a movie sends, and by default writes a line for it.
    virtual void FSCommand(const QString& command, const QString& argument);
    virtual bool IsBrowserAllowed() { return false; }
    // The player has asked the user before it calls these, unless the address is a web page's or a mail's.
    virtual void OpenUrl(const QUrl& url);
    virtual void StartProgram(const QString& path);
    // The caret of the focused field has been drawn, with its top at this pixel.
    virtual void PlaceInputMethod(QPoint /*position*/, const DeviceFontRequest& /*font*/) {}

    virtual bool HasDeviceFont(const QString& face) { return DeviceFontExists(face); }
    virtual std::unique_ptr<DeviceFont> OpenDeviceFont(const DeviceFontRequest& request)
    {
        return OpenSystemFont(request);
    }

    QString MakeAbsolutePath(QString path) const;
    // In the base folder, else on the search path.
    QString FindProgram(const QString& name) const;

    // Where the relative file names of movies start; empty for the current directory.
    QString baseFolder;
};

bool IsHttpAddress(QByteArrayView address);

// The clipboard as a field holds text: without line feeds, and before version 6 in codes of the ANSI page.
QString ReadClipboardText(PlayerHost& host, int movieVersion);
void WriteClipboardText(PlayerHost& host, QString text, int movieVersion);

} // namespace zanvo
