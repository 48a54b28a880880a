#pragma once

#include "geometry/Matrix3.h"

#include <QImage>

#include <memory>

class QPainter;

namespace zanvo {

class CDocObj;
class LiveObjects;
class SPlayer;
struct BackdropLook;

// The edited timeline as the built-in player shows it, over the stage's background and grid.
// The generated movie is kept until the document changes, and its picture until the view does.
class StagePicture {
public:
    struct View {
        CMatrix3 matrix;
        QSize size;
        double pixelRatio = 1;
        bool antiAlias = true;

        bool operator==(const View&) const = default;
    };

    StagePicture();
    ~StagePicture();

    void Invalidate() { m_subject.reset(); }
    void Update(CDocObj& movie, const View& view);
    // Whatever it last was.
    void Draw(QPainter& painter) const;
    const QImage& GetImage() const;
    const View& GetView() const { return m_view; }
    // The pixels of the image that the last update painted anew.
    const QRect& GetRepaintedArea() const { return m_repainted; }

    int GetGenerationCount() const { return m_generationCount; }

private:
    // What the movie was generated of.
    struct Subject {
        const void* timeline;
        const void* focus;
        int frame;
        bool showsFrames;

        bool operator==(const Subject&) const = default;
    };

    void Generate(CDocObj& movie);
    void Render(const CDocObj& movie);

    std::optional<Subject> m_subject;
    QByteArray m_movie;
    std::shared_ptr<const LiveObjects> m_liveObjects;
    int m_generationCount = 0;
    View m_view;
    // The player keeps the picture, and what it drew of each object, so that the next picture starts from them.
    std::unique_ptr<SPlayer> m_player;
    std::shared_ptr<const BackdropLook> m_backdrop;
    QPointF m_origin;
    QRect m_repainted;
};

} // namespace zanvo
