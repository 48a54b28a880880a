/*
 * Replays the records of an enhanced metafile on a canvas and answers the items that this leaves
 * behind. The parser walks the file from record to record and gives each a player of its own,
 * which reads the fields and calls the canvas or changes its state. Position, clip, matrices and
 * created objects live in the canvas and carry over, so records must be played in file order.
 * Fields have no tags: the order of the reads is the format. An archive exception on the way ends
 * the parse without a picture.
 */
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "shapes/metafile/MetafileCanvas.h"

namespace zanvo {

namespace {

using Canvas = MetafileCanvas;

// The values are the type numbers in the file. Entries without a number count on from the one
// above, so an entry put in the middle shifts those after it unless they get numbers of their own.
// A type not listed here plays without effect.
enum class Record : std::uint32_t {
    Header = 1,
    PolyBezier,
    Polygon,
    Polyline,
    PolyBezierTo,
    PolylineTo,
    PolyPolyline,
    PolyPolygon,
    WindowExtent,
    WindowOrigin,
    ViewportExtent,
    ViewportOrigin,
    End = 14,
    Pixel,
    MapMode = 17,
    BackMode,
    FillMode,
    MixMode,
    TextAlign = 22,
    TextColor = 24,
    BackColor,
    OffsetClip,
    MoveTo,
    ExcludeClip = 29,
    IntersectClip,
    ScaleViewport,
    ScaleWindow,
    Save,
    Restore,
    SetWorld,
    ModifyWorld,
    SelectObject,
    CreatePen,
    CreateBrush,
    DeleteObject,
    AngleArc,
    Ellipse,
    Rectangle,
    RoundRect,
    Arc,
    Chord,
    Pie,
    LineTo = 54,
    ArcTo,
    PolyDraw,
    ArcDirection,
    BeginPath = 59,
    EndPath,
    CloseFigure,
    FillPath,
    StrokeAndFillPath,
    StrokePath,
    ClipToPath = 67,
    AbortPath,
    FillRegion = 71,
    PaintRegion = 74,
    ClipToRegion,
    CopyBitmap,
    StretchBitmap,
    PlaceBitmapRows = 80,
    StretchBitmapRows,
    CreateFont,
    NarrowText,
    WideText,
    // The seven records from PolyBezier on, with 16-bit points.
    FirstShortPoly = 85,
    LastShortPoly = 91,
    ShortPolyDraw,
    CreateMonoBrush,
    CreatePatternBrush,
    CreateExtendedPen,
};

constexpr std::uint32_t kSignature = 0x464D4520;
constexpr int kRecordHeaderSize = 8;
constexpr int kRectSize = 16;
// Set in an object number that names a built-in object instead of a slot: 0x80000005 is built-in
// number 5, the empty brush.
constexpr std::uint32_t kStockObject = 0x80000000;

// Numbers below 5 pick a grey, so 2 gives 128. The built-in fonts all become the same default
// font, and a number that fits nothing gives a default object.
Canvas::Object StockObject(std::uint32_t number)
{
    constexpr int greys[] = {255, 192, 128, 64, 0};
    enum : std::uint32_t { NoBrush = 5, WhitePen, BlackPen, NoPen, FirstFont = 10, Palette = 15, LastFont = 17 };
    if (number < NoBrush)
        return Canvas::Brush{CColor(greys[number], greys[number], greys[number])};
    switch (number) {
    case NoBrush: return Canvas::Brush{std::nullopt};
    case WhitePen: return Canvas::Pen{MetafilePen{CColor(255, 255, 255)}};
    case BlackPen: return Canvas::Pen();
    case NoPen: return Canvas::Pen{std::nullopt};
    default: return number >= FirstFont && number <= LastFont && number != Palette ? Canvas::Font() : Canvas::Object();
    }
}

// Plays one record onto the canvas.
class RecordPlayer {
public:
    // The archive holds the whole record, header included, because offsets in the fields count
    // from its start; only the reading begins behind the type and size.
    RecordPlayer(Canvas& canvas, const QByteArray& record) : m_canvas(canvas), m_state(canvas.state), m_in(record)
    {
        m_in.Skip(kRecordHeaderSize);
    }

    void ReadHeader(MetafilePicture& picture)
    {
        const CDoubleRect bounds = Rect();
        const CDoubleRect frame = Rect();
        if (m_in.ReadDword() != kSignature)
            CArchive::Fail();
        m_in.Skip(28);
        const CDoublePoint pixels = Point();
        // A device size of zero or less in either direction leaves the canvas its own resolution
        // and avoids a division by zero.
        if (const CDoublePoint millimetres = Point(); std::min({pixels.x, pixels.y, millimetres.x, millimetres.y}) > 0)
            m_canvas.pixelsPerMillimetre = pixels.DivideByPoint(millimetres);
        // The frame is in hundredths of a millimetre. With 1920 pixels on 480 millimetres the
        // scale is 0.04, so a frame 2500 wide becomes 100 pixels. An empty frame gives way to the
        // bounds.
        const CDoublePoint scale = m_canvas.pixelsPerMillimetre / 100;
        picture.frame =
            frame.Width() > 0 && frame.Height() > 0 ? CMatrix3::Scaling(scale.x, scale.y).TransformRect(frame) : bounds;
        picture.statedSize = QSize(RoundToInt(bounds.Width()), RoundToInt(bounds.Height()));
    }

    void Play(Record type)
    {
        // The 16-bit types run parallel to the wide ones: 88 is three past 85, so it plays as 5,
        // PolyBezierTo. The flag tells Points to read short coordinates.
        if (type >= Record::FirstShortPoly && type <= Record::LastShortPoly) {
            m_hasShortPoints = true;
            type = static_cast<Record>(qToUnderlying(type) - qToUnderlying(Record::FirstShortPoly) +
                                       qToUnderlying(Record::PolyBezier));
        }
        PlayState(type);
        PlayObject(type);
        PlayFigure(type);
        PlayPathOrRegion(type);
        PlayContent(type);
    }

private:
    void PlayState(Record type)
    {
        switch (type) {
        case Record::WindowExtent: m_state.windowExtent = Point(); break;
        case Record::WindowOrigin: m_state.windowOrigin = Point(); break;
        case Record::ViewportExtent: m_state.viewportExtent = Point(); break;
        case Record::ViewportOrigin: m_state.viewportOrigin = Point(); break;
        case Record::ScaleViewport: return ScaleExtent(m_state.viewportExtent);
        case Record::ScaleWindow: return ScaleExtent(m_state.windowExtent);
        case Record::MapMode: return m_in.Int(m_state.mapMode);
        case Record::BackMode: return m_canvas.SetBackMode(m_in.ReadDword());
        case Record::FillMode: return m_canvas.SetFillMode(m_in.ReadDword());
        case Record::MixMode: return m_canvas.SetMixMode(m_in.ReadDword());
        case Record::TextAlign: return m_in.Dword(m_state.textAlign);
        case Record::TextColor: m_state.textColor = Canvas::ReadColor(m_in); break;
        case Record::BackColor: m_state.backColor = Canvas::ReadColor(m_in); break;
        case Record::ArcDirection: m_state.clockwiseArcs = m_in.ReadDword() == 2; break;
        case Record::Save: return m_canvas.Save();
        case Record::Restore: return m_canvas.Restore(m_in.ReadInt());
        case Record::SetWorld: m_state.world = Matrix(); break;
        case Record::ModifyWorld: return ModifyWorld();
        default: break;
        }
    }

    void PlayObject(Record type)
    {
        switch (type) {
        case Record::SelectObject:
            if (const std::uint32_t slot = m_in.ReadDword(); slot & kStockObject)
                m_canvas.Select(StockObject(slot & ~kStockObject));
            else
                m_canvas.Select(slot);
            break;
        case Record::DeleteObject: return m_canvas.Delete(m_in.ReadDword());
        case Record::CreatePen: return Create(&RecordPlayer::Pen);
        case Record::CreateExtendedPen: return Create(&RecordPlayer::ExtendedPen);
        case Record::CreateBrush: return Create(&RecordPlayer::Brush);
        case Record::CreateMonoBrush:
        case Record::CreatePatternBrush: return Create(&RecordPlayer::PatternBrush);
        case Record::CreateFont: return Create(&RecordPlayer::Font);
        default: break;
        }
    }

    void PlayFigure(Record type)
    {
        switch (type) {
        case Record::PolyBezier: return m_canvas.Curves(CountedPoints());
        case Record::Polygon:
        case Record::Polyline: return m_canvas.Polygons({CountedPoints()}, type == Record::Polygon);
        case Record::PolyBezierTo:
        case Record::PolylineTo: return m_canvas.DrawTo(CountedPoints(), type == Record::PolyBezierTo);
        case Record::PolyPolyline:
        case Record::PolyPolygon: return m_canvas.Polygons(Figures(), type == Record::PolyPolygon);
        case Record::PolyDraw:
        case Record::ShortPolyDraw: return PolyDraw(type == Record::ShortPolyDraw);
        case Record::MoveTo: return m_canvas.MoveTo(Point());
        case Record::LineTo: return m_canvas.DrawTo(Points(1), false);
        case Record::Ellipse: return m_canvas.Ellipse(Rect());
        case Record::Rectangle:
        case Record::RoundRect: {
            // Read into a variable first, since C++ leaves the order in which call arguments are
            // evaluated open and the corner size stands behind the box.
            const CDoubleRect box = Rect();
            return m_canvas.Rectangle(box, type == Record::RoundRect ? Point() : CDoublePoint());
        }
        case Record::Arc: return Arc(Canvas::ArcKind::Open);
        case Record::Chord: return Arc(Canvas::ArcKind::Chord);
        case Record::Pie: return Arc(Canvas::ArcKind::Pie);
        case Record::ArcTo: return Arc(Canvas::ArcKind::FromPen);
        case Record::AngleArc: return AngleArc();
        case Record::Pixel: {
            const CDoublePoint point = Point();
            return m_canvas.Pixel(point, Canvas::ReadColor(m_in));
        }
        default: break;
        }
    }

    void PlayPathOrRegion(Record type)
    {
        switch (type) {
        case Record::BeginPath: return m_canvas.BeginPath();
        case Record::EndPath: return m_canvas.EndPath();
        case Record::CloseFigure: return m_canvas.CloseFigure();
        case Record::AbortPath: return m_canvas.PaintPath(false, false);
        case Record::FillPath:
        case Record::StrokeAndFillPath:
        case Record::StrokePath: return m_canvas.PaintPath(type != Record::StrokePath, type != Record::FillPath);
        case Record::ClipToPath:
            return m_canvas.Clip(m_canvas.TakePath(), static_cast<Canvas::Combine>(m_in.ReadInt()));
        case Record::ExcludeClip: return m_canvas.ClipToRect(Rect(), Canvas::Combine::Subtract);
        case Record::IntersectClip: return m_canvas.ClipToRect(Rect(), Canvas::Combine::Intersect);
        case Record::ClipToRegion: return ClipToRegion();
        case Record::OffsetClip:
            // The offset is in the record's units and the clip in pixels. Transforming it as a
            // vector leaves out the matrix's translation.
            if (m_state.clip)
                m_state.clip->translate(m_canvas.ToPixels().TransformVector(Point()).ToPointF());
            break;
        case Record::FillRegion:
        case Record::PaintRegion: return PaintRegion(type == Record::FillRegion);
        default: break;
        }
    }

    void PlayContent(Record type)
    {
        if (type == Record::CopyBitmap || type == Record::StretchBitmap)
            CopyBitmap(type == Record::StretchBitmap);
        else if (type == Record::PlaceBitmapRows || type == Record::StretchBitmapRows)
            BitmapRows(type == Record::StretchBitmapRows);
        else if (type == Record::NarrowText || type == Record::WideText)
            Text(type == Record::WideText);
    }

    // The braces matter: they fix the evaluation from left to right, so x is read before y.
    // Parentheses would leave the order to the compiler.
    CDoublePoint Point() { return CDoublePoint{double(m_in.ReadInt()), double(m_in.ReadInt())}; }

    CDoubleRect Rect()
    {
        const CDoublePoint first = Point();
        return {first, Point()};
    }

    // Limited so that sums of two coordinates cannot overflow.
    QPoint PixelPair()
    {
        constexpr int limit = 1 << 29;
        return QPoint{std::clamp(m_in.ReadInt(), -limit, limit), std::clamp(m_in.ReadInt(), -limit, limit)};
    }

    static QRect RectOf(const QPoint& corner, const QPoint& size)
    {
        return {corner.x(), corner.y(), size.x(), size.y()};
    }

    CMatrix3 Matrix()
    {
        return CMatrix3{m_in.ReadFloat(), m_in.ReadFloat(), m_in.ReadFloat(),
                        m_in.ReadFloat(), m_in.ReadFloat(), m_in.ReadFloat()};
    }

    CDoublePointArray Points(std::uint32_t count)
    {
        // The count comes from the file, so it is checked with the size of a point, 4 or 8 bytes,
        // before an array of that length is made.
        CDoublePointArray points(m_in.CheckCount(count, m_hasShortPoints ? 4 : 8));
        for (CDoublePoint& point : points)
            point = m_hasShortPoints ? CDoublePoint{double(m_in.ReadShort()), double(m_in.ReadShort())} : Point();
        return points;
    }

    CDoublePointArray CountedPoints()
    {
        m_in.Skip(kRectSize);
        return Points(m_in.ReadDword());
    }

    std::vector<CDoublePointArray> Figures()
    {
        m_in.Skip(kRectSize);
        // The record holds the number of figures, the number of all points, the length of each
        // figure, then the points in one run. With lengths 3 and 4 the first three points go to
        // one figure and the next four to another.
        std::vector<std::uint32_t> counts(m_in.CheckCount(m_in.ReadDword(), 4));
        m_in.Skip(4);
        for (std::uint32_t& count : counts)
            m_in.Dword(count);
        std::vector<CDoublePointArray> figures;
        for (const std::uint32_t count : counts)
            figures.push_back(Points(count));
        return figures;
    }

    // The offset counts from the start of the record.
    QByteArray Slice(qint64 offset, qint64 size) const
    {
        // The sum has 64 bits, so two large 32-bit fields cannot wrap round to a small end. An
        // empty part passes with any offset.
        if (size != 0 && offset + size > m_in.Size())
            CArchive::Fail();
        return m_in.Data().mid(offset, size);
    }

    QByteArray LocatedBytes()
    {
        const std::uint32_t offset = m_in.ReadDword();
        return Slice(offset, m_in.ReadDword());
    }

    // Nothing when the record has no bitmap.
    std::optional<QImage> Bitmap()
    {
        // Both pairs are read even if the header turns out empty, because callers go on reading
        // the fields behind them.
        const QByteArray header = LocatedBytes();
        const QByteArray bits = LocatedBytes();
        return header.isEmpty() ? std::nullopt : std::optional(Canvas::DecodeBitmap(header, bits));
    }

    void ScaleExtent(CDoublePoint& extent)
    {
        // Each pair is a multiplier and a divisor: an extent of 200 with 3 and 2 becomes 300.
        const CDoublePoint x = Point();
        const CDoublePoint y = Point();
        extent = (extent * CDoublePoint(x.x, y.x)).DivideByPoint({x.y, y.y});
    }

    void ModifyWorld()
    {
        enum { Reset = 1, Prepend, Append, Set };
        const CMatrix3 matrix = Matrix();
        // The matrix stands before the mode and is read even for Reset. Prepend applies the new
        // matrix before the current one, Append after it; an unknown mode changes nothing.
        switch (m_in.ReadDword()) {
        case Reset: m_state.world = {}; break;
        case Prepend: m_state.world = matrix.Concatenated(m_state.world); break;
        case Append: m_state.world.Concatenate(matrix); break;
        case Set: m_state.world = matrix; break;
        }
    }

    void Create(Canvas::Object (RecordPlayer::*read)())
    {
        const std::uint32_t slot = m_in.ReadDword();
        m_canvas.Store(slot, (this->*read)());
    }

    Canvas::Object Pen()
    {
        const std::uint32_t style = m_in.ReadDword();
        const double width = Point().x;
        return Canvas::MakePen(style, width, Canvas::ReadColor(m_in));
    }

    Canvas::Object ExtendedPen()
    {
        constexpr std::uint32_t geometric = 0x10000;
        m_in.Skip(16);
        const std::uint32_t style = m_in.ReadDword();
        const std::uint32_t width = m_in.ReadDword();
        // Style and colour stand here as in a brush record, so the same reader serves. A brush
        // without colour makes a pen that draws nothing. A width of 30 stays 30 with the geometric
        // bit and becomes 0 without it.
        const std::optional<CColor> color = std::get<Canvas::Brush>(Brush()).color;
        return color ? Canvas::MakePen(style, style & geometric ? width : 0, *color) : Canvas::Pen{std::nullopt};
    }

    Canvas::Object Brush()
    {
        const std::uint32_t style = m_in.ReadDword();
        return Canvas::MakeBrush(style, Canvas::ReadColor(m_in));
    }

    Canvas::Object PatternBrush()
    {
        m_in.Skip(4);
        return Canvas::MakeBrush(Bitmap().value_or(QImage()));
    }

    Canvas::Object Font()
    {
        const int height = m_in.ReadInt();
        m_in.Skip(4);
        const int angle = m_in.ReadInt();
        m_in.Skip(4);
        Canvas::Font font = Canvas::MakeFont(height, angle, m_in.ReadInt(), m_in);
        // A field of 32 characters, cut at the first zero. The limit to the bytes left lets a
        // shorter record through.
        font.faceName = WideText(m_in.Read(std::min<qsizetype>(64, m_in.BytesLeft()))).section(QChar(0), 0, 0);
        return font;
    }

    static QString WideText(const QByteArray& bytes)
    {
        // An odd last byte is dropped: 5 bytes give 2 characters.
        QString text(bytes.size() / 2, QChar());
        std::memcpy(text.data(), bytes.constData(), text.size() * 2);
        return text;
    }

    void Arc(Canvas::ArcKind kind)
    {
        const CDoubleRect box = Rect();
        const CDoublePoint start = Point();
        m_canvas.Arc(box, start, Point(), kind);
    }

    void AngleArc()
    {
        const CDoublePoint centre = Point();
        CDoubleRect box(centre, centre);
        box.Inflate(m_in.ReadDword());
        const double start = m_in.ReadFloat();
        const double sweep = m_in.ReadFloat();
        if (!std::isfinite(start + sweep))
            CArchive::Fail();
        // The canvas takes arcs by points, not angles, so each angle becomes a point one unit from
        // the centre.
        const auto towards = [&](double degrees) {
            return centre + CMatrix3::Rotation(-degrees).TransformPoint({1, 0});
        };
        // The sign of the sweep sets the direction, and a mirroring matrix flips it: -90 degrees
        // runs clockwise, but not when the determinant is negative. The state's own direction is
        // put back below, since later arcs rely on it.
        const bool wasClockwise =
            std::exchange(m_state.clockwiseArcs, (sweep < 0) != (m_canvas.ToPixels().Determinant() < 0));
        m_canvas.Arc(box, towards(start), towards(start + std::clamp(sweep, -360.0, 360.0)), Canvas::ArcKind::FromPen);
        m_state.clockwiseArcs = wasClockwise;
    }

    void PolyDraw(bool hasShortPoints)
    {
        enum { Closes = 1, Curve = 4, Move = 6 };
        // ShortPolyDraw lies outside the range that Play converts, so the flag is set here.
        m_hasShortPoints = hasShortPoints;
        const CDoublePointArray points = CountedPoints();
        const QByteArray kinds = m_in.Read(std::ssize(points));
        CDoublePoint start = m_state.position;
        // Each point has a kind byte, whose lowest bit closes the figure. For 6, 4, 4, 5 the first
        // point is a move and the next three are one curve; i ends on the third of these, whose
        // set bit draws a line back to the start.
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const int kind = kinds[i] & ~Closes;
            const qsizetype count = kind == Curve ? 3 : 1;
            if (i + count > kinds.size())
                CArchive::Fail();
            if (kind == Move)
                m_canvas.MoveTo(start = points[i]);
            else
                m_canvas.DrawTo(std::span(points).subspan(i, count), kind == Curve);
            i += count - 1;
            if (kinds[i] & Closes)
                m_canvas.DrawTo(std::span(&start, 1), false);
        }
    }

    QPainterPath Region()
    {
        m_in.Skip(8);
        const std::uint32_t count = m_in.ReadDword();
        m_in.Skip(4 + kRectSize);
        QPainterPath region;
        for (int left = m_in.CheckCount(count, kRectSize); left > 0; --left)
            region.addRect(Rect().ToRectF());
        return region;
    }

    void ClipToRegion()
    {
        // No region data means no clip at all, whatever the mode says.
        const bool hasRegion = m_in.ReadDword() != 0;
        const auto combine = static_cast<Canvas::Combine>(m_in.ReadInt());
        if (hasRegion)
            m_canvas.Clip(Region(), combine);
        else
            m_state.clip.reset();
    }

    void PaintRegion(bool namesBrush)
    {
        m_in.Skip(kRectSize + 4);
        // Saved so that a brush selected for this record alone is given up again afterwards.
        m_canvas.Save();
        if (namesBrush)
            PlayObject(Record::SelectObject);
        m_canvas.Fill(Region(), m_state.brush.color);
        m_canvas.Restore(-1);
    }

    void CopyBitmap(bool stretches)
    {
        m_in.Skip(kRectSize);
        const QPoint corner = PixelPair();
        const QPoint size = PixelPair();
        const std::uint32_t operation = m_in.ReadDword();
        const QPoint sourceCorner = PixelPair();
        m_in.Skip(32);
        // The size of a stretched source stands behind the bitmap's fields, so it is read only
        // once Bitmap has run.
        if (const std::optional<QImage> image = Bitmap())
            m_canvas.Bitmap(*image, RectOf(sourceCorner, stretches ? PixelPair() : size), RectOf(corner, size),
                            operation);
        else
            m_canvas.PaintWithoutBitmap(RectOf(corner, size), operation);
    }

    void BitmapRows(bool stretches)
    {
        m_in.Skip(kRectSize);
        const QPoint corner = PixelPair();
        const QPoint sourceCorner = PixelPair();
        const QPoint sourceSize = PixelPair();
        const std::optional<QImage> image = Bitmap();
        m_in.Skip(4);
        // A record that does not stretch has neither operation nor target size: it copies at the
        // size of the source.
        const std::uint32_t operation = stretches ? m_in.ReadDword() : Canvas::kCopySource;
        const QRect target = RectOf(corner, stretches ? PixelPair() : sourceSize);
        // Source rows count from the bottom edge, unlike those of QImage, so the rectangle is
        // converted first.
        if (image)
            m_canvas.Bitmap(*image, Canvas::FromBottom(*image, RectOf(sourceCorner, sourceSize)), target, operation);
        else
            m_canvas.PaintWithoutBitmap(target, operation);
    }

    void Text(bool isWide)
    {
        enum { Opaque = 0x2, GlyphIndexes = 0x10, NoRect = 0x100, VerticalAdvances = 0x2000 };
        m_in.Skip(kRectSize + 12);
        const CDoublePoint point = Point();
        // Held in 64 bits, so that the byte lengths made from it cannot wrap: 0x40000000 times 4
        // would be 0 in 32 bits.
        const qint64 length = m_in.ReadDword();
        const QByteArray characters = Slice(m_in.ReadDword(), length * (isWide ? 2 : 1));
        const std::uint32_t options = m_in.ReadDword();
        // Without NoRect the rectangle is in the record and must be read, even when it is not
        // filled, to reach the offset of the advances.
        if (!(options & NoRect))
            m_canvas.FillRect(Rect(), options & Opaque ? std::optional(m_state.backColor) : std::nullopt);
        // Glyph numbers mean nothing without the very font that they came from.
        if (options & GlyphIndexes)
            return;
        const QString text = isWide ? WideText(characters) : AnsiToWide(characters);
        std::vector<int> advances;
        // Advances are used only if they pair with the characters. Narrow text can decode to fewer
        // characters than bytes, and VerticalAdvances stores two numbers for each; the canvas then
        // gets an empty list.
        if (const std::uint32_t offset = m_in.ReadDword();
            offset != 0 && text.size() == length && !(options & VerticalAdvances)) {
            for (CArchive table(Slice(offset, length * 4)); !table.AtEnd();)
                advances.push_back(table.ReadInt());
        }
        m_canvas.Text(point, text, advances);
    }

    Canvas& m_canvas;
    Canvas::State& m_state;
    CArchive m_in;
    bool m_hasShortPoints = false;
};

} // namespace

std::optional<MetafilePicture> ParseEnhancedMetafile(const QByteArray& file)
try {
    MetafilePicture picture;
    Canvas canvas;
    for (CArchive in(file);;) {
        const qsizetype start = in.Position();
        const auto type = static_cast<Record>(in.ReadInt());
        const qsizetype size = in.ReadDword();
        // Moves on by the stated size, so a player that reads less, or does not know the type,
        // does not upset the walk.
        in.Skip(size - kRecordHeaderSize);
        // The header must be the first record and may not come again.
        if ((start == 0) != (type == Record::Header))
            return std::nullopt;
        // The only way to a picture: a file must reach its End record.
        if (type == Record::End)
            break;
        // Shares the bytes of the file without a copy, which holds because the player is gone
        // before the file is.
        RecordPlayer player(canvas, QByteArray::fromRawData(file.constData() + start, size));
        if (type == Record::Header)
            player.ReadHeader(picture);
        else
            player.Play(type);
    }
    picture.items = canvas.TakeItems();
    return picture;
} catch (const CArchiveException&) {
    return std::nullopt;
}

} // namespace zanvo
