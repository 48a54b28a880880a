#pragma once

#include "media/MediaPreview.h"

#include <QWidget>

namespace zanvo {

// Previews a movie file as the user picks files to import: the video fitted into the window without enlarging it,
// centred, with margins in the background colour, and "Loading ..." until a movie is open.
class CMOVView : public QWidget {
public:
    explicit CMOVView(QWidget* parent = nullptr);
    ~CMOVView() override;

    // False when the file holds nothing to play; the window then shows "Loading ..." again.
    bool Open(const QString& path);
    void Play();
    // Back to the start, paused.
    void Stop();
    // Places the window over a rectangle given in screen coordinates.
    void Resize(const QRect& screenRect);
    void Close();
    void SetBackgroundColor(const QColor& color);
    bool IsLoaded() const { return m_loaded; }
    bool IsPlaying() const { return m_player.IsRunning(); }
    const CDSObj& Player() const { return m_player; }

    // The size fitted into the rectangle without enlarging it, centred.
    static QRect FitRect(const QRect& rect, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDSObj m_player;
    QColor m_background = Qt::black;
    bool m_loaded = false;
};

} // namespace zanvo
