#include "player/render/Raster.h"

#include <QImage>

#include <algorithm>

namespace zanvo {

namespace {

constexpr size_t kMaxVisibleFills = 255;

bool HidesWhatIsBelow(const FillRecord& fill)
{
    return !fill.transparent && !fill.clip;
}

} // namespace

Raster::ActiveEdge::ActiveEdge(const RasterEdge& source, int row, bool exact) : edge(&source)
{
    const auto& [from, control, to, isLine] = source.curve;
    x = int64_t(from.x) * kFixedOne;
    if (isLine) {
        dx = (int64_t(to.x) - from.x) * kFixedOne / (to.y - from.y);
        x += (row - from.y - 1) * dx;
    } else {
        stepsLeft = 2 * (to.y - from.y);
        const int64_t step = 0x1000000 / stepsLeft;
        y = int64_t(from.y) * kFixedOne;
        ddx = (((int64_t(from.x) + to.x - 2 * control.x) * step) >> 7) * step >> 16;
        ddy = (((int64_t(from.y) + to.y - 2 * control.y) * step) >> 7) * step >> 16;
        // Half the second difference makes the steps land on the curve, so that it ends at its anchor.
        dx = step * 2 * (control.x - from.x) + ddx / 2;
        dy = step * 2 * (control.y - from.y) + ddy / 2;
    }
    StepTo(row, exact);
}

inline void Raster::ActiveEdge::StepTo(int row, bool exact)
{
    if (edge->curve.isLine) {
        x += dx;
        column = int32_t((x + kFixedHalf) >> 16);
        return;
    }
    const int64_t target = int64_t(row) * kFixedOne;
    for (; y < target && stepsLeft > 0; --stepsLeft) {
        y += dy >> 8;
        dy += ddy;
        x += dx >> 8;
        dx += ddx;
    }
    int64_t crossing = x;
    if (exact && y > target) {
        if (const int64_t lastStep = (dy - ddy) >> 8; lastStep > 0)
            crossing -= ((dx - ddx) >> 8) * std::min(y - target, lastStep) / lastStep;
    }
    column = int32_t((crossing + kFixedHalf) >> 16);
}

void Raster::RasterAttach(QImage& bitmap, const TwipRect& clip, bool antiAlias)
{
    m_bitmap = &bitmap;
    m_antiAlias = antiAlias;
    TwipRect pixels = RectIntersect(clip, {0, bitmap.width(), 0, bitmap.height()});
    if (pixels.IsEmpty() || pixels.Width() == 0)
        pixels = {0, 0, 0, 0};
    const int scale = antiAlias ? 4 : 1;
    m_clip = {pixels.xmin * scale, pixels.xmax * scale, pixels.ymin * scale, pixels.ymax * scale};
    RasterReset();
}

void Raster::RasterReset()
{
    m_buckets.resize(std::max(m_buckets.size(), size_t(m_clip.Height())));
    for (auto& bucket : std::span(m_buckets).first(size_t(m_clip.Height())))
        bucket.clear();
    m_active.clear();
    m_freeActive.clear();
    m_crossings.clear();
    m_layer = 0;
    m_edgesAdded = false;
}

void Raster::RasterAddObject(EdgeList& object, ClipRecord* clip)
{
    ++m_layer;
    uint64_t key = m_layer << 32;
    for (const auto& fill : object.fills) {
        fill->layerKey = key++;
        fill->clip = clip;
    }
    for (const RasterEdge& edge : object.edges) {
        const QuadCurve& curve = edge.curve;
        const int firstRow = std::max(curve.anchor1.y, m_clip.ymin);
        const bool crossesRows = firstRow < std::min(curve.anchor2.y, m_clip.ymax);
        if (crossesRows && std::min({curve.anchor1.x, curve.control.x, curve.anchor2.x}) < m_clip.xmax) {
            m_buckets[size_t(firstRow - m_clip.ymin)].push_back(&edge);
            m_edgesAdded = true;
        }
    }
}

void Raster::RasterFlush()
{
    if (!m_edgesAdded)
        return;
    RasterRender();
    RasterReset();
}

void Raster::RasterRender()
{
    const int subRows = m_antiAlias ? RowPainter::kSubRows : 1;
    for (int y = m_clip.ymin; y < m_clip.ymax; y += subRows) {
        const int row = y / subRows;
        m_painter.BeginRow(reinterpret_cast<uint32_t*>(m_bitmap->scanLine(row)), row, m_clip.xmin, m_clip.xmax);
        for (m_subRow = 0; m_subRow < subRows; ++m_subRow) {
            SortCrossings();
            ActivateEdges(y + m_subRow);
            ScanLine(y + m_subRow);
        }
        if (m_antiAlias)
            m_painter.PaintAntiAliased();
        else
            m_painter.PaintPlain();
    }
}

// From one scan line to the next the order hardly changes, so an insertion sort is fastest; it gives up on a tangle.
void Raster::SortCrossings()
{
    size_t movesLeft = 16 * m_crossings.size();
    for (size_t i = 1; i < m_crossings.size(); ++i) {
        const Crossing moved = m_crossings[i];
        size_t at = i;
        for (; at > 0 && m_crossings[at - 1].column > moved.column; --at)
            m_crossings[at] = m_crossings[at - 1];
        m_crossings[at] = moved;
        if (i - at > movesLeft) {
            std::ranges::sort(m_crossings, {}, &Crossing::column);
            return;
        }
        movesLeft -= i - at;
    }
}

void Raster::ActivateEdges(int y)
{
    const auto& bucket = m_buckets[size_t(y - m_clip.ymin)];
    if (bucket.empty())
        return;
    m_started.clear();
    for (const RasterEdge* edge : bucket) {
        const ActiveEdge active(*edge, y, !m_antiAlias);
        auto index = uint32_t(m_active.size());
        if (m_freeActive.empty()) {
            m_active.push_back(active);
        } else {
            index = m_freeActive.back();
            m_freeActive.pop_back();
            m_active[index] = active;
        }
        m_started.push_back({active.column, index});
    }
    std::ranges::sort(m_started, {}, &Crossing::column);
    m_merged.resize(m_crossings.size() + m_started.size());
    std::ranges::merge(m_crossings, m_started, m_merged.begin(), {}, &Crossing::column, &Crossing::column);
    m_crossings.swap(m_merged);
}

void Raster::ScanLine(int y)
{
    m_spanStart = m_clip.xmin;
    size_t kept = 0;
    for (const Crossing crossing : m_crossings) {
        ActiveEdge& active = m_active[crossing.activeIndex];
        Cross(*active.edge, crossing.column);
        if (y + 1 < active.edge->curve.anchor2.y) {
            active.StepTo(y + 1, !m_antiAlias);
            m_crossings[kept++] = {active.column, crossing.activeIndex};
        } else {
            m_freeActive.push_back(crossing.activeIndex);
        }
    }
    m_crossings.resize(kept);

    // Edges right of the clip were left out, so some fills are still on.
    EndSpan(m_clip.xmax);
    for (FillRecord* fill : m_fillsOn)
        fill->inside = 0;
    for (FillRecord* shape : m_clipsOn) {
        shape->inside = 0;
        shape->clip->shapesOn = 0;
    }
    m_fillsOn.clear();
    m_clipsOn.clear();
}

inline void Raster::Cross(const RasterEdge& edge, int x)
{
    FillRecord& fill = *edge.fill0;
    SetInside(fill, edge.kind == RasterEdgeKind::Winding ? fill.inside + edge.direction : !fill.inside, x);
    if (edge.kind == RasterEdgeKind::BetweenFills)
        SetInside(*edge.fill1, !edge.fill1->inside, x);
}

void Raster::SetInside(FillRecord& fill, int inside, int x)
{
    const bool turnsOn = fill.inside == 0;
    fill.inside = inside;
    if (!turnsOn && inside != 0)
        return;
    if (fill.isClip) {
        EndSpan(x);
        fill.clip->shapesOn += turnsOn ? 1 : -1;
        if (turnsOn)
            m_clipsOn.push_back(&fill);
        return;
    }

    // The stack is ordered by layer. Mostly the fill is the topmost; where many objects lie on one another the stack
    // grows long, and a fill that changes deep in it must not cost a walk over all those above.
    const bool onTop = m_fillsOn.empty() || m_fillsOn.back()->layerKey <= fill.layerKey;
    const auto above =
        onTop ? m_fillsOn.end() : std::ranges::upper_bound(m_fillsOn, fill.layerKey, {}, &FillRecord::layerKey);
    if (std::none_of(above, m_fillsOn.end(), [](const FillRecord* on) { return HidesWhatIsBelow(*on); }))
        EndSpan(x);
    if (turnsOn)
        m_fillsOn.insert(above, &fill);
    else if (above != m_fillsOn.begin() && *(above - 1) == &fill)
        m_fillsOn.erase(above - 1);
}

void Raster::EndSpan(int x)
{
    x = std::min(x, m_clip.xmax);
    if (x <= m_spanStart)
        return;
    m_spanStart = x;
    if (!m_fillsOn.empty() && HidesWhatIsBelow(*m_fillsOn.back()) && !m_fillsOn.back()->shader) {
        m_painter.AddSolidSpan(m_subRow, x, m_fillsOn.back()->color);
        return;
    }
    m_visible.clear();
    for (auto fill = m_fillsOn.rbegin(); fill != m_fillsOn.rend() && m_visible.size() < kMaxVisibleFills; ++fill) {
        if ((*fill)->clip && !(*fill)->clip->IsOn())
            continue;
        m_visible.push_back(*fill);
        if (!(*fill)->transparent)
            break;
    }
    m_painter.AddSpan(m_subRow, x, m_visible);
}

} // namespace zanvo
