/*
 * Turns the timeline being edited into an image in two cached steps. Update first compares what is
 * shown with what the movie was generated of, and Generate builds new movie bytes when they
 * differ. Render then loads those bytes into a fresh, halted player, whose background callback has
 * Backdrop paint the stage and grid below the movie. A BackdropLook records what that background
 * depends on, so that an equal one lets the new player continue from the picture before. Draw puts
 * the last image at its place in the view.
 */
#include "stage/view/StagePicture.h"

#include "model/DocObj.h"
#include "model/editing/StageSelection.h"
#include "model/output/MovieBuilds.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/SymbolOptions.h"
#include "player/Player.h"
#include "stage/tools/HandleMarks.h"
#include "stage/tools/ToolView.h"

#include <QPainter>

namespace zanvo {

namespace {

constexpr double kCheckerSize = 1000;
constexpr QColor kCheckerGrey(224, 224, 224);
constexpr double kPixelGridZoom = 4;
// Finer squares would take a fill for each of many in one pixel.
constexpr double kFinestChecker = 2 * kTwipsPerPixel;

} // namespace

// What the part of the stage under the movie is painted from; two equal looks paint the same.
struct BackdropLook {
    enum class Kind { Stage, Checkerboard, Colour };

    BackdropLook(const CDocObj& movie, const CMatrix3& view)
    {
        const CSceneObj& timeline = *movie.GetEditingTimelineWithFrames();
        const auto* clip = dynamic_cast<const CSpriteObj*>(&timeline);
        kind = !clip ? Kind::Stage : clip->GetShowCheckerboard() ? Kind::Checkerboard : Kind::Colour;
        // A checkerboard leaves the colour unset, so a new background colour does not by itself
        // make two such looks differ.
        if (kind != Kind::Checkerboard)
            colour = (clip ? clip->GetBackgroundColor(true) : timeline.GetBackgroundColor(true)).ToQColor();
        stage = movie.GetMovieSize();
        const GridSettings& grid = movie.GetGridSettings();
        if (grid.showGrid) {
            gridColour = grid.gridColor.ToQColor();
            gridSpacing = grid.spacing.Scaled(kTwipsPerPixel);
            // The zoom enters the look through this threshold alone. Zooming from 5 to 6 leaves
            // the looks equal, while going from 3 to 5 adds the pixel grid.
            if (grid.snapToPixels && view.A() >= kPixelGridZoom)
                pixelGridColour = AverageColor(*gridColour, movie.GetBackgroundColor().ToQColor());
        }
    }

    bool operator==(const BackdropLook&) const = default;

    // Read from the options whenever a look is made, so a changed option makes the next look
    // unequal and the whole picture is painted again.
    QColor outside = OptionColor(kOptionBackgroundColor.Get());
    Kind kind;
    QColor colour;
    CDoublePoint stage;
    std::optional<QColor> gridColour;
    CDoublePoint gridSpacing;
    std::optional<QColor> pixelGridColour;
};

namespace {

// Paints the part of the stage that lies under the movie.
class Backdrop {
public:
    // The area is in twips of the stage. The painter must already be set up to take pixels of the
    // view, as Render does.
    Backdrop(QPainter& painter, const CMatrix3& view, const CDoubleRect& area)
        : m_painter(painter), m_view(view), m_area(area)
    {
    }

    void DrawStageBackground(const BackdropLook& look) const
    {
        switch (look.kind) {
        case BackdropLook::Kind::Stage: Fill({CDoublePoint(), look.stage.Scaled(kTwipsPerPixel)}, look.colour); break;
        case BackdropLook::Kind::Checkerboard: DrawCheckerboard(); break;
        case BackdropLook::Kind::Colour: Fill(m_area, look.colour); break;
        }
        // The pixel grid comes first, so that the user's own grid stays visible where lines of
        // both coincide.
        if (look.pixelGridColour)
            DrawGrid({kTwipsPerPixel, kTwipsPerPixel}, *look.pixelGridColour);
        if (look.gridColour)
            DrawGrid(look.gridSpacing, *look.gridColour);
    }

private:
    void Fill(CDoubleRect rect, const QColor& color) const
    {
        rect &= m_area;
        const CDoubleRect inView = m_view.TransformRect(rect);
        // A QRect made of two corners includes both, hence the pixel taken off: edges at 0 and 50
        // fill pixels 0 to 49, and the neighbour starts at 50 without overlap.
        m_painter.fillRect(QRect(ToPixel(inView.GetTopLeft()), ToPixel(inView.GetBottomRight()) - QPoint(1, 1)), color);
    }

    // Closer lines than a pixel would colour every pixel of the area.
    bool IsFinerThanPixels(double step) const { return step > 0 && step * m_view.A() < kTwipsPerPixel; }

    template <class Visit>
    void ForEachMultiple(double from, double to, double step, double finest, Visit visit) const
    {
        // A step of zero ends here, before the divisions below. Written as a negation, the test
        // also turns away a step that is not a number.
        if (!(step * m_view.A() >= finest))
            return;
        const qint64 last = RoundToInt(std::ceil(to / step));
        // Rounds outwards, so that a multiple just before the start is visited too: 1500 to 3200
        // in steps of 1000 gives 1000, 2000, 3000 and 4000. Each position is multiplied from its
        // index, so rounding errors do not add up along the way.
        for (qint64 index = RoundToInt(std::floor(from / step)); index <= last; ++index)
            visit(index, static_cast<double>(index) * step);
    }

    void DrawCheckerboard() const
    {
        Fill(m_area, Qt::white);
        ForEachMultiple(m_area.Top(), m_area.Bottom(), kCheckerSize, kFinestChecker, [&](qint64 row, double y) {
            ForEachMultiple(m_area.Left(), m_area.Right(), kCheckerSize, kFinestChecker, [&](qint64 column, double x) {
                // The lowest bit differs when one index is odd and the other even, which holds for
                // negative indices too: row 0, column 1 is grey, and so is row -1, column 0, but
                // row 1, column 1 stays white.
                if ((row ^ column) & 1)
                    Fill({x, y, x + kCheckerSize, y + kCheckerSize}, kCheckerGrey);
            });
        });
    }

    void DrawGrid(const CDoublePoint& spacing, const QColor& color) const
    {
        const CDoubleRect inView = m_view.TransformRect(m_area);
        const QRect pixels(ToPixel(inView.GetTopLeft()), ToPixel(inView.GetBottomRight()));
        // Lines too close on one axis already cover the area, so a single fill replaces both
        // directions. A spacing of zero does not count as too fine; it just draws no lines on its
        // axis.
        if (IsFinerThanPixels(spacing.x) || IsFinerThanPixels(spacing.y)) {
            m_painter.fillRect(pixels, color);
            return;
        }
        ForEachMultiple(m_area.Top(), m_area.Bottom(), spacing.y, kTwipsPerPixel, [&](qint64, double y) {
            // Takes just the y of the transformed point, which relies on a view that scales and
            // moves but does not rotate or skew.
            m_painter.fillRect(pixels.left(), ToPixel(m_view.TransformPoint({0, y})).y(), pixels.width(), 1, color);
        });
        ForEachMultiple(m_area.Left(), m_area.Right(), spacing.x, kTwipsPerPixel, [&](qint64, double x) {
            m_painter.fillRect(ToPixel(m_view.TransformPoint({x, 0})).x(), pixels.top(), 1, pixels.height(), color);
        });
    }

    QPainter& m_painter;
    CMatrix3 m_view;
    CDoubleRect m_area;
};

// The player shows whole twips, sixteen at the least, about a middle that is a whole twip too. At a high zoom that
// reaches well beyond the view.
CDoubleRect AreaForPlayer(const CDoubleRect& seen)
{
    // An even length from a whole start puts the middle on a whole twip: 10 to 45.2 gives 2 * 18 =
    // 36, so the end is 46 and the middle 28.
    const auto extent = [](double start, double end) { return std::max(2 * std::ceil((end - start) / 2), 16.0); };
    const CDoublePoint topLeft(std::floor(seen.Left()), std::floor(seen.Top()));
    return {topLeft, topLeft + CDoublePoint(extent(topLeft.x, seen.Right()), extent(topLeft.y, seen.Bottom()))};
}

// Unless the old position is to be shown, a shape appears as the running drag would leave it.
StageLook LookDuringDrag(const CGraphicObj& shape)
{
    const CShapeCore& core = shape.GetShapeCore();
    const bool resized = !core.GetPreviewMatrix().IsWZero();
    if (kOptionShowOriginalPosition.Get() || (!resized && !shape.HasDragMatrix()))
        return {};
    CMatrix3 moved = resized ? core.GetPreviewMatrix() : core.GetMatrix();
    // If the drag matrix equals the shape's matrix at the current frame, the two cancel out and
    // the shape stays where it was.
    if (shape.HasDragMatrix())
        moved.Concatenate(shape.GetDragMatrix()).Concatenate(shape.GetMatrixAtCurrentFrame().GetInverse());
    return {moved, std::nullopt};
}

} // namespace

// Defined here, where SPlayer is a complete type, because the unique_ptr member needs that to
// delete it.
StagePicture::StagePicture() = default;
StagePicture::~StagePicture() = default;

void StagePicture::Update(CDocObj& movie, const View& view)
{
    const CSceneObj* focus = movie.GetEditingTimeline();
    const bool showsFrames = movie.IsEditingInsideSymbol();
    // The timelines are compared by address, so an edit inside them goes unnoticed until
    // Invalidate is called. The frame counts just inside a symbol; elsewhere it is held at 0.
    const Subject subject{movie.GetEditingTimelineWithFrames(), focus, showsFrames ? focus->GetCurrentFrame() : 0,
                          showsFrames};
    // After Invalidate the old subject is empty, which equals no subject, so the movie is
    // generated again.
    const bool stale = std::exchange(m_subject, subject) != subject;
    if (stale)
        Generate(movie);
    // The exchange has to stand first: with stale in front, a true value would skip it and Render
    // would work with the old view.
    if (std::exchange(m_view, view) != view || stale)
        Render(movie);
}

void StagePicture::Generate(CDocObj& movie)
{
    const std::vector<CGraphicObj*> shapes = GetSelectedShapes(movie);
    // The look of the drag is lent to the selected shapes for the generation alone, and taken back
    // below so that it does not stay in the document.
    for (CGraphicObj* shape : shapes)
        shape->GetShapeCore().SetStageLook(LookDuringDrag(*shape));
    const std::unique_ptr<CSwf> swf = GenerateStagePicture(movie);
    for (CGraphicObj* shape : shapes)
        shape->GetShapeCore().SetStageLook({});
    // A movie that is not ready leaves empty bytes instead of those of the previous one.
    m_movie = swf->IsMovieReady() ? swf->GetMovieBytes() : QByteArray();
    m_liveObjects = swf->ShareLiveObjects();
    ++m_generationCount;
}

void StagePicture::Render(const CDocObj& movie)
{
    const CDoubleRect client(0, 0, m_view.size.width() * kTwipsPerPixel, m_view.size.height() * kTwipsPerPixel);
    const CDoubleRect area = AreaForPlayer(m_view.matrix.InverseTransformRect(client));
    const CDoubleRect inView = m_view.matrix.TransformRect(area) / kTwipsPerPixel;
    // The area can reach beyond the view, so the image may start left of or above it. The origin
    // keeps that place for Draw.
    m_origin = ToPixel(m_view.matrix.TransformPoint(area.GetTopLeft()));

    auto look = std::make_shared<const BackdropLook>(movie, m_view.matrix);
    // The player keeps this callback after Render returns, so it holds copies and a share of the
    // look, and no reference to this object.
    const auto paintBackground = [look, view = m_view, origin = m_origin, area](QImage& image, const QRect& pixels) {
        QPainter painter(&image);
        // The clip and the outer fill are in pixels of the image, so they come before the painter
        // is scaled and moved to those of the view.
        painter.setClipRect(pixels);
        painter.fillRect(pixels, look->outside);
        painter.scale(view.pixelRatio, view.pixelRatio);
        painter.translate(-origin);
        Backdrop(painter, view.matrix, area).DrawStageBackground(*look);
    };
    const QPoint size = inView.GetSize().Scaled(m_view.pixelRatio).ToPoint();
    auto player = std::make_unique<SPlayer>();
    player->playerRunPermit = false;
    player->scaleMode.fit = ScaleMode::ExactFit;
    player->paintBackground = paintBackground;
    player->SetPlaying(false);
    player->SetQuality(m_view.antiAlias ? PlayerQuality::High : PlayerQuality::Low);
    player->LoadFromMemory(m_movie, m_liveObjects);
    player->Display().ReplaceBackgroundColor(PlayerDisplayList::kNoBackground);
    const IntRect shown = area.RoundedToInt();
    player->SetViewRect(shown.left, shown.top, shown.right, shown.bottom);
    player->OnSize({size.x(), size.y()});
    // Only what differs from the picture before is painted again, unless what lies under the movie has changed.
    if (m_player && m_backdrop && *m_backdrop == *look)
        player->ContinuePicture(*m_player);
    // The old player must live until this is done, since the new one may continue from its
    // picture. It is replaced just below.
    m_repainted = player->RenderChanges();
    m_player = std::move(player);
    m_backdrop = std::move(look);
}

const QImage& StagePicture::GetImage() const
{
    static const QImage kNone;
    return m_player ? m_player->Picture() : kNone;
}

void StagePicture::Draw(QPainter& painter) const
{
    const QImage& image = GetImage();
    // The image is in device pixels: at a ratio of 1.5, one 300 pixels wide covers 200 of the
    // view.
    painter.drawImage(QRectF(m_origin, QSizeF(image.size()) / m_view.pixelRatio), image);
}

} // namespace zanvo
