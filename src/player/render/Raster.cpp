#include "player/render/Raster.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace zanvo {

namespace {

constexpr size_t kMaxVisibleFills = 255;
// Below these a pass is not worth the threads that would share it.
constexpr size_t kEdgesForThreads = 512;
constexpr int kMinRowsPerBand = 16;
constexpr unsigned kMaxThreads = 8;
constexpr int kBandsPerThread = 3;

bool HidesWhatIsBelow(const FillRecord& fill)
{
    return !fill.transparent && !fill.clip;
}

} // namespace

// The scan over some rows of the clip: the edges that cross them, and the fills that cover each position.
class Raster::Band {
public:
    struct Target {
        uchar* bits;
        qsizetype bytesPerLine;
        bool antiAlias;
        // In output units; the rows are those of this band.
        TwipRect clip;
    };

    void Render(const Target& target, std::span<const EdgeList* const> objects, uint32_t fillCount);

private:
    // An edge that crosses the current scan line. Positions have 16 fraction bits, curve differences 24.
    struct ActiveEdge {
        ActiveEdge(const RasterEdge& edge, int row, bool exact);
        void StepTo(int row, bool exact);

        int64_t x;
        int64_t y = 0;
        int64_t dx;
        int64_t dy = 0;
        int64_t ddx = 0;
        int64_t ddy = 0;
        // What the scan lines need of the edge, kept here so that stepping along it reads nothing else.
        FillRecord* fill0;
        FillRecord* fill1;
        int32_t column = 0;
        int32_t stepsLeft = 0;
        int32_t endRow;
        RasterEdgeKind kind;
        int8_t direction;
        bool isLine;
    };
    struct Crossing {
        int32_t column;
        uint32_t activeIndex;
    };
    // A fill that covers the current position, with what the scan needs of it at hand.
    struct FillOn {
        uint64_t layerKey;
        FillRecord* fill;
        uint32_t color;
        // Nothing below shows through it.
        bool hides;
        // It hides what is below and is of one colour.
        bool solid;
    };

    void ActivateEdges(int y);
    void SortCrossings();
    void ScanLine(int y);
    void Cross(const ActiveEdge& edge, int x);
    void SetInside(FillRecord& fill, int inside, int x);
    void EndSpan(int x);

    TwipRect m_clip;
    bool m_antiAlias = false;

    // Per scan line, the edges that start there.
    std::vector<std::vector<const RasterEdge*>> m_buckets;
    std::vector<ActiveEdge> m_active;
    std::vector<uint32_t> m_freeActive;
    std::vector<Crossing> m_crossings;
    std::vector<Crossing> m_started;
    std::vector<Crossing> m_merged;

    // Per fill, the winding count on the current scan line; not 0 inside the fill.
    std::vector<int> m_inside;
    // The fills that cover the current position, lowest first, and the shapes of masks that do.
    std::vector<FillOn> m_fillsOn;
    std::vector<FillRecord*> m_clipsOn;
    std::vector<const FillRecord*> m_visible;
    int m_spanStart = 0;
    int m_subRow = 0;
    RowPainter m_painter;
};

Raster::Band::ActiveEdge::ActiveEdge(const RasterEdge& source, int row, bool exact)
    : fill0(source.fill0),
      fill1(source.fill1),
      endRow(source.curve.anchor2.y),
      kind(source.kind),
      direction(source.direction),
      isLine(source.curve.isLine)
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

inline void Raster::Band::ActiveEdge::StepTo(int row, bool exact)
{
    if (isLine) {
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

void Raster::Band::Render(const Target& target, std::span<const EdgeList* const> objects, uint32_t fillCount)
{
    m_clip = target.clip;
    m_antiAlias = target.antiAlias;
    const auto rows = size_t(m_clip.Height());
    m_buckets.resize(std::max(m_buckets.size(), rows));
    for (auto& bucket : std::span(m_buckets).first(rows))
        bucket.clear();
    bool anyEdge = false;
    for (const EdgeList* object : objects) {
        for (const RasterEdge& edge : object->edges) {
            const QuadCurve& curve = edge.curve;
            const int firstRow = std::max(curve.anchor1.y, m_clip.ymin);
            const bool crossesRows = firstRow < std::min(curve.anchor2.y, m_clip.ymax);
            if (crossesRows && std::min({curve.anchor1.x, curve.control.x, curve.anchor2.x}) < m_clip.xmax) {
                m_buckets[size_t(firstRow - m_clip.ymin)].push_back(&edge);
                anyEdge = true;
            }
        }
    }
    if (!anyEdge)
        return;
    m_inside.assign(fillCount, 0);
    m_active.clear();
    m_freeActive.clear();
    m_crossings.clear();

    const int subRows = m_antiAlias ? RowPainter::kSubRows : 1;
    for (int y = m_clip.ymin; y < m_clip.ymax; y += subRows) {
        const int row = y / subRows;
        m_painter.BeginRow(reinterpret_cast<uint32_t*>(target.bits + row * target.bytesPerLine), row, m_clip.xmin,
                           m_clip.xmax);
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
void Raster::Band::SortCrossings()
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

void Raster::Band::ActivateEdges(int y)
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

void Raster::Band::ScanLine(int y)
{
    m_spanStart = m_clip.xmin;
    size_t kept = 0;
    for (const Crossing crossing : m_crossings) {
        ActiveEdge& active = m_active[crossing.activeIndex];
        Cross(active, crossing.column);
        if (y + 1 < active.endRow) {
            active.StepTo(y + 1, !m_antiAlias);
            m_crossings[kept++] = {active.column, crossing.activeIndex};
        } else {
            m_freeActive.push_back(crossing.activeIndex);
        }
    }
    m_crossings.resize(kept);

    // Edges right of the clip were left out, so some fills are still on.
    EndSpan(m_clip.xmax);
    for (const FillOn& on : m_fillsOn)
        m_inside[on.fill->slot] = 0;
    for (FillRecord* shape : m_clipsOn) {
        m_inside[shape->slot] = 0;
        shape->clip->shapesOn = 0;
    }
    m_fillsOn.clear();
    m_clipsOn.clear();
}

inline void Raster::Band::Cross(const ActiveEdge& edge, int x)
{
    FillRecord& fill = *edge.fill0;
    const int inside = m_inside[fill.slot];
    SetInside(fill, edge.kind == RasterEdgeKind::Winding ? inside + edge.direction : !inside, x);
    if (edge.kind == RasterEdgeKind::BetweenFills)
        SetInside(*edge.fill1, !m_inside[edge.fill1->slot], x);
}

void Raster::Band::SetInside(FillRecord& fill, int inside, int x)
{
    int& count = m_inside[fill.slot];
    const bool turnsOn = count == 0;
    count = inside;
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
    const bool onTop = m_fillsOn.empty() || m_fillsOn.back().layerKey <= fill.layerKey;
    const auto above =
        onTop ? m_fillsOn.end() : std::ranges::upper_bound(m_fillsOn, fill.layerKey, {}, &FillOn::layerKey);
    if (std::none_of(above, m_fillsOn.end(), [](const FillOn& on) { return on.hides; }))
        EndSpan(x);
    if (turnsOn) {
        const bool hides = HidesWhatIsBelow(fill);
        m_fillsOn.insert(above, {fill.layerKey, &fill, fill.color, hides, hides && !fill.shader});
    } else if (above != m_fillsOn.begin() && (above - 1)->fill == &fill) {
        m_fillsOn.erase(above - 1);
    }
}

void Raster::Band::EndSpan(int x)
{
    x = std::min(x, m_clip.xmax);
    if (x <= m_spanStart)
        return;
    m_spanStart = x;
    if (!m_fillsOn.empty() && m_fillsOn.back().solid) {
        m_painter.AddSolidSpan(m_subRow, x, m_fillsOn.back().color);
        return;
    }
    m_visible.clear();
    for (auto on = m_fillsOn.rbegin(); on != m_fillsOn.rend() && m_visible.size() < kMaxVisibleFills; ++on) {
        const FillRecord& fill = *on->fill;
        if (fill.clip && !fill.clip->IsOn())
            continue;
        m_visible.push_back(&fill);
        if (!fill.transparent)
            break;
    }
    m_painter.AddSpan(m_subRow, x, m_visible);
}

Raster::Raster() = default;
Raster::~Raster() = default;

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
    m_objects.clear();
    m_edgeCount = 0;
    m_fillCount = 0;
    m_layer = 0;
    m_hasClips = false;
}

void Raster::RasterAddObject(EdgeList& object, ClipRecord* clip)
{
    ++m_layer;
    uint64_t key = m_layer << 32;
    for (const auto& fill : object.fills) {
        fill->layerKey = key++;
        fill->clip = clip;
        fill->slot = m_fillCount++;
        m_hasClips |= fill->isClip || clip;
    }
    m_objects.push_back(&object);
    m_edgeCount += object.edges.size();
}

void Raster::RasterFlush()
{
    if (m_edgeCount == 0 || m_clip.Width() <= 0 || m_clip.Height() <= 0) {
        RasterReset();
        return;
    }
    // Taking the bits here keeps the bands from detaching a shared picture on several threads.
    const Band::Target whole{m_bitmap->bits(), m_bitmap->bytesPerLine(), m_antiAlias, m_clip};
    const int subRows = m_antiAlias ? RowPainter::kSubRows : 1;
    const int rows = m_clip.Height() / subRows;
    // Masks count their shapes as the scan goes, so a pass with masks stays on one thread.
    unsigned threads = 1;
    if (!m_hasClips && m_edgeCount >= kEdgesForThreads)
        threads = std::clamp(std::min(std::thread::hardware_concurrency(), kMaxThreads), 1U,
                             unsigned(std::max(rows / kMinRowsPerBand, 1)));
    while (m_bands.size() < threads)
        m_bands.push_back(std::make_unique<Band>());
    if (threads == 1) {
        m_bands.front()->Render(whole, m_objects, m_fillCount);
        RasterReset();
        return;
    }

    const int bandCount = std::min(rows / kMinRowsPerBand, int(threads) * kBandsPerThread);
    std::atomic<int> next = 0;
    const auto work = [&](Band& band) {
        for (int index = next++; index < bandCount; index = next++) {
            Band::Target part = whole;
            part.clip.ymin = m_clip.ymin + rows * index / bandCount * subRows;
            part.clip.ymax = m_clip.ymin + rows * (index + 1) / bandCount * subRows;
            band.Render(part, m_objects, m_fillCount);
        }
    };
    {
        std::vector<std::jthread> helpers;
        try {
            for (unsigned thread = 1; thread < threads; ++thread)
                helpers.emplace_back(work, std::ref(*m_bands[thread]));
        } catch (const std::system_error&) {
            // Without more threads the bands that are left are painted on this one.
        }
        work(*m_bands.front());
    }
    RasterReset();
}

} // namespace zanvo
