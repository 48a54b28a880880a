/*
 * Plays the records of a Windows metafile onto a MetafileCanvas and returns what the canvas
 * collected as a MetafilePicture. ParseWindowsMetafile reads the optional placeable header and the
 * standard one, then cuts the file into records and gives the arguments of each to a fresh
 * RecordPlayer; drawing state and objects live on in the canvas between them. The frame comes from
 * the placeable header, else from the first window extent without a zero side, else from the
 * bounds of the items. A CArchiveException discards the whole picture, while a record that is cut
 * short only ends the loop.
 */
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "shapes/metafile/MetafileCanvas.h"

namespace zanvo {

namespace {

using Canvas = MetafileCanvas;

// The low byte of a record's function; the high byte only repeats its usual size.
enum class Record : std::uint8_t {
    End = 0x00,
    BackColor = 0x01,
    BackMode = 0x02,
    MixMode = 0x04,
    FillMode = 0x06,
    TextColor = 0x09,
    WindowOrigin = 0x0B,
    WindowExtent = 0x0C,
    OffsetWindow = 0x0F,
    ScaleWindow = 0x10,
    LineTo = 0x13,
    MoveTo = 0x14,
    ExcludeClip = 0x15,
    IntersectClip = 0x16,
    Arc = 0x17,
    Ellipse = 0x18,
    Pie = 0x1A,
    Rectangle = 0x1B,
    RoundRect = 0x1C,
    PaintPattern = 0x1D,
    Save = 0x1E,
    Pixel = 0x1F,
    Text = 0x21,
    Polygon = 0x24,
    Polyline = 0x25,
    Restore = 0x27,
    ClipToRegion = 0x2C,
    SelectObject = 0x2D,
    TextAlign = 0x2E,
    Chord = 0x30,
    ExtendedText = 0x32,
    PlaceBitmapRows = 0x33,
    PolyPolygon = 0x38,
    CopyBitmap = 0x40,
    StretchBitmap = 0x41,
    CreateBitmapBrush = 0x42,
    StretchBitmapRows = 0x43,
    DeleteObject = 0xF0,
    CreatePalette = 0xF7,
    CreateDeviceBrush = 0xF9,
    CreatePen = 0xFA,
    CreateFont = 0xFB,
    CreateBrush = 0xFC,
    CreateRegion = 0xFF,
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kHeaderWords = 9;
constexpr int kRecordHeaderWords = 3;
constexpr double kPixelsPerInch = 96;

// Plays one record onto the canvas. Most records hold their arguments last first.
class RecordPlayer {
public:
    // The state is held by reference, so what one record sets is still there for the player of the
    // next.
    RecordPlayer(Canvas& canvas, const QByteArray& arguments) : m_canvas(canvas), m_state(canvas.state), m_in(arguments)
    {
    }

    // Each type has a case in at most one of the four groups, so the arguments are read once. A
    // type handled in two of them would go on reading where the first had stopped. Unknown types
    // fall through all four.
    void Play(std::uint16_t function)
    {
        const auto type = static_cast<Record>(function & 0xFF);
        // A bitmap record of just the usual size has no bitmap, and a spare word instead.
        m_hasBitmap = m_in.Size() != 2 * (function >> 8);
        PlayState(type);
        PlayObject(type);
        PlayFigure(type);
        PlayContent(type);
    }

private:
    void PlayState(Record type)
    {
        switch (type) {
        case Record::BackColor: m_state.backColor = Canvas::ReadColor(m_in); break;
        case Record::TextColor: m_state.textColor = Canvas::ReadColor(m_in); break;
        case Record::BackMode: return m_canvas.SetBackMode(m_in.ReadWord());
        case Record::MixMode: return m_canvas.SetMixMode(m_in.ReadWord());
        case Record::FillMode: return m_canvas.SetFillMode(m_in.ReadWord());
        case Record::TextAlign: return m_in.Word(m_state.textAlign);
        case Record::WindowOrigin: m_state.windowOrigin = Point(); break;
        case Record::WindowExtent: m_state.windowExtent = Point(); break;
        case Record::OffsetWindow: m_state.windowOrigin += Point(); break;
        case Record::ScaleWindow: {
            // The words are y divisor, y factor, x divisor, x factor, and Point() swaps each pair,
            // so a factor lands in x() and its divisor in y(). The words 2, 1, 4, 3 turn an extent
            // of 400 by 400 into 300 by 200.
            const QPoint y = Point(), x = Point();
            m_state.windowExtent = (m_state.windowExtent * QPoint(x.x(), y.x())).DivideByPoint(QPoint(x.y(), y.y()));
            break;
        }
        case Record::Save: return m_canvas.Save();
        case Record::Restore: return m_canvas.Restore(m_in.ReadShort());
        case Record::ExcludeClip: return m_canvas.ClipToRect(Rect(), Canvas::Combine::Subtract);
        case Record::IntersectClip: return m_canvas.ClipToRect(Rect(), Canvas::Combine::Intersect);
        // Regions are in the pixels of a device that the file does not describe.
        case Record::ClipToRegion: return m_state.clip.reset();
        default: break;
        }
    }

    // Select and Delete name a slot by number, but a Create record carries none. Each Create
    // record must therefore fill a slot even when its object cannot be used, or the numbers of
    // later objects would shift.
    void PlayObject(Record type)
    {
        switch (type) {
        case Record::SelectObject: return m_canvas.Select(std::uint32_t(m_in.ReadWord()));
        case Record::DeleteObject: return m_canvas.Delete(m_in.ReadWord());
        case Record::CreatePalette:
        case Record::CreateRegion: return m_canvas.StoreInFreeSlot({});
        case Record::CreateDeviceBrush: return m_canvas.StoreInFreeSlot(Canvas::MakeBrush(QImage()));
        case Record::CreateBitmapBrush: return m_canvas.StoreInFreeSlot(BitmapBrush());
        case Record::CreateFont: return m_canvas.StoreInFreeSlot(Font());
        case Record::CreatePen: {
            const int style = m_in.ReadWord();
            const int width = m_in.ReadShort();
            // The width is stored as a point, of which only x counts; this passes over y to reach
            // the colour.
            m_in.Skip(2);
            return m_canvas.StoreInFreeSlot(Canvas::MakePen(style, width, Canvas::ReadColor(m_in)));
        }
        case Record::CreateBrush: {
            const int style = m_in.ReadWord();
            return m_canvas.StoreInFreeSlot(Canvas::MakeBrush(style, Canvas::ReadColor(m_in)));
        }
        default: break;
        }
    }

    void PlayFigure(Record type)
    {
        switch (type) {
        case Record::MoveTo: return m_canvas.MoveTo(Point());
        case Record::LineTo: return m_canvas.DrawTo(CDoublePointArray{Point()}, false);
        case Record::Ellipse: return m_canvas.Ellipse(Rect());
        case Record::Rectangle:
        case Record::RoundRect: {
            // The corner ellipse precedes the box in the record, so it has to be read before
            // Rect().
            const QPoint corner = type == Record::RoundRect ? Point() : QPoint();
            return m_canvas.Rectangle(Rect(), corner);
        }
        case Record::Arc: return Arc(Canvas::ArcKind::Open);
        case Record::Pie: return Arc(Canvas::ArcKind::Pie);
        case Record::Chord: return Arc(Canvas::ArcKind::Chord);
        case Record::Polygon:
        // The record's own point count serves as the list of sizes for a single figure.
        case Record::Polyline: return m_canvas.Polygons(Figures(1), type == Record::Polygon);
        case Record::PolyPolygon: return m_canvas.Polygons(Figures(m_in.ReadWord()), true);
        case Record::Pixel: {
            const CColor color = Canvas::ReadColor(m_in);
            return m_canvas.Pixel(Point(), color);
        }
        default: break;
        }
    }

    void PlayContent(Record type)
    {
        switch (type) {
        case Record::Text: {
            // The position follows the padded text, so the text must be read first.
            const QString text = AnsiToWide(PaddedBytes(m_in.ReadWord()));
            return m_canvas.Text(Point(), text);
        }
        case Record::ExtendedText: return ExtendedText();
        case Record::PaintPattern: {
            const std::uint32_t operation = m_in.ReadDword();
            return m_canvas.PaintWithoutBitmap(SizedRect(), operation);
        }
        case Record::CopyBitmap:
        case Record::StretchBitmap: return CopyBitmap(type == Record::StretchBitmap);
        case Record::PlaceBitmapRows:
        case Record::StretchBitmapRows: return BitmapRows(type == Record::StretchBitmapRows);
        default: break;
        }
    }

    // For arguments stored last first, where y precedes x: the words 20, 10 give the point (10,
    // 20).
    QPoint Point() { return ListedPoint().transposed(); }
    // For points stored x first, as in point lists. The braces guarantee that the reads run from
    // left to right, which parentheses would not.
    QPoint ListedPoint() { return QPoint{m_in.ReadShort(), m_in.ReadShort()}; }

    // The corner passed last is read first: the words 40, 30, 20, 10 give (30, 40) and then (10,
    // 20).
    CDoubleRect Rect()
    {
        const CDoublePoint first = Point();
        return {first, Point()};
    }

    // Reads height, width, y, x. A negative size is kept, since the canvas mirrors by it.
    QRect SizedRect()
    {
        const QPoint size = Point();
        return {Point(), QSize(size.x(), size.y())};
    }

    // Strings are padded to whole words: a count of 5 reads 6 bytes and keeps 5. Without the extra
    // byte the next argument would be read from the wrong place.
    QByteArray PaddedBytes(int count) { return m_in.Read(count + count % 2).left(count); }
    // Takes all bytes that are left, so every other argument must have been read before.
    QImage Bitmap() { return Canvas::DecodeBitmap(m_in.Read(m_in.BytesLeft())); }

    // All sizes come first, then the points of all figures in one run: sizes 3 and 4 are followed
    // by 7 points. CheckCount gets each count with the bytes per element, 2 for a size and 4 for a
    // point, before a vector is made that long.
    std::vector<CDoublePointArray> Figures(int count)
    {
        std::vector<int> sizes(m_in.CheckCount(count, 2));
        for (int& size : sizes)
            m_in.Word(size);
        std::vector<CDoublePointArray> figures;
        for (const int size : sizes)
            std::ranges::generate(figures.emplace_back(m_in.CheckCount(size, 4)), [&] { return ListedPoint(); });
        return figures;
    }

    Canvas::Brush BitmapBrush()
    {
        constexpr int deviceBitmap = 3;
        const int style = m_in.ReadWord();
        const bool usesPalette = m_in.ReadWord() != 0;
        return Canvas::MakeBrush(style == deviceBitmap || usesPalette ? QImage() : Bitmap());
    }

    Canvas::Font Font()
    {
        // Each pair is read whole for its first word; the second is dropped, but has to be
        // consumed to reach the next field.
        const int height = ListedPoint().x();
        const int angle = ListedPoint().x();
        Canvas::Font font = Canvas::MakeFont(height, angle, m_in.ReadShort(), m_in);
        const QByteArray name = m_in.Read(m_in.BytesLeft());
        // The name ends at the first null byte, or fills the rest of the record if there is none.
        font.faceName = AnsiToWide(name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0')));
        return font;
    }

    void Arc(Canvas::ArcKind kind)
    {
        // The end point was passed last and so comes first, then the start, then the box.
        const QPoint end = Point();
        const QPoint start = Point();
        m_canvas.Arc(Rect(), start, end, kind);
    }

    void ExtendedText()
    {
        enum { Opaque = 0x2, Clipped = 0x4 };
        const QPoint point = Point();
        const int length = m_in.ReadWord();
        // The rectangle is present only with one of these flags, and must be read for either to
        // reach the text. Its points are stored x first, unlike the text position. Filling
        // precedes the text, which thus lies on top.
        if (const int options = m_in.ReadWord(); options & (Opaque | Clipped)) {
            const CDoublePoint corner = ListedPoint();
            m_canvas.FillRect({corner, ListedPoint()},
                              options & Opaque ? std::optional(m_state.backColor) : std::nullopt);
        }
        const QString text = AnsiToWide(PaddedBytes(length));
        std::vector<int> advances;
        // Length counts bytes. If 4 bytes decode to 2 characters, the advances no longer match the
        // characters, so none are read and the font's own apply.
        while (text.size() == length && m_in.BytesLeft() >= 2)
            advances.push_back(m_in.ReadShort());
        m_canvas.Text(point, text, advances);
    }

    void CopyBitmap(bool stretches)
    {
        const std::uint32_t operation = m_in.ReadDword();
        QRect source = stretches ? SizedRect() : QRect(Point(), QSize());
        // Without a bitmap the spare word sits between the source and the target.
        m_in.Skip(m_hasBitmap ? 0 : 2);
        const QRect target = SizedRect();
        // A plain copy states one size, which comes with the target and holds for the source too.
        if (!stretches)
            source.setSize(target.size());
        if (m_hasBitmap)
            m_canvas.Bitmap(Bitmap(), source, target, operation);
        else
            m_canvas.PaintWithoutBitmap(target, operation);
    }

    void BitmapRows(bool stretches)
    {
        const std::uint32_t operation = stretches ? m_in.ReadDword() : Canvas::kCopySource;
        // The stretching record has one word to pass over after its operation; the other has three
        // and no operation, hence the plain copy above.
        m_in.Skip(stretches ? 2 : 6);
        QRect source = stretches ? SizedRect() : QRect(Point(), QSize());
        const QRect target = SizedRect();
        if (!stretches)
            source.setSize(target.size());
        const QImage image = Bitmap();
        // The source rectangle counts from the bottom row: in an image 100 high, y 10 with height
        // 30 becomes y 60.
        m_canvas.Bitmap(image, Canvas::FromBottom(image, source), target, operation);
    }

    Canvas& m_canvas;
    Canvas::State& m_state;
    CArchive m_in;
    bool m_hasBitmap = true;
};

// The checksum is often wrong, so it is not verified.
PlaceableHeader ReadPlaceableHeader(CArchive& in)
{
    // Passes over the key and one word. With the bounds, the units and the last 6 bytes this
    // consumes 22 bytes, which leaves the reader at the standard header.
    in.Skip(6);
    const PlaceableHeader header{{in.ReadShort(), in.ReadShort(), in.ReadShort(), in.ReadShort()}, in.ReadWord()};
    in.Skip(6);
    return header;
}

// Whatever window the records choose from now on is mapped onto a frame of this size.
void SetFrame(MetafilePicture& picture, Canvas& canvas, const CDoublePoint& extent, double pixelsPerUnit)
{
    // The frame stays null, so a later window extent or the bounds of the items can still supply
    // it.
    if (extent.x == 0 || extent.y == 0)
        return;
    const CDoublePoint size(std::abs(extent.x), std::abs(extent.y));
    // The window keeps its signs while the viewport gets absolute sizes, so an axis that runs
    // backwards stays reversed. At 1440 units per inch, an extent of 2880 by -1440 gives a frame
    // of 192 by 96 pixels.
    canvas.state.windowExtent = extent;
    canvas.state.viewportExtent = size.Scaled(pixelsPerUnit);
    picture.frame = {CDoublePoint(), canvas.state.viewportExtent};
    picture.statedSize = QSize(RoundToInt(size.x), RoundToInt(size.y));
}

} // namespace

std::optional<MetafilePicture> ParseWindowsMetafile(const QByteArray& file)
try {
    MetafilePicture picture;
    Canvas canvas;
    canvas.state.mapMode = Canvas::MapMode::Anisotropic;
    qsizetype start = 0;
    if (CArchive(file).ReadDword() == kPlaceableKey) {
        CArchive placeable(file);
        const auto [bounds, unitsPerInch] = picture.placeable.emplace(ReadPlaceableHeader(placeable));
        canvas.state.windowOrigin = QPoint(bounds.left, bounds.top);
        SetFrame(picture, canvas, QPoint(bounds.Width(), bounds.Height()),
                 unitsPerInch > 0 ? kPixelsPerInch / unitsPerInch : 1);
        start = placeable.Position();
    }
    CArchive header(file.sliced(start));
    // The kind is read in the initialiser and the header size in the condition, in file order.
    if (const int kind = header.ReadWord(); (kind != 1 && kind != 2) || header.ReadWord() != kHeaderWords)
        return std::nullopt;
    header.Skip(2);
    // The header states the size of the whole metafile; what lies beyond it is not part of the picture, and a file
    // cut short gives the records it still holds.
    const qint64 statedBytes = 2 * qint64(header.ReadDword());
    CArchive in(file.sliced(start, std::min<qint64>(statedBytes, file.size() - start)));
    in.Skip(2 * kHeaderWords);

    while (in.BytesLeft() >= 2 * kRecordHeaderWords) {
        // The size counts words and includes the 3 of the record header, so 8 words mean 10 bytes
        // of arguments. Smaller sizes would give a negative length; 64 bits keep the doubling from
        // overflowing.
        const qint64 words = in.ReadDword();
        const std::uint16_t function = in.ReadWord();
        if (function == static_cast<int>(Record::End) || words < kRecordHeaderWords ||
            2 * (words - kRecordHeaderWords) > in.BytesLeft())
            break;
        // Each record reads from its own bytes, so one that leaves arguments unread does not
        // displace the next.
        RecordPlayer(canvas, in.Read(2 * (words - kRecordHeaderWords))).Play(function);
        // This must follow Play, which puts the extent into the state. Once a frame is set, later
        // extents leave it alone.
        if (picture.frame.IsNull() && static_cast<Record>(function & 0xFF) == Record::WindowExtent)
            SetFrame(picture, canvas, canvas.state.windowExtent, 1);
    }
    picture.items = canvas.TakeItems();
    // No extent gave a frame, so it becomes the union of the path bounds of all items.
    if (picture.frame.IsNull()) {
        for (const MetafileItem& item : picture.items) {
            const QRectF bounds = item.path.boundingRect();
            picture.frame |= CDoubleRect(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
        }
        picture.statedSize = picture.frame.ToRectF().size().toSize();
    }
    return picture;
} catch (const CArchiveException&) {
    return std::nullopt;
}

} // namespace zanvo
