#include "shapes/metafile/MetafileShapes.h"

#include "shapes/ShapeCore.h"

#include <QPainter>

namespace zanvo {

namespace {

// Files that state no physical size count their units as pixels, and may have tens of thousands.
constexpr double kLargestOwnSide = 2880;
// Working out overlaps takes quadratic time.
constexpr int kMaxElementsToSimplify = 5000;

CMatrix3 ToTwips(const CDoubleRect& picture, const IntRect& frame)
{
    const CDoublePoint size(std::max(picture.Width(), 1.0), std::max(picture.Height(), 1.0));
    const double scale = frame.IsEmpty() ? kTwipsPerPixel * std::min(1.0, kLargestOwnSide / std::max(size.x, size.y))
                                         : std::min(frame.Width() / size.x, frame.Height() / size.y);
    CMatrix3 matrix = CMatrix3::Scaling(scale, scale);
    matrix.SetTranslation(CDoublePoint(frame.left, frame.top) - picture.GetTopLeft().Scaled(scale));
    return matrix;
}

Outline OutlineOf(const QPainterPath& path, const EdgeStyles& styles)
{
    Outline outline;
    const auto pointAt = [&](int index) { return CDoublePoint(QPointF(path.elementAt(index))); };
    const auto close = [&](int start, int last) {
        if (styles.HasFill() && pointAt(last).Round() != pointAt(start).Round())
            outline.push_back({{pointAt(last), pointAt(start)}, {.fill0 = styles.fill0}});
    };
    int start = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isMoveTo()) {
            close(std::exchange(start, i), i - 1);
        } else if (path.elementAt(i).isLineTo()) {
            outline.push_back({{pointAt(i - 1), pointAt(i)}, styles, i - 1 == start});
        } else {
            outline.push_back({{pointAt(i - 1), pointAt(i), pointAt(i + 1), pointAt(i + 2)}, styles, i - 1 == start});
            i += 2;
        }
    }
    if (!path.isEmpty())
        close(start, path.elementCount() - 1);
    return outline;
}

// Shapes know only the even-odd rule. Where the rule makes no difference the path keeps its curves.
std::optional<QPainterPath> WithOverlapsMerged(const QPainterPath& path)
{
    if (path.fillRule() == Qt::OddEvenFill || path.elementCount() > kMaxElementsToSimplify)
        return std::nullopt;
    QPainterPath evenOdd = path;
    evenOdd.setFillRule(Qt::OddEvenFill);
    const QPainterPath merged = path.simplified();
    return merged == evenOdd.simplified() ? std::nullopt : std::optional(merged);
}

// A region of whole pixels, as a device holds the clip region of what it draws.
QRegion RegionOf(const QPainterPath& path)
{
    QRegion region;
    // The parts of a simplified path do not cross, so the holes among them alternate with the filled parts.
    for (const QPolygonF& part : path.simplified().toSubpathPolygons())
        region ^= QRegion(part.toPolygon(), Qt::OddEvenFill);
    return region;
}

// What the clip region hides of a bitmap, unless it hides nothing of it.
std::optional<BitmapClip> ClipOf(const MetafileItem& item)
{
    if (!item.clip)
        return std::nullopt;
    // Cut to the bitmap first: a clip region may stretch as far as coordinates go.
    const QRegion target = RegionOf(item.path);
    const QRegion visible = RegionOf(item.clip->intersected(item.path)) & target;
    if (visible == target)
        return std::nullopt;
    return BitmapClip{visible, item.imageMatrix};
}

void AddImage(CShapeWithStyle& layer, const MetafileItem& item, const CMatrix3& matrix, const MetafileImport& import)
{
    const CSmartHandle<FillImage> image = import.makeImage ? import.makeImage(item.image, ClipOf(item)) : nullptr;
    if (!image)
        return;
    auto corners = CDoubleRect(0, 0, item.image.width(), item.image.height()).GetCorners();
    item.imageMatrix.Concatenated(matrix).MapPoints(corners);
    const int fill = layer.Fills().Add(std::make_unique<CFillBitmap>(image));
    layer.Fills().Get(fill)->FitMatrixToQuad(corners);
    layer.AddOutline(OutlineOf(matrix.ToQTransform().map(item.path), {.fill0 = fill}));
}

void AddPath(CShapeWithStyle& layer, const MetafileItem& item, const CMatrix3& matrix)
{
    const QPainterPath path = matrix.ToQTransform().map(item.path);
    EdgeStyles styles;
    if (item.fill)
        styles.fill0 = layer.Fills().AddSolidFill(*item.fill);
    if (item.pen) {
        const int width = RoundToInt(item.pen->width * matrix.GetScale().x);
        styles.line =
            layer.Lines().Add(std::make_unique<CLineStyle>(item.pen->color, width, DashPatternOf(item.pen->dashes)));
    }
    if (const std::optional<QPainterPath> merged = item.fill ? WithOverlapsMerged(path) : std::nullopt) {
        layer.AddOutline(OutlineOf(*merged, {.fill0 = std::exchange(styles.fill0, 0)}));
        if (!item.pen)
            return;
    }
    layer.AddOutline(OutlineOf(path, styles));
}

// A line cannot be cut to a region, so it becomes the area that it covers.
void AddClippedPath(CShapeCore& shape, const MetafileItem& item, const CMatrix3& matrix)
{
    const QPainterPath path = matrix.ToQTransform().map(item.path);
    const QPainterPath clip = matrix.ToQTransform().map(*item.clip);
    const auto addArea = [&](const QPainterPath& area, const CColor& color) {
        if (const QPainterPath visible = area & clip; !visible.isEmpty())
            AddPath(shape.AddShape(), {visible, color}, {});
    };
    if (item.fill)
        addArea(path, *item.fill);
    if (item.pen) {
        const double width = std::max<double>(item.pen->width * matrix.GetScale().x, kTwipsPerPixel);
        addArea(
            QPainterPathStroker(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)).createStroke(path),
            item.pen->color);
    }
}

std::unique_ptr<CCharacter> ConvertItem(const MetafileItem& item, const CMatrix3& matrix, const MetafileImport& import)
{
    if (item.text && import.makeText && (!item.clip || item.clip->intersects(item.path.controlPointRect()))) {
        MetafileText text = *item.text;
        text.matrix.Concatenate(matrix);
        if (std::unique_ptr<CCharacter> character = import.makeText(text))
            return character;
    }
    auto shape = std::make_unique<CShapeCore>();
    if (!item.image.isNull())
        AddImage(shape->AddShape(), item, matrix, import);
    else if (item.clip)
        AddClippedPath(*shape, item, matrix);
    else
        AddPath(shape->AddShape(), item, matrix);
    return shape->IsEmpty() ? nullptr : std::move(shape);
}

} // namespace

std::vector<std::unique_ptr<CCharacter>> ConvertMetafile(const MetafilePicture& picture, const IntRect& frame,
                                                         const MetafileImport& import)
{
    const CMatrix3 matrix = ToTwips(picture.frame, frame);
    std::vector<std::unique_ptr<CCharacter>> characters;
    for (const MetafileItem& item : picture.items) {
        if (std::unique_ptr<CCharacter> character = ConvertItem(item, matrix, import))
            characters.push_back(std::move(character));
    }
    return characters;
}

} // namespace zanvo
