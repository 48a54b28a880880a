/*
 * Loads a metafile as a list of drawing items and paints them into a rectangle. Both loaders share
 * one path and differ only in the parser they hand on; drawing needs an earlier load that worked.
 * Draw maps the picture's frame onto the chosen area, and each item then paints under that matrix
 * with its own clip.
 */
#include "shapes/metafile/EMFObj.h"

#include "platform/Files.h"

#include <QPainter>

namespace zanvo {

namespace {

constexpr int kSquare = 4;

QBrush Checkerboard()
{
    QImage tile(2 * kSquare, 2 * kSquare, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        // Pixel (5, 2) lies in column 1 and row 0 of the squares, so it is white; equal numbers
        // give grey.
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, x / kSquare == y / kSquare ? qRgb(128, 128, 128) : qRgb(255, 255, 255));
    }
    return tile;
}

QRect ShrunkInto(const QSize& size, const QRect& target)
{
    // Capped at 1, so nothing grows: 200 by 100 in a target of 100 by 100 gives 0.5, thus 100 by
    // 50. The lower limit of 1 avoids dividing by zero.
    const double scale = std::min({1.0, target.width() / std::max<double>(size.width(), 1),
                                   target.height() / std::max<double>(size.height(), 1)});
    const QPoint half(static_cast<int>(size.width() * scale * 0.5), static_cast<int>(size.height() * scale * 0.5));
    const QPoint centre((2 * target.x() + target.width()) / 2, (2 * target.y() + target.height()) / 2);
    return {centre - half, QSize(2 * half.x(), 2 * half.y())};
}

// The pen works in the pixels of the target, so that thin lines stay visible however small the picture gets.
QPen PenOf(const MetafilePen& line, double scale)
{
    QPen pen(line.color.ToQColor(), std::max(line.width * scale, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A cosmetic pen ignores the painter's matrix, which is why the width is scaled above.
    pen.setCosmetic(true);
    QList<qreal> runs;
    for (const int run : DashPatternOf(line.dashes))
        runs << run;
    if (!runs.isEmpty())
        pen.setDashPattern(runs);
    return pen;
}

void DrawItem(QPainter& painter, const MetafileItem& item, double scale)
{
    painter.save();
    if (item.clip)
        painter.setClipPath(*item.clip, Qt::IntersectClip);
    if (item.fill)
        painter.fillPath(item.path, item.fill->ToQColor());
    if (item.pen)
        painter.strokePath(item.path, PenOf(*item.pen, scale));
    if (!item.image.isNull()) {
        // Set after the clip, which is in picture coordinates and not in those of the image.
        painter.setTransform(item.imageMatrix.ToQTransform(), true);
        painter.drawImage(0, 0, item.image);
    }
    painter.restore();
}

} // namespace

bool CEMFObj::LoadEnhancedMetafile(const QString& path)
{
    return Load(path, ParseEnhancedMetafile);
}

bool CEMFObj::LoadWindowsMetafile(const QString& path)
{
    return Load(path, ParseWindowsMetafile);
}

bool CEMFObj::Load(const QString& path, std::optional<MetafilePicture> (*parse)(const QByteArray&))
{
    QByteArray bytes;
    m_picture = ReadWholeFile(path, bytes) ? parse(bytes) : std::nullopt;
    return m_picture.has_value();
}

bool CEMFObj::Draw(QPainter& painter, const QRect& target, MetafileFit fit) const
{
    if (!m_picture)
        return false;
    const QRect area = fit == MetafileFit::Stretch ? target : ShrunkInto(m_picture->statedSize, target);
    painter.fillRect(area, Checkerboard());

    CMatrix3 matrix;
    // QRect's right() is one less than x plus width, so the far edges are summed here.
    matrix.SetRectToRect(m_picture->frame,
                         IntRect{area.x(), area.y(), area.x() + area.width(), area.y() + area.height()});
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(matrix.ToQTransform(), true);
    for (const MetafileItem& item : m_picture->items)
        DrawItem(painter, item, matrix.GetScale().x);
    painter.restore();
    return true;
}

} // namespace zanvo
