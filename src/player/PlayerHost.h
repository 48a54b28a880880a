#pragma once

#include "player/text/DeviceFont.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QUrl;

namespace zanvo {

struct ScriptWarning;
struct WarningLocation;

// What a movie's load or send came to.
struct Fetched {
    std::optional<QByteArray> content;
    // The address was turned down and the host has said why; nothing was read or sent.
    bool refused = false;
};

// What a player needs of the world around it. As it stands it uses the system's clock, fonts, clipboard, files and
// network, sees no keys, opens no browser and reports to nobody.
//
// Whatever a movie reaches goes through Fetch, MayOpenAddress and FindProgram, which keep it to its place. A movie
// played from a file reads only files inside its own folder and the load folders, links followed; one played from
// the web reads no file at all. A movie from a file that has read a file, or looked for one, may not then use the
// network, nor read a file once it has used the network, unless the user allows both, once in its run.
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

    // Starts a run of a movie: the file or "http://" address it is played from, which also sets `baseFolder` for a
    // file. Without one the movie counts as a file in `baseFolder`.
    void SetMovieAddress(const QString& address);
    // The content of a file or an "http://" address that the movie asks for, POSTed to with data; nothing when it
    // cannot be had or is not the movie's to reach.
    Fetched Fetch(const QString& address, const std::optional<QByteArray>& postData);
    // Whether the movie may have a browser open this address, which may carry what it has read.
    bool MayOpenAddress(const QUrl& url);
    // Sees every command that a movie sends, and by default writes a line for it.
    virtual void FSCommand(const QString& command, const QString& argument);
    // Whether a GetURL may hand its address to another program: only for the movie that the stage view previews.
    virtual bool IsGetUrlSpawnAllowed() { return false; }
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
    // The program of that name in the movie's folder or a load folder; empty, and reported, when there is none.
    QString FindProgram(const QString& name);

    // The movie's own folder, where its relative file names start; empty for the current directory.
    QString baseFolder;
    // The further folders that its files and programs may come from: the Load Movie folder of the preferences.
    QStringList loadFolders;

protected:
    // What the host itself loads, as it stands: a file by any name, or the answer of an "http://" address.
    std::optional<QByteArray> ReadAddress(const QString& address, const std::optional<QByteArray>& postData = {}) const;

private:
    enum class Reach { Nothing, File, Web };
    struct Access {
        Reach reach = Reach::Nothing;
        QString address;
        bool refused = false;
    };

    Access Check(const QString& address);
    Access CheckFile(const QString& name);
    bool MayMix(const QString& question);
    Access Refuse(const QString& reason);
    QStringList Folders() const;

    // Empty for a movie played from a file.
    QString m_movieUrl;
    bool m_hasReadFiles = false;
    bool m_hasUsedWeb = false;
    // The user's answer, once asked, to a movie that would both read files and use the network.
    std::optional<bool> m_mayMix;
};

bool IsHttpAddress(QByteArrayView address);

// The clipboard as a field holds text: without line feeds, and before version 6 in codes of the ANSI page.
QString ReadClipboardText(PlayerHost& host, int movieVersion);
void WriteClipboardText(PlayerHost& host, QString text, int movieVersion);

} // namespace zanvo
