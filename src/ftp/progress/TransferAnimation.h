#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace zanvo {

// The picture of a running upload: a page that travels from a local folder to a server, again and again while the
// widget is shown.
class CTransferAnimation : public QWidget {
public:
    static constexpr int kFrameMs = 40;
    static constexpr int kFramesPerTrip = 30;

    explicit CTransferAnimation(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool IsPlaying() const { return m_timer.isActive(); }
    int Frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_timer;
    int m_frame = 0;
};

} // namespace zanvo
