#pragma once

#include <QMainWindow>

class QMenu;

namespace zanvo {

class PlayerWidget;

// The stand-alone player: one movie in a window of its size. As a projector it shows nothing but the movie.
class PlayerFrame : public QMainWindow {
public:
    enum class Kind { Player, Projector };

    explicit PlayerFrame(Kind kind);

    // Each answers whether the movie plays now; a failure has been reported.
    bool OpenFile(const QString& path);
    bool OpenBytes(const QByteArray& movie, const QString& folder, const QString& title);
    void ChooseFile();
    PlayerWidget& Player() const { return *m_player; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnFsCommand(const QString& command, const QString& arguments);
    void FitToMovie(const QString& title);

    PlayerWidget* m_player;
};

} // namespace zanvo
