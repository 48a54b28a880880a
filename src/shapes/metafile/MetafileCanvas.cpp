/*
 * Turns metafile drawing commands into a list of items whose paths are in pixels. Shape methods
 * build a path in logical units and hand it to Figure, which maps it through ToPixels and either
 * passes it to Paint or, between BeginPath and TakePath, collects it in m_path. Paint applies the
 * selected brush and pen, and Add checks the range, attaches the clip and appends the item; text,
 * bitmaps and plain fills reach Add without Paint. The drawing state is one value that Save and
 * Restore copy whole, while the object slots and the collected path lie outside it.
 */
#include "shapes/metafile/MetafileCanvas.h"

#include "codecs/Pixels.h"
#include "platform/Archive.h"

#include <QFontMetricsF>
#include <QTransform>

namespace zanvo {

namespace {

constexpr size_t kMaxSavedStates = 10000;
// In pixels. Besides being the limit for paths, it caps pen widths and bounds the region that
// stands for "no clip".
constexpr double kMaxCoordinate = 1e7;
// Glyphs are taken at this size and scaled.
constexpr int kOutlineEm = 1024;
// In pixels, since Text divides it by the vertical scale; negative, so it is taken as an em
// height.
constexpr int kDefaultFontHeight = -12;

// The alignments are bit fields that overlap: centre (6) contains the bit of right (2), and
// baseline (24) that of bottom (8). Mask with the larger value and compare for equality; testing
// the single bit would take centred text for right-aligned.
constexpr std::uint32_t kAlignUpdatesPosition = 1;
constexpr std::uint32_t kAlignRight = 2;
constexpr std::uint32_t kAlignCentre = 6;
constexpr std::uint32_t kAlignBottom = 8;
constexpr std::uint32_t kAlignBaseline = 24;

// The truth table in the third byte of a raster operation.
enum class RasterOperation {
    Black = 0x00,
    XorSource = 0x66,
    AndSource = 0x88,
    OrSource = 0xEE,
    Pattern = 0xF0,
    White = 0xFF
};

// The shift binds tighter than the mask: 0x008800C6 gives 0x88, AndSource. Codes without an
// enumerator, such as 0xCC from 0x00CC0020, are valid results too, and callers let them fall
// through their comparisons.
RasterOperation OperationOf(std::uint32_t code)
{
    return static_cast<RasterOperation>(code >> 16 & 0xFF);
}

void CheckRange(const QPainterPath& pixels)
{
    const QRectF bounds = pixels.controlPointRect();
    for (const double side : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}) {
        // Negated rather than written as >=, so that a NaN side fails as well.
        if (!(std::abs(side) < kMaxCoordinate))
            CArchive::Fail();
    }
}

QPainterPath PathOf(const CDoubleRect& rect)
{
    QPainterPath path;
    path.addRect(rect.ToRectF());
    return path;
}

void AddPoints(QPainterPath& path, std::span<const CDoublePoint> points, bool curves)
{
    // A curve takes three points, and one or two left over at the end are dropped: with 7 points
    // the loop runs at 0 and 3 and stops at 6, as 6 + 2 is not below 7. Adding to i instead of
    // subtracting from the unsigned size keeps an empty span from wrapping around.
    for (size_t i = 0; i + (curves ? 2 : 0) < points.size(); i += curves ? 3 : 1) {
        if (curves)
            path.cubicTo(points[i].ToPointF(), points[i + 1].ToPointF(), points[i + 2].ToPointF());
        else
            path.lineTo(points[i].ToPointF());
    }
}

// Sprites are drawn in two passes that leave white or black pixels without effect.
QImage WithTransparent(const QImage& source, QRgb color)
{
    // With four bytes per pixel the rows have no padding, so the whole buffer can be treated as
    // one array. Formats without alpha become fully opaque here, which lets their pixels match a
    // qRgb value.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    std::replace(pixels, pixels + image.sizeInBytes() / sizeof(QRgb), color, QRgb(0));
    return image;
}

// Ignores the wanted height, which Text applies later as a scale. Hinting is off because outlines
// fitted to the grid of this size would be distorted at another.
QFont OutlineFont(const MetafileCanvas::Font& wanted)
{
    QFont font(wanted.faceName);
    font.setPixelSize(kOutlineEm);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

CColor MetafileCanvas::ReadColor(CArchive& record)
{
    return {record.ReadDword(), 255};
}

MetafileCanvas::Pen MetafileCanvas::MakePen(std::uint32_t style, double width, const CColor& color)
{
    constexpr DashKind kinds[] = {DashKind::Solid,   DashKind::Dash,       DashKind::Dot,
                                  DashKind::DashDot, DashKind::DashDotDot, DashKind::NoStroke,
                                  DashKind::Solid,   DashKind::ShortDash,  DashKind::Alternate};
    // Only the low four bits choose the dashes: 0x10002 gives 2, a dotted line. Values 9 to 15 lie
    // beyond the table and become solid.
    const DashKind dashes = (style & 0xF) < std::size(kinds) ? kinds[style & 0xF] : DashKind::Solid;
    if (dashes == DashKind::NoStroke)
        return {std::nullopt};
    // The width stays in logical units here; Paint scales it by the mapping in force when the pen
    // is used.
    return {MetafilePen{color, std::abs(width), dashes}};
}

// An empty optional means that nothing is filled. Styles other than hollow and hatched give the
// opaque color.
MetafileCanvas::Brush MetafileCanvas::MakeBrush(std::uint32_t style, const CColor& color)
{
    constexpr std::uint32_t hollow = 1;
    constexpr std::uint32_t hatched = 2;
    if (style == hollow)
        return {std::nullopt};
    // Hatching covers about a quarter of its area.
    return {CColor(color.GetColorRef(), style == hatched ? 64 : 255)};
}

// A pattern is replaced by its average color, found by smoothly scaling it down to one pixel. A
// null image, as DecodeBitmap returns for data Qt can't read, gives mid-grey.
MetafileCanvas::Brush MetafileCanvas::MakeBrush(const QImage& pattern)
{
    if (pattern.isNull())
        return {CColor(128, 128, 128)};
    return {CColor(pattern.convertToFormat(QImage::Format_RGB32)
                       .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .pixelColor(0, 0))};
}

// Height, angle and weight must have been read already; this consumes the eight bytes after them
// and leaves the record there. The face name isn't read here.
MetafileCanvas::Font MetafileCanvas::MakeFont(int height, int tenthsOfDegree, int weight, CArchive& record)
{
    constexpr int semiBold = 600;
    Font font{{}, height, tenthsOfDegree / 10.0, weight >= semiBold};
    record.Byte(font.italic);
    record.Byte(font.underline);
    record.Byte(font.strikeOut);
    record.Skip(5); // character set, precisions, quality and family
    return font;
}

// Puts a file header before the bitmap and lets Qt decode the result as a BMP file. If bits is
// empty, the pixels are expected in header, right after the masks and palette.
QImage MetafileCanvas::DecodeBitmap(const QByteArray& header, const QByteArray& bits)
{
    constexpr std::uint32_t coreHeaderSize = 12;
    constexpr std::uint32_t infoHeaderSize = 40;
    constexpr std::uint32_t bitFields = 3;

    CArchive info(header);
    const std::uint32_t headerSize = info.ReadDword();
    const bool isCore = headerSize == coreHeaderSize;
    const qint64 width = isCore ? info.ReadWord() : info.ReadInt();
    // Widened before taking the absolute value, because the lowest 32-bit integer has no positive
    // counterpart in 32 bits. A negative height marks rows stored from the top down.
    const qint64 height = std::abs(qint64(isCore ? info.ReadWord() : info.ReadInt()));
    info.Skip(2);
    const int depth = info.ReadWord();
    std::uint32_t compression = 0;
    qint64 colors = 0;
    if (!isCore) {
        compression = info.ReadDword();
        info.Skip(12);
        colors = info.ReadDword();
    }
    // Zero means a full palette: 16 entries at 4 bits, 256 at 8.
    if (colors == 0 && depth <= 8)
        colors = 1 << depth;
    // Only the 40-byte header is followed by three separate color masks; longer ones hold them
    // inside.
    const qint64 masks = compression == bitFields && headerSize == infoHeaderSize ? 12 : 0;
    // For example, a 40-byte header at 4 bits without separate bits puts the pixels at 40 + 16 * 4
    // = 104.
    const qint64 pixelsAt = bits.isEmpty() ? headerSize + masks + colors * (isCore ? 3 : 4) : header.size();
    const qint64 pixelBytes = header.size() + bits.size() - pixelsAt;
    // Run-length coding gives at most 255 pixels for two bytes, apart from skipped ones.
    const bool isPacked = compression != 0 && compression != bitFields;
    // Plain rows are padded to four bytes: 5 pixels at 24 bits take (120 + 31) / 32 * 4 = 16. For
    // packed data this is a loose lower bound per 16 rows: 2000 by 100 pixels need at least 2 * 7
    // = 14 bytes.
    const qint64 rowBytes = isPacked ? (width + 1023) / 1024 : (width * depth + 31) / 32 * 4;
    // Stops a small record from claiming a huge image before Qt allocates it. The zero height test
    // has to precede the division, and dividing avoids a product that could overflow.
    if (width <= 0 || height == 0 || pixelBytes < 0 || rowBytes > pixelBytes / (isPacked ? (height + 15) / 16 : height))
        CArchive::Fail();

    const QByteArray file = BmpFileHeader(static_cast<std::uint32_t>(kBmpFileHeaderSize + header.size() + bits.size()),
                                          static_cast<std::uint32_t>(kBmpFileHeaderSize + pixelsAt));
    return QImage::fromData(file + header + bits, "BMP");
}

// Uses the lowest free number, so a slot that was released is taken again before the table grows.
void MetafileCanvas::StoreInFreeSlot(Object object)
{
    std::uint32_t slot = 0;
    // Keys are distinct and sorted, so if the last one plus 1 equals the count, there are no gaps:
    // 0, 1, 2 gives slot 3 at once. With 0 and 2 the search below finds 1. Without this shortcut,
    // storing many objects would take quadratic time.
    if (!m_objects.empty() && m_objects.rbegin()->first + 1 == m_objects.size())
        slot = static_cast<std::uint32_t>(m_objects.size());
    while (m_objects.contains(slot))
        ++slot;
    Store(slot, std::move(object));
}

// An unknown slot leaves the selection as it is.
void MetafileCanvas::Select(std::uint32_t slot)
{
    if (const auto found = m_objects.find(slot); found != m_objects.end())
        Select(found->second);
}

// The object is copied into the state, so replacing its slot later doesn't affect what is
// selected.
void MetafileCanvas::Select(const Object& object)
{
    if (const auto* pen = std::get_if<Pen>(&object))
        state.pen = *pen;
    else if (const auto* brush = std::get_if<Brush>(&object))
        state.brush = *brush;
    else if (const auto* font = std::get_if<Font>(&object))
        state.font = *font;
}

void MetafileCanvas::Save()
{
    if (m_saved.size() == kMaxSavedStates)
        CArchive::Fail();
    m_saved.push_back(state);
}

// A negative level counts back from the latest state, a positive one from the first, starting at
// 1. With three saved, -1 restores the third and 1 the first. Zero and levels out of range are
// ignored.
void MetafileCanvas::Restore(int level)
{
    const qint64 index = level < 0 ? std::ssize(m_saved) + level : level - 1;
    if (index < 0 || index >= std::ssize(m_saved))
        return;
    state = m_saved[index];
    // The restored state is dropped too, along with those saved after it, so it must be copied out
    // first.
    m_saved.resize(index);
}

void MetafileCanvas::SetBackMode(std::uint32_t mode)
{
    constexpr std::uint32_t opaque = 2;
    state.opaqueBack = mode == opaque;
}

void MetafileCanvas::SetFillMode(std::uint32_t mode)
{
    constexpr std::uint32_t winding = 2;
    state.fillRule = mode == winding ? Qt::WindingFill : Qt::OddEvenFill;
}

// Paint heeds this flag, but Add doesn't, so text and bitmaps outside a path still appear.
void MetafileCanvas::SetMixMode(std::uint32_t mode)
{
    constexpr std::uint32_t noOperation = 11;
    state.drawsNothing = mode == noOperation;
}

CMatrix3 MetafileCanvas::ToPixels() const
{
    // Millimetres per unit of the modes with fixed units, whose y axis points up.
    constexpr double units[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    CDoublePoint scale(1, 1);
    // The enumerators from TenthMm to Twips must stay consecutive and in the order of the table.
    if (state.mapMode >= MapMode::TenthMm && state.mapMode <= MapMode::Twips) {
        const double unit = units[static_cast<int>(state.mapMode) - static_cast<int>(MapMode::TenthMm)];
        scale = pixelsPerMillimetre * CDoublePoint(unit, -unit);
    } else if (state.mapMode == MapMode::Isotropic || state.mapMode == MapMode::Anisotropic) {
        // Isotropic mode uses the smaller magnitude for both axes but keeps their signs: (2, -3)
        // becomes (2, -2).
        scale = state.viewportExtent.DivideByPoint(state.windowExtent);
        if (const double smaller = std::min(std::abs(scale.x), std::abs(scale.y)); state.mapMode == MapMode::Isotropic)
            scale = {std::copysign(smaller, scale.x), std::copysign(smaller, scale.y)};
    }
    CMatrix3 page = CMatrix3::Scaling(scale.x, scale.y);
    // Gives (logical - window origin) * scale + viewport origin. With window origin 100, scale 2
    // and viewport origin 10, 150 maps to 110.
    page.SetTranslation(state.viewportOrigin - state.windowOrigin * scale);
    const CMatrix3 matrix = state.world.Concatenated(page);
    // The comparison is false for NaN and infinity, so extents that lead to such elements fail
    // here.
    if (!std::ranges::all_of(matrix.GetElements(), [](double element) { return std::abs(element) < 1e15; }))
        CArchive::Fail();
    return matrix;
}

QPainterPath MetafileCanvas::Mapped(const QPainterPath& path) const
{
    return ToPixels().ToQTransform().map(path);
}

// The region is in pixels. An absent clip means no limit; the large rectangle takes its place
// where an operation needs a path to work on.
void MetafileCanvas::Clip(const QPainterPath& region, Combine combine)
{
    const QPainterPath everything = PathOf({-kMaxCoordinate, -kMaxCoordinate, kMaxCoordinate, kMaxCoordinate});
    const QPainterPath old = state.clip.value_or(everything);
    if (combine == Combine::Replace || (combine == Combine::Intersect && !state.clip))
        state.clip = region;
    else if (combine == Combine::Intersect)
        state.clip = old & region;
    else if (combine == Combine::Unite)
        state.clip = old | region;
    else if (combine == Combine::Xor)
        state.clip = (old - region) | (region - old);
    else if (combine == Combine::Subtract)
        state.clip = old - region;
}

// Mapped at once, so later changes to the mapping don't move the clip.
void MetafileCanvas::ClipToRect(const CDoubleRect& rect, Combine combine)
{
    Clip(Mapped(PathOf(rect)), combine);
}

void MetafileCanvas::MoveTo(const CDoublePoint& point)
{
    state.position = point;
    if (m_isCollecting)
        m_path.moveTo(ToPixels().TransformPoint(point).ToPointF());
}

// Starts at the current position, in logical units, and leaves it at the last point actually drawn
// to.
void MetafileCanvas::DrawTo(std::span<const CDoublePoint> points, bool curves)
{
    QPainterPath path(state.position.ToPointF());
    AddPoints(path, points, curves);
    state.position = CDoublePoint(path.currentPosition());
    Figure(path, false, true);
}

void MetafileCanvas::Curves(const CDoublePointArray& points)
{
    if (points.empty())
        return;
    QPainterPath path(points.front().ToPointF());
    AddPoints(path, std::span(points).subspan(1), true);
    Figure(path, false);
}

// The figures share one path so that the fill rule applies across them, letting an inner figure
// cut a hole in an outer one.
void MetafileCanvas::Polygons(const std::vector<CDoublePointArray>& figures, bool closed)
{
    QPainterPath path;
    path.setFillRule(state.fillRule);
    for (const CDoublePointArray& figure : figures) {
        if (figure.size() < 2)
            continue;
        path.moveTo(figure.front().ToPointF());
        AddPoints(path, figure, false);
        if (closed)
            path.closeSubpath();
    }
    Figure(path, closed);
}

void MetafileCanvas::Rectangle(const CDoubleRect& box, const CDoublePoint& cornerEllipse)
{
    QPainterPath path;
    // The argument is the full size of the corner ellipse, whereas Qt expects radii: 20 becomes
    // 10.
    path.addRoundedRect(box.ToRectF(), std::abs(cornerEllipse.x) / 2, std::abs(cornerEllipse.y) / 2);
    Figure(path, true);
}

void MetafileCanvas::Ellipse(const CDoubleRect& box)
{
    QPainterPath path;
    path.addEllipse(box.ToRectF());
    Figure(path, true);
}

void MetafileCanvas::Arc(const CDoubleRect& box, const CDoublePoint& start, const CDoublePoint& end, ArcKind kind)
{
    // Also keeps angleOf from dividing by zero.
    if (box.Width() == 0 || box.Height() == 0)
        return;
    const auto angleOf = [&](const CDoublePoint& point) {
        // Dividing by the box size turns the ellipse into a circle, so a point off the curve still
        // gives the right angle. The sign changes because Qt counts angles counter-clockwise with
        // y pointing down.
        return -(point - box.GetCenter()).DivideByPoint(box.GetSize()).AngleDegrees();
    };
    const double from = angleOf(start);
    // The direction is that seen in the picture, whichever way the axes point.
    const double direction = state.clockwiseArcs != (ToPixels().Determinant() < 0) ? -1 : 1;
    // Adding 720 keeps the argument of fmod positive. From 90 to 0 degrees, direction 1 gives 630,
    // hence 270, and direction -1 gives 810, hence 90. Equal angles mean the whole ellipse.
    double sweep = std::fmod((angleOf(end) - from) * direction + 720, 360.0);
    if (IsAlmostZero(sweep))
        sweep = 360;

    // arcTo draws a line from the path's position to the start of the arc. Pie needs it from the
    // centre and FromPen from the current position; for the other kinds arcMoveTo prevents it.
    QPainterPath path((kind == ArcKind::Pie ? box.GetCenter() : state.position).ToPointF());
    if (kind == ArcKind::Open || kind == ArcKind::Chord)
        path.arcMoveTo(box.ToRectF(), from);
    path.arcTo(box.ToRectF(), from, sweep * direction);
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    if (closed)
        path.closeSubpath();
    if (kind == ArcKind::FromPen)
        state.position = CDoublePoint(path.currentPosition());
    Figure(path, closed, kind == ArcKind::FromPen);
}

void MetafileCanvas::Pixel(const CDoublePoint& point, const CColor& color)
{
    // The square is built after mapping, so it covers one pixel at any scale.
    const CDoublePoint corner = ToPixels().TransformPoint(point);
    Add({PathOf({corner, corner + CDoublePoint(1, 1)}), color});
}

void MetafileCanvas::Fill(const QPainterPath& area, const std::optional<CColor>& color)
{
    if (color)
        Add({Mapped(area), color});
}

void MetafileCanvas::FillRect(const CDoubleRect& box, const std::optional<CColor>& color)
{
    Fill(PathOf(box), color);
}

void MetafileCanvas::Text(const CDoublePoint& point, const QString& text, std::span<const int> advances)
{
    const QFont font = OutlineFont(state.font);
    const QFontMetricsF metrics(font);
    const double height = state.font.height != 0 ? state.font.height : kDefaultFontHeight / ToPixels().GetScale().y;
    // Logical units per outline unit. A negative height is that of the em, so -512 gives 0.5; a
    // positive one includes ascent and descent and is divided by the font's full height.
    const double unit = height < 0 ? -height / kOutlineEm : height / metrics.height();
    if (text.isEmpty() || !std::isfinite(unit) || unit <= 0)
        return;

    QPainterPath glyphs;
    glyphs.setFillRule(Qt::WindingFill);
    double width = 0;
    // Right-to-left text is laid out as a whole, since placing characters singly would lose their
    // order and joining.
    if (std::ssize(advances) < text.size() || text.isRightToLeft()) {
        glyphs.addText(0, 0, font, text);
        width = metrics.horizontalAdvance(text);
    } else {
        // Advances are in logical units and converted to outline units: 10 at a unit of 0.5 moves
        // by 20. A surrogate pair is drawn at its first half, but the advances of both halves
        // count.
        for (qsizetype i = 0; i < text.size(); width += advances[i++] / unit) {
            if (!text[i].isLowSurrogate())
                glyphs.addText(width, 0, font, text.mid(i, text[i].isHighSurrogate() ? 2 : 1));
        }
    }

    const std::uint32_t across = state.textAlign & kAlignCentre;
    const std::uint32_t down = state.textAlign & kAlignBaseline;
    const double left = across == kAlignCentre ? -width / 2 : across == kAlignRight ? -width : 0;
    const double baseline = down == kAlignBaseline ? 0 : down == kAlignBottom ? -metrics.descent() : metrics.ascent();
    const bool followsPosition = state.textAlign & kAlignUpdatesPosition;
    // Text stays upright when the y axis points up.
    CMatrix3 toLogical = CMatrix3::Translation({left, baseline}).Concatenate(CMatrix3::Rotation(-state.font.degrees));
    // The order matters: the text is shifted for its alignment, turned about the reference point,
    // scaled, and only then moved into place.
    toLogical.Concatenate(CMatrix3::Scaling(unit, ToPixels().Determinant() < 0 ? -unit : unit));
    toLogical.Translate(followsPosition ? state.position : point);
    // Left-aligned text moves the position on by its width, right-aligned text back by it (width -
    // 2 * width), and centred text not at all.
    if (followsPosition)
        state.position += toLogical.TransformVector({width + 2 * left, 0});

    const QTransform transform = toLogical.ToQTransform();
    if (m_isCollecting)
        return Figure(transform.map(glyphs), true);
    // Added before the glyphs so that they lie on top of the background.
    if (state.opaqueBack)
        Fill(transform.map(PathOf({0, -metrics.ascent(), width, metrics.descent()})), state.backColor);
    // Maps from units of one em, so the text can be placed without knowing the outline size.
    const CMatrix3 fromEms = CMatrix3::Scaling(kOutlineEm, kOutlineEm).Concatenate(toLogical).Concatenate(ToPixels());
    Add({.path = Mapped(transform.map(glyphs)),
         .fill = state.textColor,
         .text =
             MetafileText{text, state.font.faceName, state.font.bold, state.font.italic, state.textColor, fromEms}});
}

void MetafileCanvas::Bitmap(const QImage& whole, const QRect& source, const QRect& target,
                            std::uint32_t rasterOperation)
{
    const QRectF from(source), to(target);
    // The source may be flipped or reach outside the image. Only the crop uses the normalized
    // rectangle; the matrix keeps the original one and thus the mirroring.
    const QRect visible = (from.normalized() & QRectF(whole.rect())).toRect();
    if (visible.isEmpty())
        return;
    QImage image = whole.copy(visible);
    if (const RasterOperation operation = OperationOf(rasterOperation); operation == RasterOperation::AndSource)
        image = WithTransparent(image, qRgb(255, 255, 255));
    else if (operation == RasterOperation::OrSource || operation == RasterOperation::XorSource)
        image = WithTransparent(image, qRgb(0, 0, 0));

    CMatrix3 matrix;
    matrix.SetRectToRect({from.left(), from.top(), from.right(), from.bottom()},
                         {to.left(), to.top(), to.right(), to.bottom()});
    // The cropped image starts at 0, so it is first moved back to its place in the source. If the
    // source starts at -2 and is 10 wide, the image begins a fifth of the way into the target.
    matrix = CMatrix3::Translation(visible.topLeft()).Concatenate(matrix).Concatenate(ToPixels());
    Add({.path = matrix.ToQTransform().map(PathOf(CDoubleRect(0, 0, image.width(), image.height()))),
         .image = image,
         .imageMatrix = matrix});
}

void MetafileCanvas::PaintWithoutBitmap(const QRect& target, std::uint32_t rasterOperation)
{
    // QRect's own bottom right corner is one less than left plus width; going through QRectF gives
    // the true edge. Operations not handled below draw nothing.
    const CDoubleRect box(target.topLeft(), CDoublePoint(QRectF(target).bottomRight()));
    if (const RasterOperation operation = OperationOf(rasterOperation); operation == RasterOperation::Pattern)
        FillRect(box, state.brush.color);
    else if (operation == RasterOperation::Black || operation == RasterOperation::White)
        FillRect(box, operation == RasterOperation::Black ? CColor() : CColor(255, 255, 255));
}

void MetafileCanvas::BeginPath()
{
    m_path.clear();
    m_isCollecting = true;
}

void MetafileCanvas::CloseFigure()
{
    if (m_isCollecting)
        m_path.closeSubpath();
}

// Ends collecting and leaves m_path empty. The fill rule is the one in force now, not at
// BeginPath.
QPainterPath MetafileCanvas::TakePath()
{
    m_isCollecting = false;
    m_path.setFillRule(state.fillRule);
    CheckRange(m_path);
    return std::exchange(m_path, {});
}

void MetafileCanvas::PaintPath(bool filled, bool stroked)
{
    Paint(TakePath(), filled, stroked);
}

// While collecting, consecutive lines from the current position are joined into one subpath, so
// that CloseFigure returns to the first point of them all. If the mapping changed in between, the
// ends no longer meet and a new subpath starts.
void MetafileCanvas::Figure(const QPainterPath& path, bool filled, bool continues)
{
    const QPainterPath pixels = Mapped(path);
    if (!m_isCollecting)
        Paint(pixels, filled, true);
    else if (continues && m_path.elementCount() > 0 && !pixels.isEmpty() &&
             m_path.currentPosition() == pixels.elementAt(0))
        m_path.connectPath(pixels);
    else
        m_path.addPath(pixels);
}

void MetafileCanvas::Paint(const QPainterPath& pixels, bool filled, bool stroked)
{
    MetafileItem item{pixels, filled ? state.brush.color : std::nullopt, stroked ? state.pen.line : std::nullopt};
    if (item.pen)
        item.pen->width = std::min(item.pen->width * ToPixels().GetScale().x, kMaxCoordinate);
    if ((item.fill || item.pen) && !state.drawsNothing)
        Add(std::move(item));
}

void MetafileCanvas::Add(MetafileItem item)
{
    if (item.path.isEmpty())
        return;
    CheckRange(item.path);
    const double margin = item.pen ? item.pen->width / 2 : 0;
    // The clip is left out when the item lies wholly inside it. The margin allows for the half of
    // the stroke outside the path, and the tiny extra keeps the box of a flat line from being
    // empty.
    if (state.clip &&
        !state.clip->contains(item.path.controlPointRect().adjusted(-margin, -margin, margin + 1e-6, margin + 1e-6)))
        item.clip = state.clip;
    m_items.push_back(std::move(item));
}

} // namespace zanvo
