/*
 * Implements the vertices and edges of a path and keeps them consistent while they are edited. A
 * record holds its own anchor, an edge also its styles and control points; where an edge starts is
 * read from the record before it, so neighbours are found through the list that holds both.
 * Changes are reported to that list with NoteEdit. Points are stored in whole twips; GetPoint,
 * SetPoint and PointAt convert by the matrix of the enclosing shape. A closed path has a record at
 * both ends of its seam, which MoveAnchor and SetVertexType keep in step.
 */
#include "shapes/ShapeRecord.h"

#include "shapes/ShapeCore.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CShapeRecord, 4);
ZANVO_SERIAL_CLASS(CEdge, 1);

namespace {

CMatrix3 PendingMatrixOf(const CShapeRecord& record)
{
    const CShapeCore* shape = record.FindAncestor<CShapeCore>();
    return shape ? shape->GetMatrix() : CMatrix3();
}

bool IsHandle(const CShapeRecord& record)
{
    const CShapeCore* shape = record.FindAncestor<CShapeCore>();
    return shape && shape->IsAutoShape();
}

// The two records at the seam of a closed path are one vertex.
int JointType(const CShapeRecord& vertex)
{
    const CShapeRecord* twin = vertex.GetSeamTwin();
    return twin && vertex.IsCusp() ? twin->GetVertexType() : vertex.GetVertexType();
}

// With the anchor at (100,100) and the handle at (130,100), a symmetrical vertex puts the opposite
// handle at (70,100). A smooth one keeps its distance: from (100,160), 60 away, it goes to
// (40,100). A handle lying on the anchor gives no direction and would divide by zero, so a smooth
// vertex then leaves the opposite one alone.
void AlignOpposite(const CShapeRecord& vertex, const QPoint& handle, QPoint& opposite)
{
    const int type = JointType(vertex);
    const CDoublePoint anchor = vertex.GetAnchor();
    const CDoublePoint away = anchor - handle;
    if (type == kVertexSymmetrical)
        opposite = (anchor + away).ToPoint();
    else if (type == kVertexSmooth && !away.IsZero())
        opposite = (anchor + away.Scaled(anchor.DistanceTo(opposite) / away.Length())).ToPoint();
}

CEdge::Controls ControlsOf(const CDoublePointArray& curve)
{
    CEdge::Controls controls;
    for (size_t i = 1; i + 1 < curve.size(); ++i)
        controls.push_back(curve[i].ToPoint());
    return controls;
}

void SerializePoint(CArchive& ar, QPoint& point)
{
    ar.Int(point.rx());
    ar.Int(point.ry());
}

} // namespace

CShapeRecord::CShapeRecord(const QPoint& anchor, int vertexType) : m_anchor(anchor), m_vertexType(vertexType) {}

CEdge* CShapeRecord::AsEdge()
{
    return IsEdge() ? static_cast<CEdge*>(this) : nullptr;
}

const CEdge* CShapeRecord::AsEdge() const
{
    return IsEdge() ? static_cast<const CEdge*>(this) : nullptr;
}

CDoublePoint CShapeRecord::GetPoint(int index) const
{
    const CEdge* edge = AsEdge();
    if (index < 0 || index > (edge ? edge->ControlPoints().size() : 0))
        return CDoublePoint::Undefined();
    return PendingMatrixOf(*this).TransformPoint(index == 0 ? m_anchor : edge->ControlPoints()[index - 1]);
}

void CShapeRecord::SetPoint(int index, const CDoublePoint& point)
{
    // The second test doubles as the range check for the index used below.
    if (point.IsUndefined() || GetPoint(index).IsUndefined())
        return;
    const QPoint stored = PendingMatrixOf(*this).InverseTransformPoint(point).ToPoint();
    if (index == 0) {
        MoveAnchor(stored);
        return;
    }
    AsEdge()->ControlPoints()[index - 1] = stored;
    // Control 1 is the handle of the vertex where the edge starts, control 2 of the one where it
    // ends. The opposite handle is therefore control 2 of the edge arriving at the start, or
    // control 1 of the edge leaving the end. The one control of a quadratic edge turns nothing.
    const CShapeRecord* vertex = index == 1 ? GetPrevRecord() : this;
    if (!IsCubic() || !vertex)
        return;
    if (CEdge* other = index == 1 ? vertex->GetArrivingEdge() : GetLeavingEdge(); other && other->IsCubic())
        AlignOpposite(*vertex, stored, other->ControlPoints()[index == 1 ? 1 : 0]);
}

void CShapeRecord::MoveAnchor(const QPoint& anchor)
{
    NoteEdit();
    const QPoint offset = anchor - m_anchor;
    if (CEdge* arriving = GetArrivingEdge(); arriving && arriving->IsCubic())
        arriving->ControlPoints()[1] += offset;
    if (CEdge* leaving = GetLeavingEdge(); leaving && leaving->IsCubic())
        leaving->ControlPoints()[0] += offset;
    if (CShapeRecord* twin = GetSeamTwin())
        twin->m_anchor = anchor;
    // Set last, because GetSeamTwin knows a closed path by its equal anchors: had this one moved
    // before the lookups above, the path would seem open and its other end stay behind.
    m_anchor = anchor;
}

void CShapeRecord::SetVertexType(int type)
{
    NoteEdit();
    m_vertexType = type;
    // In an auto-shape the number is not a kind of joint, so no handles are lined up.
    if (IsHandle(*this))
        return;
    if (CShapeRecord* twin = GetSeamTwin())
        twin->m_vertexType = type;
    CEdge* arriving = GetArrivingEdge();
    CEdge* leaving = GetLeavingEdge();
    if (!arriving || !leaving || (!IsSmooth() && !IsSymmetrical()))
        return;
    arriving->MakeCubic();
    leaving->MakeCubic();
    // The handles are laid along the direction from one to the other, through the anchor. With the
    // anchor at (100,100) and handles at (70,100) and (100,140), that is (0.6,0.8): smooth keeps
    // the lengths 30 and 40 and gives (82,76) and (124,132), symmetrical uses 35 for both and
    // gives (79,72) and (121,128).
    QPoint& before = arriving->ControlPoints()[1];
    QPoint& after = leaving->ControlPoints()[0];
    const CDoublePoint anchor = m_anchor;
    const CDoublePoint direction = CDoublePoint(after - before) / CDoublePoint(after - before).Length();
    if (direction.IsZero())
        return;
    double back = anchor.DistanceTo(before);
    double ahead = anchor.DistanceTo(after);
    if (IsSymmetrical())
        back = ahead = (back + ahead) / 2;
    before = (anchor - direction.Scaled(back)).ToPoint();
    after = (anchor + direction.Scaled(ahead)).ToPoint();
}

bool CShapeRecord::CanBeSharp() const
{
    const CEdge* leaving = GetLeavingEdge();
    return IsEdge() && leaving && !(IsStraight() && leaving->IsStraight());
}

void CShapeRecord::NoteEdit()
{
    if (CShapeRecords* records = GetRecords())
        records->NoteEdit();
}

CShapeRecords* CShapeRecord::GetRecords() const
{
    return dynamic_cast<CShapeRecords*>(GetParent());
}

CShapeRecord* CShapeRecord::GetNextRecord() const
{
    // IndexOf searches the list from the front, so asking for neighbours costs time in long lists.
    // GetAt answers null past either end.
    const CShapeRecords* records = GetRecords();
    return records ? records->GetAt(records->IndexOf(this) + 1) : nullptr;
}

CShapeRecord* CShapeRecord::GetPrevRecord() const
{
    const CShapeRecords* records = GetRecords();
    return records ? records->GetAt(records->IndexOf(this) - 1) : nullptr;
}

CShapeRecord* CShapeRecord::GetSeamTwin() const
{
    const CShapeRecords* records = GetRecords();
    const int index = records ? records->IndexOf(this) : -1;
    if (index < 0)
        return nullptr;
    const CShapeRecords::Path path = records->PathAround(index);
    if (!records->IsPathClosed(path) || (index != path.first && index != path.last))
        return nullptr;
    return records->GetAt(index == path.first ? path.last : path.first);
}

CEdge* CShapeRecord::FindLinkedEdge() const
{
    CShapeRecord* linked = IsEdge() ? GetPrevRecord() : GetSeamTwin();
    return linked ? linked->AsEdge() : nullptr;
}

CShapeRecord* CShapeRecord::FindOutgoingRecord() const
{
    CShapeRecord* next = GetNextRecord();
    return next && next->IsEdge() ? next : GetSeamTwin();
}

CEdge* CShapeRecord::GetArrivingEdge() const
{
    return IsEdge() ? const_cast<CEdge*>(AsEdge()) : FindLinkedEdge();
}

CEdge* CShapeRecord::GetLeavingEdge() const
{
    // At the closing anchor the way leads to the start record, which draws nothing, so the edge
    // after it is the leaving one.
    CShapeRecord* outgoing = FindOutgoingRecord();
    if (outgoing && !outgoing->IsEdge())
        outgoing = outgoing->GetNextRecord();
    return outgoing ? outgoing->AsEdge() : nullptr;
}

void CShapeRecord::CopyFrom(const CChild& other)
{
    NoteEdit();
    if (const auto* source = dynamic_cast<const CShapeRecord*>(&other)) {
        m_anchor = source->m_anchor;
        m_vertexType = source->m_vertexType;
    }
}

bool CShapeRecord::IsEqual(const CChild& other) const
{
    const auto* record = dynamic_cast<const CShapeRecord*>(&other);
    return record && record->GetEdgeKind() == GetEdgeKind() && record->m_anchor == m_anchor &&
           record->m_vertexType == m_vertexType;
}

void CShapeRecord::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        NoteEdit();
    ar.Version(4);
    SerializePoint(ar, m_anchor);
    ar.Int(m_vertexType);
}

CEdge::CEdge(const QPoint& anchor, const EdgeStyles& styles, const Controls& controls)
    : CShapeRecord(anchor), m_styles(styles), m_controls(controls)
{
}

EdgeKind CEdge::GetEdgeKind() const
{
    if (m_controls.empty())
        return EdgeKind::Straight;
    return m_controls.size() == 1 ? EdgeKind::Quadratic : EdgeKind::Cubic;
}

CDoublePointArray CEdge::GetCurve() const
{
    const CShapeRecord* previous = GetPrevRecord();
    CDoublePointArray curve{previous ? previous->GetAnchor() : QPoint()};
    curve.insert(curve.end(), m_controls.begin(), m_controls.end());
    curve.push_back(GetAnchor());
    return curve;
}

CDoublePoint CEdge::PointAt(double t) const
{
    return PendingMatrixOf(*this).TransformPoint(GetCurve().PointAt(t));
}

void CEdge::MakeLinear()
{
    NoteEdit();
    m_controls.clear();
}

void CEdge::MakeQuadratic()
{
    NoteEdit();
    // For the cubic (0,0), (0,40), (80,40), (80,0) the middle is (40,30); doubled, less the middle
    // of the chord (40,0), it gives the control (40,60). A straight edge gets the middle of its
    // chord.
    const CDoublePointArray p = GetCurve();
    // The control point that keeps the middle of the edge where it is.
    m_controls = {(p.PointAt(0.5).Scaled(2) - Lerp(p.front(), p.back(), 0.5)).ToPoint()};
}

void CEdge::MakeCubic()
{
    if (IsCubic())
        return;
    NoteEdit();
    const CDoublePointArray p = GetCurve();
    // The quadratic (0,0), (30,60), (60,0) becomes a cubic with controls (20,40) and (40,40), the
    // same curve apart from rounding. A straight edge gets them at a third and two thirds of its
    // length.
    const CDoublePoint middle = IsQuadratic() ? p[1] : Lerp(p.front(), p.back(), 0.5);
    m_controls = {Lerp(p.front(), middle, 2.0 / 3).ToPoint(), Lerp(p.back(), middle, 2.0 / 3).ToPoint()};
}

CEdge* CEdge::SplitAt(double t)
{
    CShapeRecords* records = GetRecords();
    if (!records)
        return nullptr;
    const CDoublePointArray curve = GetCurve();
    CDoublePointArray head{curve.front(), curve.front()};
    CDoublePointArray tail{curve.back(), curve.back()};
    const bool hasHead = curve.SplitBezier(head, 0, t);
    const bool hasTail = curve.SplitBezier(tail, t, 1);
    auto first = std::make_unique<CEdge>(head.back().ToPoint(), m_styles, ControlsOf(head));
    // The halves of a cut cubic share a tangent at the cut. StoreVertexType notes that without
    // touching the handles.
    if (IsCubic() && hasHead && hasTail)
        first->StoreVertexType(kVertexSmooth);
    // This record keeps its anchor and becomes the second part, so pointers to it still name the
    // end vertex; the first part goes in before it.
    m_controls = ControlsOf(tail);
    NoteEdit();
    return records->InsertBefore(records->IndexOf(this), std::move(first))->AsEdge();
}

void CEdge::CopyFrom(const CChild& other)
{
    NoteEdit();
    CShapeRecord::CopyFrom(other);
    if (const auto* source = dynamic_cast<const CEdge*>(&other)) {
        m_styles = source->m_styles;
        m_controls = source->m_controls;
    }
}

bool CEdge::IsEqual(const CChild& other) const
{
    const auto* edge = dynamic_cast<const CEdge*>(&other);
    return edge && CShapeRecord::IsEqual(other) && edge->m_styles == m_styles && edge->m_controls == m_controls;
}

void CEdge::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        NoteEdit();
    CShapeRecord::Serialize(ar);
    ar.Version(1);
    ar.Word(m_styles.line);
    ar.Word(m_styles.fill0);
    ar.Word(m_styles.fill1);
    qsizetype count = m_controls.size();
    ar.Byte(count);
    // GetEdgeKind takes any count above 1 as cubic, and the code for cubic edges works with
    // exactly two controls, so a larger count is reported as a failure. When storing, the resize
    // below changes nothing.
    if (count > 2)
        CArchive::Fail();
    m_controls.resize(count);
    for (QPoint& control : m_controls)
        SerializePoint(ar, control);
}

} // namespace zanvo
