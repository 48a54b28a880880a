/*
 * Owns a flat list of records and builds, edits and stores the paths in it. Paths have no object
 * of their own: a record that is not an edge starts one, the edges after it belong to it, and it
 * is closed when its last anchor equals its first. Edits therefore have to keep the two anchors at
 * that seam equal and a start record in front of the edges. Hit tests and bounds work on the
 * Outline that GetOutline derives from the list; edit stamps tell whether what was derived earlier
 * still holds.
 */
#include "shapes/ShapeRecords.h"

#include "shapes/ShapeCore.h"

#include <algorithm>
#include <atomic>

namespace zanvo {

ZANVO_SERIAL_CLASS(CShapeRecords, 1);

namespace {

// One counter for the whole program, so that a single stamp can be compared with those of a shape
// and its layers; atomic, as several threads may use it.
std::atomic<quint64> lastEditStamp = 0;

// A change from 2 to 5 turns index 2 into 5 and leaves 3 alone; kAny matches whatever is there. A
// negative target becomes 0, the index for no style.
void Apply(const std::optional<StyleChange>& change, int& index)
{
    if (change && (change->from == StyleChange::kAny || change->from == index))
        index = std::max(change->to, 0);
}

bool HoldsHandles(const CShapeRecords& records)
{
    const CShapeCore* shape = records.FindAncestor<CShapeCore>();
    return shape && shape->IsAutoShape();
}

// Of two control points each follows its own end of the edge; a single one follows either.
bool ControlFollows(const CEdge& edge, qsizetype control, bool startMoves, bool endMoves)
{
    if (edge.IsQuadratic())
        return startMoves || endMoves;
    return control == 0 ? startMoves : endMoves;
}

// Per record, whether its anchor is marked. Either record at the seam of a closed path marks both.
std::vector<bool> MarkedAnchors(const CShapeRecords& records)
{
    std::vector<bool> marked(records.GetCount());
    for (int i = 0, start = 0; i < records.GetCount(); ++i) {
        const CShapeRecord& record = *records.GetAt(i);
        marked[i] = record.IsMarked();
        if (!record.IsEdge())
            start = i;
        const CShapeRecord* next = records.GetAt(i + 1);
        // At the last record of a path, equal anchors mean that it is closed; if just one of the
        // two is marked, both become so. Otherwise moving the marked one would tear the path open.
        // A lone start record is compared with itself and stays as it is.
        if ((!next || !next->IsEdge()) && record.GetAnchor() == records.GetAt(start)->GetAnchor() &&
            marked[i] != marked[start])
            marked[i] = marked[start] = true;
    }
    return marked;
}

} // namespace

quint64 NextShapeEditStamp()
{
    return ++lastEditStamp;
}

quint64 LastShapeEditStamp()
{
    return lastEditStamp.load();
}

CShapeRecord* CShapeRecords::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_records[index].get() : nullptr;
}

int CShapeRecords::IndexOf(const CShapeRecord* record) const
{
    const auto found = std::ranges::find(m_records, record, &std::unique_ptr<CShapeRecord>::get);
    return found == end() ? -1 : static_cast<int>(found - begin());
}

CShapeRecord* CShapeRecords::InsertBefore(int index, std::unique_ptr<CShapeRecord> record)
{
    NoteEdit();
    record->SetParent(this);
    return m_records.insert(begin() + std::clamp(index, 0, GetCount()), std::move(record))->get();
}

CShapeRecord* CShapeRecords::AddMoveTo(const QPoint& point, int vertexType)
{
    return InsertBefore(GetCount(), std::make_unique<CShapeRecord>(point, vertexType));
}

CEdge* CShapeRecords::AddEdge(const QPoint& end, const EdgeStyles& styles, const CEdge::Controls& controls)
{
    // An edge starts at the anchor before it, so an empty list first gets a start at (0,0).
    if (IsEmpty())
        AddMoveTo({});
    return InsertBefore(GetCount(), std::make_unique<CEdge>(end, styles, controls))->AsEdge();
}

CEdge* CShapeRecords::AddQuadTo(const QPoint& end, const QPoint& control, const EdgeStyles& styles)
{
    return AddEdge(end, styles, {control});
}

CEdge* CShapeRecords::AddCubicTo(const QPoint& end, const QPoint& first, const QPoint& second, const EdgeStyles& styles)
{
    return AddEdge(end, styles, {first, second});
}

void CShapeRecords::AddRectangle(const IntRect& rect, const EdgeStyles& styles)
{
    const auto [left, right] = std::minmax(rect.left, rect.right);
    const auto [top, bottom] = std::minmax(rect.top, rect.bottom);
    AddMoveTo({left, top});
    for (const QPoint corner : {QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom), QPoint(left, top)})
        AddEdge(corner, styles);
}

void CShapeRecords::AddEllipse(const CDoubleRect& box, const EdgeStyles& styles)
{
    for (int quarter = 0; quarter < 4; ++quarter)
        AddEllipseQuarter(box, quarter, styles);
}

void CShapeRecords::AddEllipseQuarter(const CDoubleRect& box, int quarter, const EdgeStyles& styles)
{
    const CMatrix3 turn = CMatrix3::Rotation(90 * quarter);
    const auto at = [&](double x, double y) {
        // The unit circle is turned first and stretched to the box afterwards; the other way round
        // would swap width and height at odd quarters. In a box from (0,0) to (200,100), quarter 0
        // runs from (200,50) to (100,100). It also adds the start record, so it has to come first.
        return (box.GetCenter() + turn.TransformPoint({x, y}) * box.GetSize() / 2).ToPoint();
    };
    if (quarter == 0)
        AddMoveTo(at(1, 0));
    AddCubicTo(at(0, 1), at(1, kCircleControl), at(kCircleControl, 1), styles);
}

void CShapeRecords::AddOutline(const Outline& outline)
{
    bool needsMove = true;
    for (const OutlineEdge& edge : outline) {
        const QPoint start = edge.points.front().ToPoint();
        const QPoint end = edge.points.back().ToPoint();
        needsMove |= edge.startsPath;
        // An edge that rounds to a single point is left out, but needsMove remembers that it began
        // a path, so the next edge still gets its start record. A curve that returns to its own
        // start stays.
        if (start == end && edge.points.size() == 2)
            continue;
        // needsMove holds until the first edge is added, so back() is not reached while the list
        // may be empty.
        if (std::exchange(needsMove, false) || m_records.back()->GetAnchor() != start)
            AddMoveTo(start);
        CEdge::Controls controls;
        for (size_t i = 1; i + 1 < edge.points.size(); ++i)
            controls.push_back(edge.points[i].ToPoint());
        AddEdge(end, edge.styles, controls);
    }
}

void CShapeRecords::CopyRecordsFrom(const CShapeRecords& other)
{
    if (&other == this)
        return;
    Clear();
    m_records.reserve(other.m_records.size());
    for (const auto& record : other) {
        const CEdge* edge = record->AsEdge();
        auto copy = edge ? std::make_unique<CEdge>(edge->GetAnchor(), edge->Styles(), edge->ControlPoints())
                         : std::make_unique<CShapeRecord>(record->GetAnchor());
        InsertBefore(GetCount(), std::move(copy))->StoreVertexType(record->GetVertexType());
    }
}

CShapeRecords::Path CShapeRecords::PathAround(int index) const
{
    // For the records move, edge, edge, move, edge, index 1 gives 0 to 2 and index 3 gives 3 to 4.
    // The index has to be within the list.
    Path path{index, index};
    while (path.first > 0 && m_records[path.first]->IsEdge())
        --path.first;
    while (path.last + 1 < GetCount() && m_records[path.last + 1]->IsEdge())
        ++path.last;
    return path;
}

bool CShapeRecords::IsPathClosed(const Path& path) const
{
    return path.last > path.first && m_records[path.first]->GetAnchor() == m_records[path.last]->GetAnchor();
}

bool CShapeRecords::IsClosed() const
{
    return HoldsHandles(*this) || (!IsEmpty() && IsPathClosed(PathAround(GetCount() - 1)));
}

bool CShapeRecords::AreAllContoursClosed() const
{
    for (int index = 0; index < GetCount();) {
        const Path path = PathAround(index);
        if (path.last > path.first && !IsPathClosed(path))
            return false;
        index = path.last + 1;
    }
    return true;
}

void CShapeRecords::Close()
{
    if (IsEmpty() || IsClosed())
        return;
    if (const CEdge* last = m_records.back()->AsEdge())
        AddEdge(m_records[PathAround(GetCount() - 1).first]->GetAnchor(), last->Styles());
}

void CShapeRecords::Erase(int first, int last)
{
    // Both ends are included; with last one below first nothing is removed, as happens in
    // SliceBetween for neighbours.
    NoteEdit();
    m_records.erase(begin() + first, begin() + last + 1);
}

// Makes the edge at the index the last of its closed path, without changing the outline.
void CShapeRecords::MoveSeamTo(const Path& path, int index)
{
    NoteEdit();
    // Start S with edges to A, B, S and the index of A becomes start A with edges to B, S, A. The
    // start record takes just the anchor and type of the edge at the index, hence the qualified
    // call.
    m_records[path.first]->CShapeRecord::CopyFrom(*m_records[index]);
    std::rotate(m_records.begin() + path.first + 1, m_records.begin() + index + 1, m_records.begin() + path.last + 1);
}

void CShapeRecords::RemoveAnchor(CShapeRecord* record)
{
    int index = IndexOf(record);
    if (index < 0)
        return;
    const Path path = PathAround(index);
    if (path.last - path.first <= 1) {
        // Of a single open edge, the other end stays as the start of a path to come.
        const bool keepsOtherEnd = path.last > path.first && !IsPathClosed(path);
        if (keepsOtherEnd && index == path.first)
            m_records[path.first]->SetAnchor(m_records[path.last]->GetAnchor());
        Erase(keepsOtherEnd ? path.last : path.first, path.last);
        return;
    }
    if (IsPathClosed(path) && (index == path.first || index == path.last)) {
        // The seam is one vertex held by two records. Once the seam has moved on by one, the
        // anchor to remove is an ordinary one in the last place but one.
        MoveSeamTo(path, path.first + 1);
        index = path.last - 1;
    }
    if (index == path.first) {
        m_records[index]->CShapeRecord::CopyFrom(*m_records[index + 1]);
        ++index;
    } else if (index < path.last) {
        CEdge& removed = *m_records[index]->AsEdge();
        CEdge& next = *m_records[index + 1]->AsEdge();
        // Two edges become one: it leaves along the first handle of the removed edge and arrives
        // by the second handle of the next. This has to happen before erasing, as MakeCubic reads
        // the start of an edge from the record before it. Two straight edges simply join as one.
        if (!removed.IsStraight() || !next.IsStraight()) {
            removed.MakeCubic();
            next.MakeCubic();
            next.ControlPoints()[0] = removed.ControlPoints()[0];
        }
    }
    Erase(index, index);
}

bool CShapeRecords::SliceBetween(CShapeRecord* from, CShapeRecord* to)
{
    int first = IndexOf(from);
    int last = IndexOf(to);
    if (first < 0 || last < 0 || first == last || PathAround(first).first != PathAround(last).first)
        return false;
    const Path path = PathAround(first);
    if (IsPathClosed(path)) {
        if (from->GetSeamTwin() == to)
            return false;
        if (last == path.first)
            to = GetAt(path.last);
        // On a closed path the part that leads forward from the first argument to the second is
        // cut out. In S, A, B, C, S, going from C to A, the seam moves to A and gives A, B, C, S,
        // A; the S between them is then erased and C joined straight to A.
        if (last != path.first && last < first)
            MoveSeamTo(path, last);
        first = IndexOf(from);
        last = IndexOf(to);
    }
    if (last < first)
        std::swap(first, last);
    m_records[last]->AsEdge()->MakeLinear();
    Erase(first + 1, last - 1);
    return true;
}

void CShapeRecords::SetEdgeStyles(const EdgeStyleChanges& changes)
{
    ForEachEdge([&](CEdge& edge) {
        EdgeStyles& styles = edge.Styles();
        Apply(changes.line, styles.line);
        // An edge without fill on either side gets fill0 if fillUnfilled asks for it; one with
        // fill1 alone keeps its fill0 empty.
        if (styles.fill0 != 0 || (styles.fill1 == 0 && changes.fillUnfilled))
            Apply(changes.fill0, styles.fill0);
        if (styles.fill1 != 0)
            Apply(changes.fill1, styles.fill1);
    });
}

bool CShapeRecords::HasMarkedRecords() const
{
    return std::ranges::any_of(m_records, &CShapeRecord::IsMarked);
}

void CShapeRecords::Transform(const CMatrix3& matrix)
{
    // The anchors are set without their handles following, since the control points are mapped in
    // their own loop below. Equal anchors at a seam stay equal.
    for (const auto& record : m_records)
        record->SetAnchor(matrix.TransformPoint(record->GetAnchor()).ToPoint());
    ForEachEdge([&](CEdge& edge) {
        for (QPoint& control : edge.ControlPoints())
            control = matrix.TransformPoint(control).ToPoint();
    });
}

void CShapeRecords::TransformMarked(const CMatrix3& matrix)
{
    // Worked out before the loop, because it compares anchors that the loop changes.
    const std::vector<bool> marked = MarkedAnchors(*this);
    for (int i = 0; i < GetCount(); ++i) {
        if (marked[i])
            m_records[i]->SetAnchor(matrix.TransformPoint(m_records[i]->GetAnchor()).ToPoint());
        CEdge* edge = m_records[i]->AsEdge();
        for (qsizetype c = 0; edge && c < edge->ControlPoints().size(); ++c) {
            if (ControlFollows(*edge, c, i > 0 && marked[i - 1], marked[i]))
                edge->ControlPoints()[c] = matrix.TransformPoint(edge->ControlPoints()[c]).ToPoint();
        }
    }
}

Outline CShapeRecords::GetOutline(const CMatrix3& matrix, const CMatrix3* markedMatrix) const
{
    // Without markedMatrix the flags are all false, so map does not touch the null pointer.
    const std::vector<bool> marked = markedMatrix ? MarkedAnchors(*this) : std::vector<bool>(m_records.size());
    const auto map = [&](const QPoint& point, bool moves) {
        return (moves ? *markedMatrix : matrix).TransformPoint(point);
    };
    Outline outline;
    outline.reserve(m_records.size());
    for (size_t i = 1; i < m_records.size(); ++i) {
        const CEdge* edge = m_records[i]->AsEdge();
        if (!edge)
            continue;
        CDoublePointArray points;
        points.reserve(edge->ControlPoints().size() + 2);
        points.push_back(map(m_records[i - 1]->GetAnchor(), marked[i - 1]));
        for (qsizetype c = 0; c < edge->ControlPoints().size(); ++c)
            points.push_back(map(edge->ControlPoints()[c], ControlFollows(*edge, c, marked[i - 1], marked[i])));
        points.push_back(map(edge->GetAnchor(), marked[i]));
        outline.push_back({std::move(points), edge->Styles(), i == 1 || !m_records[i - 1]->IsEdge()});
    }
    return outline;
}

CDoubleRect CShapeRecords::GetBounds(const CMatrix3& matrix) const
{
    CDoubleRect bounds;
    for (const OutlineEdge& edge : GetOutline(matrix))
        bounds |= edge.points.GetCurveBounds();
    return bounds;
}

bool CShapeRecords::ContainsPoint(const CDoublePoint& point, const CMatrix3& matrix) const
{
    Outline outline = GetOutline(matrix);
    // The styles of the edges are replaced by one common fill, so paths without a fill can be hit
    // inside too.
    for (OutlineEdge& edge : outline)
        edge.styles = {.fill0 = 1};
    CloseOpenFills(outline);
    return IsInsideFill(outline, 1, point);
}

bool CShapeRecords::IsNearPoint(const CDoublePoint& point, const CMatrix3& matrix, double tolerance) const
{
    return std::ranges::any_of(GetOutline(matrix),
                               [&](const OutlineEdge& edge) { return edge.IsNear(point, tolerance); });
}

void CShapeRecords::CopyFrom(const CChild& other)
{
    if (const auto* source = dynamic_cast<const CShapeRecords*>(&other))
        CopyRecordsFrom(*source);
}

bool CShapeRecords::IsEqual(const CChild& other) const
{
    const auto* records = dynamic_cast<const CShapeRecords*>(&other);
    return records &&
           std::ranges::equal(m_records, records->m_records, [](auto& a, auto& b) { return a->IsEqual(*b); });
}

// Storing changes nothing, so that what was measured or drawn of the shape before still holds.
void CShapeRecords::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        NoteEdit();
    ar.Version(1);
    // A byte for the kind in place of an object record, as there can be very many.
    ar.Array(m_records, [&](std::unique_ptr<CShapeRecord>& record) {
        bool isEdge = record && record->IsEdge();
        ar.Byte(isEdge);
        if (ar.IsLoading()) {
            // The kind read just before decides which type is made. The parent is set ahead of
            // reading, so that NoteEdit in the record's own Serialize reaches this list.
            record = isEdge ? std::make_unique<CEdge>() : std::make_unique<CShapeRecord>();
            record->SetParent(this);
        }
        record->Serialize(ar);
    });
}

} // namespace zanvo
