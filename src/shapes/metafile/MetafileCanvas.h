#pragma once

#include "geometry/DoublePointArray.h"
#include "shapes/metafile/MetafilePicture.h"

#include <map>
#include <variant>

namespace zanvo {

class CArchive;

// Keeps the drawing state that the records of both kinds of metafile work on, and collects what they draw.
// Arguments are in logical units unless said otherwise. Damage is reported by CArchiveException.
class MetafileCanvas {
public:
    struct Pen {
        std::optional<MetafilePen> line = MetafilePen();
    };
    struct Brush {
        std::optional<CColor> color = CColor(255, 255, 255);
    };
    struct Font {
        QString faceName;
        // Negative for the size of the em, positive for the height of a line.
        int height = 0;
        double degrees = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
    };
    // Palettes and regions only take up a slot.
    using Object = std::variant<std::monostate, Pen, Brush, Font>;

    enum class MapMode {
        Pixels = 1,
        TenthMm,
        HundredthMm,
        HundredthInch,
        ThousandthInch,
        Twips,
        Isotropic,
        Anisotropic
    };
    enum class Combine { Intersect = 1, Unite, Xor, Subtract, Replace };
    enum class ArcKind { Open, Chord, Pie, FromPen };

    struct State {
        Pen pen;
        Brush brush;
        Font font;
        CColor textColor;
        CColor backColor{255, 255, 255};
        bool opaqueBack = true;
        std::uint32_t textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        bool clockwiseArcs = false;
        // The mix mode that leaves the picture as it is.
        bool drawsNothing = false;
        CDoublePoint position;
        CMatrix3 world;
        MapMode mapMode = MapMode::Pixels;
        CDoublePoint windowOrigin;
        CDoublePoint windowExtent{1, 1};
        CDoublePoint viewportOrigin;
        CDoublePoint viewportExtent{1, 1};
        // In pixels.
        std::optional<QPainterPath> clip;
    };

    static constexpr std::uint32_t kCopySource = 0x00CC0020;

    State state;
    CDoublePoint pixelsPerMillimetre{96 / 25.4, 96 / 25.4};

    static CColor ReadColor(CArchive& record);
    static Pen MakePen(std::uint32_t style, double width, const CColor& color);
    static Brush MakeBrush(std::uint32_t style, const CColor& color);
    // A pattern paints in its mean colour.
    static Brush MakeBrush(const QImage& pattern);
    // Reads the part of a font record that follows its weight, up to the face name.
    static Font MakeFont(int height, int tenthsOfDegree, int weight, CArchive& record);
    // Null for a kind of bitmap that cannot be decoded. Without `bits` the pixels follow the colour table.
    static QImage DecodeBitmap(const QByteArray& header, const QByteArray& bits = {});
    // For the records that count a bitmap's rows from the bottom.
    static QRect FromBottom(const QImage& image, const QRect& rect)
    {
        return {rect.x(), image.height() - rect.y() - rect.height(), rect.width(), rect.height()};
    }

    void Store(std::uint32_t slot, Object object) { m_objects[slot] = std::move(object); }
    void StoreInFreeSlot(Object object);
    void Delete(std::uint32_t slot) { m_objects.erase(slot); }
    void Select(std::uint32_t slot);
    void Select(const Object& object);
    void Save();
    // A negative level counts back from the latest.
    void Restore(int level);
    void SetBackMode(std::uint32_t mode);
    void SetFillMode(std::uint32_t mode);
    void SetMixMode(std::uint32_t mode);

    CMatrix3 ToPixels() const;
    // The region is in pixels.
    void Clip(const QPainterPath& region, Combine combine);
    void ClipToRect(const CDoubleRect& rect, Combine combine);

    void MoveTo(const CDoublePoint& point);
    // From the current position, which follows; a curve takes three points.
    void DrawTo(std::span<const CDoublePoint> points, bool curves);
    void Curves(const CDoublePointArray& points);
    void Polygons(const std::vector<CDoublePointArray>& figures, bool closed);
    void Rectangle(const CDoubleRect& box, const CDoublePoint& cornerEllipse = {});
    void Ellipse(const CDoubleRect& box);
    void Arc(const CDoubleRect& box, const CDoublePoint& start, const CDoublePoint& end, ArcKind kind);
    void Pixel(const CDoublePoint& point, const CColor& color);
    void Fill(const QPainterPath& area, const std::optional<CColor>& color);
    void FillRect(const CDoubleRect& box, const std::optional<CColor>& color);
    // With no advances, those of the font.
    void Text(const CDoublePoint& point, const QString& text, std::span<const int> advances = {});
    // Either size may be negative, which mirrors.
    void Bitmap(const QImage& image, const QRect& source, const QRect& target, std::uint32_t rasterOperation);
    void PaintWithoutBitmap(const QRect& target, std::uint32_t rasterOperation);

    // Between these, figures are collected instead of drawn.
    void BeginPath();
    void EndPath() { m_isCollecting = false; }
    void CloseFigure();
    QPainterPath TakePath();
    void PaintPath(bool filled, bool stroked);

    std::vector<MetafileItem> TakeItems() { return std::move(m_items); }

private:
    QPainterPath Mapped(const QPainterPath& path) const;
    void Figure(const QPainterPath& path, bool filled, bool continues = false);
    void Paint(const QPainterPath& pixels, bool filled, bool stroked);
    void Add(MetafileItem item);

    std::map<std::uint32_t, Object> m_objects;
    std::vector<State> m_saved;
    QPainterPath m_path;
    bool m_isCollecting = false;
    std::vector<MetafileItem> m_items;
};

} // namespace zanvo
