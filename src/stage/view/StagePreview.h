#pragma once

#include "framework/player/PlayerWidget.h"
#include "geometry/DoubleRect.h"
#include "swf/SwfStreamer.h"
#include "swf/debug/TraceOutput.h"

#include <QTimer>

namespace zanvo {

class CDocObj;
class CSwf;

// What the movie asks of the player that shows it: its menu, its quality and its window mode.
struct PreviewSettings {
    bool menu = true;
    QString quality;
    QString wmode;
};

// A movie that plays over the stage. It is fed at the pace of the chosen line, and its traces go to the debug panel.
class StagePreview : public PlayerWidget, private TracedPreview {
public:
    StagePreview(CDocObj& movie, const PreviewSettings& settings, QWidget* parent);
    ~StagePreview() override;

    // Starts the movie with its first bytes; the rest follow at the pace of the chosen line.
    void LoadMovieIntoControl(CSwf& swf);
    // Ends the movie at once, and deletes this when its player has returned.
    void Close();
    void ShowStageRect(const CDoubleRect& rect);

    // How far the imitated download has come.
    const SWFStreamer& GetStreamer() const { return m_streamer; }
    // What its two timers do.
    void StreamChunk();
    void Poll();

protected:
    // While it has the focus the movie takes every key, as it would in a page, except those with Alt alone, which
    // open the menus. The program's own keys come back when the preview ends.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Suspend() override;
    void Resume() override;
    void Stop() override;

    void ApplyMovieProperties(const PreviewSettings& settings);
    void ReadTraceOutput();
    void ShowFrame(int frame);
    void Detach();

    SWFStreamer m_streamer;
    QTimer m_streamTimer;
    QTimer m_pollTimer;
    bool m_followsFrames;
    bool m_attached = false;
    int m_shownFrame = -1;
};

} // namespace zanvo
