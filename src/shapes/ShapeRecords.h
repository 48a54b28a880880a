#pragma once

#include "geometry/Matrix3.h"
#include "shapes/ShapeRecord.h"

#include <optional>

namespace zanvo {

class CSwf;
class CSwfArchive;

// A stamp later than any stamp answered before, on any thread; and the last one answered.
quint64 NextShapeEditStamp();
quint64 LastShapeEditStamp();

// Turns one style index into another.
struct StyleChange {
    static constexpr int kAny = -1;

    int from = kAny;
    int to = 0;
};

struct EdgeStyleChanges {
    std::optional<StyleChange> line = {};
    std::optional<StyleChange> fill0 = {};
    std::optional<StyleChange> fill1 = {};
    // A side without a fill stays without, except side 0 of a wholly unfilled edge when this is set.
    bool fillUnfilled = false;
};

// What lies under the pointer.
struct ShapeHit {
    static constexpr int kEdge = -2;
    static constexpr int kNothing = -1;

    CShapeRecord* record = nullptr;
    // A point index of the record, or kEdge with the place on the edge in `parameter`.
    int part = kNothing;
    double parameter = 0;

    explicit operator bool() const { return record != nullptr; }
};

// The pixels of a glyph, top row first: 1 is ink; 2 and 3 are empty cells that smoothing may cut into.
struct PixelGrid {
    std::span<const std::uint8_t> cells;
    int width = 0;
    int height = 0;
    // The top left corner in pixels from the glyph's origin, with y pointing up.
    QPoint origin = {};
};

// A list of paths, each a move followed by edges: the outline of a glyph, or the geometry of a layer.
class CShapeRecords : public CChild {
public:
    int GetCount() const { return static_cast<int>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }
    // Null when the index is out of range.
    CShapeRecord* GetAt(int index) const;
    // -1 for a record of another list.
    int IndexOf(const CShapeRecord* record) const;
    template <class Function>
    void ForEachEdge(Function function) const
    {
        for (const auto& record : m_records) {
            if (CEdge* edge = record->AsEdge())
                function(*edge);
        }
    }

    CShapeRecord* InsertBefore(int index, std::unique_ptr<CShapeRecord> record);
    CShapeRecord* AddMoveTo(const QPoint& point, int vertexType = kVertexCusp);
    CEdge* AddEdge(const QPoint& end, const EdgeStyles& styles = {}, const CEdge::Controls& controls = {});
    CEdge* AddQuadTo(const QPoint& end, const QPoint& control, const EdgeStyles& styles = {});
    CEdge* AddCubicTo(const QPoint& end, const QPoint& first, const QPoint& second, const EdgeStyles& styles = {});
    // Both run clockwise: the rectangle from its top left, the ellipse from the middle of its right side. The
    // rectangle's corners are sorted first; the ellipse keeps the box as spanned, and a box spanned leftwards or
    // upwards, not both, runs it the other way.
    void AddRectangle(const IntRect& rect, const EdgeStyles& styles);
    void AddEllipse(const CDoubleRect& box, const EdgeStyles& styles);
    // Quarter 0 also starts the path.
    void AddEllipseQuarter(const CDoubleRect& box, int quarter, const EdgeStyles& styles);
    void AddOutline(const Outline& outline);
    // Outlines the ink, `scale` units to the pixel and y pointing down; answers the bounds.
    CDoubleRect AddPixelContours(const PixelGrid& grid, double scale, bool smooth);
    // Replaces the records alone, also between a glyph and a layer.
    void CopyRecordsFrom(const CShapeRecords& other);
    void Clear()
    {
        m_records.clear();
        NoteEdit();
    }

    // Of the last path, the one being drawn. The records of an auto-shape count as closed.
    bool IsClosed() const;
    bool AreAllContoursClosed() const;
    void Close();
    // Joins the neighbours of the anchor; a path left without an edge goes too.
    void RemoveAnchor(CShapeRecord* record);
    // Replaces the way from one anchor to another of the same path by a straight edge.
    bool SliceBetween(CShapeRecord* from, CShapeRecord* to);
    void SetEdgeStyles(const EdgeStyleChanges& changes);

    bool HasMarkedRecords() const;
    void Transform(const CMatrix3& matrix);
    // Marked anchors with the control points that belong to them.
    void TransformMarked(const CMatrix3& matrix);
    void MoveOrigin(const QPoint& origin) { Transform(CMatrix3::Translation(-origin)); }

    // With a second matrix, the marked points go through that one.
    Outline GetOutline(const CMatrix3& matrix = {}, const CMatrix3* markedMatrix = nullptr) const;
    CDoubleRect GetBounds(const CMatrix3& matrix = {}) const;
    // For glyphs: the even-odd rule over all edges, whatever their styles. The point lies behind the matrix.
    bool ContainsPoint(const CDoublePoint& point, const CMatrix3& matrix) const;
    bool IsNearPoint(const CDoublePoint& point, const CMatrix3& matrix, double tolerance) const;

    // The bare SHAPE record of a font.
    bool ReadSwf(CSwfArchive& archive);
    // Without full resolution the points are divided by 20.
    void WriteGlyph(CSwf& swf, bool fullResolution) const;

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

    // Every change of the records, or of what a record or an edge hands out to be changed, takes a new stamp, which
    // is later than any stamp taken before; measurements remember the stamp that they were taken at.
    void NoteEdit() { m_editStamp = NextShapeEditStamp(); }
    quint64 GetEditStamp() const { return m_editStamp; }

private:
    friend class CShapeRecord;

    // The indexes of a path's move and of its last record.
    struct Path {
        int first;
        int last;
    };

    Path PathAround(int index) const;
    bool IsPathClosed(const Path& path) const;
    void Erase(int first, int last);
    void MoveSeamTo(const Path& path, int index);

    std::vector<std::unique_ptr<CShapeRecord>> m_records;
    quint64 m_editStamp = NextShapeEditStamp();
};

} // namespace zanvo
