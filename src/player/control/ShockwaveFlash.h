#pragma once

#include "player/NativePlayerWnd.h"

#include <QSet>

namespace zanvo {

class ControlPlayer;
class LiveObjects;
class MovieInflater;

// What a control tells its container; any of them may be left out. They are called in the middle of playing, so
// they must not delete the control or load another movie: Halt it, and do that later.
struct ControlEvents {
    std::function<void(const QString& command, const QString& arguments)> fsCommand;
    // A call of the container by a script, as an <invoke> element.
    std::function<void(const QString& request)> flashCall;
    // The lines of the trace action, and what the player has to say.
    std::function<void(const QString& text, bool isError)> message;
};

// The embeddable player, which plays whatever the program exports. It needs no display; PlayerWidget shows one.
class CShockwaveFlash : public PlayerHost {
public:
    enum class Pace {
        // Runs by itself in the event loop and sounds on the device.
        RealTime,
        // Moves only in StepFrame, on a clock that follows the frames; its sound is pulled.
        Stepped,
    };
    // For a background colour: the movie's own.
    static constexpr int kMovieBackground = -1;

    explicit CShockwaveFlash(Pace pace = Pace::Stepped);
    ~CShockwaveFlash() override;

    // Loading. A movie may be compressed, or be a JPEG picture; "?a=1&b=2" after an address sets its variables.
    // These answer whether there is a movie now. Relative names in it start at its folder, or at `baseFolder`.
    bool SetMovie(const QString& address) { return LoadMovie(0, address); }
    bool LoadMovie(int layer, const QString& address);
    bool LoadMovieBytes(const QByteArray& bytes, const QString& address = {},
                        std::shared_ptr<const LiveObjects> liveObjects = {});
    // A movie that arrives in pieces starts as soon as its first frame is there.
    void BeginMovie(const QString& address = {}, std::shared_ptr<const LiveObjects> liveObjects = {});
    void WriteMovieData(QByteArrayView piece);
    void UnloadMovie();

    // From 0; -1 before the first frame.
    int GetFrameNum() const;
    double GetFrameRate() const;
    // In twips.
    TwipRect GetFrameRect() const;
    bool IsMovieComplete() const;
    // Empty when there is no such variable.
    QString GetVariable(const QString& path);
    void SetVariable(const QString& path, const QString& value);
    // What a preview movie has gathered in its trace variable since the last call; see ParseTraceText.
    QString TakeTraceText();

    // 0xRRGGBB.
    void SetBackgroundColor(int color);
    // The part of the stage to show, in twips; without area, the whole frame.
    void SetZoomRect(int left, int top, int right, int bottom);
    // "low", "autolow", "medium", "autohigh", "high" or "best"; anything else is "high".
    void SetQuality2(const QString& quality);
    // In the mode "transparent" the backdrop shows in place of the background.
    void SetWMode(const QString& mode);
    void SetBackdrop(QRgb color);
    void SetMenu(bool shown) { m_hasMenu = shown; }
    bool GetMenu() const { return m_hasMenu; }
    // Whether text without outlines is drawn in the installed font that it names, or always in a generic one.
    void SetDeviceFont(bool used) { m_usesDeviceFonts = used; }

    // Stepping and capturing. The first frame is there once the movie is loaded.
    void StepFrame();
    // The next samples: 44100 Hz, 16 bits, left and right in turn.
    void PullSound(std::span<int16_t> samples);
    // The current frame, at the movie's own size unless another is given. Valid until the next call.
    const QImage& Draw(QSize size = {});

    // As while the user answers a question about the movie.
    void SetSuspended(bool suspended);
    // Stops the movie, its scripts and its sound for good. Safe inside an event.
    void Halt();

    // Input, in pixels of the picture.
    void AttachWindow(PlayerWindow window, QSize size);
    void MouseMove(QPoint position);
    void MouseDown(QPoint position);
    void MouseUp(QPoint position);
    void MouseWheel(int lines);
    // Returns whether the movie used the key.
    bool KeyPress(const QKeyEvent& event);
    void KeyRelease(const QKeyEvent& event);
    void ReleaseAllKeys() { m_keysDown.clear(); }

    NativePlayerWnd& Player() const;

    int32_t Clock() override;
    bool IsKeyDown(int keyCode) override { return m_keysDown.contains(keyCode); }
    bool IsKeyToggled(int keyCode) override { return m_keysToggled.contains(keyCode); }
    void ShowPlayerMessage(const QString& text, bool isError) override;
    void ReportScriptWarning(const ScriptWarning& warning) override;
    void ShowCallsTooDeep() override;
    void ShowActionLimitMessage() override;
    WarningLocation ScriptLocation() override;
    void SetScriptLocation(const WarningLocation& location) override;
    void FSCommand(const QString& command, const QString& argument) override;
    bool IsGetUrlSpawnAllowed() override { return browserAllowed; }
    bool HasDeviceFont(const QString& face) override { return m_usesDeviceFonts && PlayerHost::HasDeviceFont(face); }

    ControlEvents events;
    // For a preview: messages and warnings go to the debug panel, with the questions that it asks about errors.
    bool reportsToDebugPanel = false;
    bool browserAllowed = false;

private:
    void ApplyBackground();

    const Pace m_pace;
    QSet<int> m_keysDown;
    QSet<int> m_keysToggled;
    bool m_isMouseDown = false;
    bool m_hasMenu = true;
    bool m_usesDeviceFonts = true;
    bool m_isTransparent = false;
    int m_background = kMovieBackground;
    QRgb m_backdrop = qRgb(255, 255, 255);
    double m_steppedTime = 0;
    std::unique_ptr<ControlPlayer> m_player;
    std::shared_ptr<MovieStream> m_stream;
    std::unique_ptr<MovieInflater> m_inflater;
};

// The code by which scripts know a key; 0 for a key that has none.
int ToScriptKeyCode(const QKeyEvent& event);

} // namespace zanvo
