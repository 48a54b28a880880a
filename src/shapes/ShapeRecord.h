#pragma once

#include "shapes/Outline.h"
#include "swf/records/Child.h"

#include <QVarLengthArray>

namespace zanvo {

class CEdge;
class CShapeRecords;

// How two edges of a free path meet. The records of an auto-shape keep a HandleCode or a count in its place.
enum VertexType : int { kVertexCusp = 0, kVertexSmooth = 1, kVertexSymmetrical = 2 };

enum class EdgeKind { None, Straight, Quadratic, Cubic };

// An anchor of a path in whole twips. On its own it moves the pen there; a CEdge draws up to it.
class CShapeRecord : public CChild {
public:
    explicit CShapeRecord(const QPoint& anchor = {}, int vertexType = kVertexCusp);

    CEdge* AsEdge();
    const CEdge* AsEdge() const;
    bool IsEdge() const { return GetEdgeKind() != EdgeKind::None; }
    virtual EdgeKind GetEdgeKind() const { return EdgeKind::None; }
    bool IsStraight() const { return GetEdgeKind() == EdgeKind::Straight; }
    bool IsQuadratic() const { return GetEdgeKind() == EdgeKind::Quadratic; }
    bool IsCubic() const { return GetEdgeKind() == EdgeKind::Cubic; }

    // As stored, before the shape's pending matrix.
    const QPoint& GetAnchor() const { return m_anchor; }
    void SetAnchor(const QPoint& anchor)
    {
        m_anchor = anchor;
        NoteEdit();
    }

    // Point 0 is the anchor, 1 and 2 are control points; all in the coordinates of the shape's owner.
    // A point that the record lacks is undefined.
    CDoublePoint GetPoint(int index) const;
    // An anchor takes its handles along; a handle of a smooth vertex turns the opposite one.
    void SetPoint(int index, const CDoublePoint& point);

    int GetVertexType() const { return m_vertexType; }
    // Only stores the value.
    void StoreVertexType(int type)
    {
        m_vertexType = type;
        NoteEdit();
    }
    // Makes both edges of a smooth or symmetrical vertex cubic and lines their handles up.
    void SetVertexType(int type);
    bool IsCusp() const { return m_vertexType == kVertexCusp; }
    bool IsSmooth() const { return m_vertexType == kVertexSmooth; }
    bool IsSymmetrical() const { return m_vertexType == kVertexSymmetrical; }
    bool CanBeCusp() const { return IsEdge(); }
    bool CanBeSmooth() const { return IsEdge() && GetLeavingEdge(); }
    bool CanBeSharp() const;

    // Selected for editing. Never stored or compared.
    bool IsMarked() const { return m_marked; }
    void SetMarked(bool marked) { m_marked = marked; }

    CShapeRecords* GetRecords() const;
    CShapeRecord* GetNextRecord() const;
    CShapeRecord* GetPrevRecord() const;
    // Backwards along the path: for an edge the edge before it, for the start of a closed path its last edge.
    CEdge* FindLinkedEdge() const;
    // Forwards: the next edge or, at the end of a closed path, the record that starts it.
    CShapeRecord* FindOutgoingRecord() const;
    // The edges that meet at the anchor, across the seam of a closed path; null at an open end.
    CEdge* GetArrivingEdge() const;
    CEdge* GetLeavingEdge() const;
    // The other record at the seam of a closed path.
    CShapeRecord* GetSeamTwin() const;

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

protected:
    // Tells the list that holds the record that its geometry may have changed.
    void NoteEdit();

private:
    void MoveAnchor(const QPoint& anchor);

    QPoint m_anchor;
    int m_vertexType;
    bool m_marked = false;
};

// A line or Bézier curve from the anchor of the record before it to its own.
class CEdge : public CShapeRecord {
public:
    using Controls = QVarLengthArray<QPoint, 2>;

    explicit CEdge(const QPoint& anchor = {}, const EdgeStyles& styles = {}, const Controls& controls = {});

    EdgeKind GetEdgeKind() const override;
    // Handing out what may be changed counts as a change.
    EdgeStyles& Styles()
    {
        NoteEdit();
        return m_styles;
    }
    const EdgeStyles& Styles() const { return m_styles; }
    Controls& ControlPoints()
    {
        NoteEdit();
        return m_controls;
    }
    const Controls& ControlPoints() const { return m_controls; }

    // Start, control points and end, as stored.
    CDoublePointArray GetCurve() const;
    // In the coordinates of the shape's owner.
    CDoublePoint PointAt(double t) const;

    void MakeLinear();
    void MakeQuadratic();
    void MakeCubic();
    // Inserts an edge for the first part and answers it; its anchor is the new vertex. Null outside a list.
    CEdge* SplitAt(double t);

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    EdgeStyles m_styles;
    Controls m_controls;
};

} // namespace zanvo
