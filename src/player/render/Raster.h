#pragma once

#include "player/render/RasterEdge.h"
#include "player/render/RowPainter.h"

#include <vector>

class QImage;

namespace zanvo {

// Paints the edges of many objects into a 32-bit picture in one pass from top to bottom, each pixel once.
class Raster {
public:
    // The clip is in pixels. Starts an empty pass.
    void RasterAttach(QImage& bitmap, const TwipRect& clip, bool antiAlias);
    // Adds an object above those added before. The list must stay unchanged until it is rendered.
    void RasterAddObject(EdgeList& object, ClipRecord* clip = nullptr);
    // Paints what was added; objects added afterwards are composed over it.
    void RasterFlush();

    // In output units.
    const TwipRect& ClipRect() const { return m_clip; }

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
        const RasterEdge* edge;
        int32_t column = 0;
        int32_t stepsLeft = 0;
    };
    struct Crossing {
        int32_t column;
        uint32_t activeIndex;
    };

    void RasterReset();
    void RasterRender();
    void ActivateEdges(int y);
    void SortCrossings();
    void ScanLine(int y);
    void Cross(const RasterEdge& edge, int x);
    void SetInside(FillRecord& fill, int inside, int x);
    void EndSpan(int x);

    QImage* m_bitmap = nullptr;
    TwipRect m_clip;
    bool m_antiAlias = false;
    uint64_t m_layer = 0;
    bool m_edgesAdded = false;

    // Per scan line, the edges that start there.
    std::vector<std::vector<const RasterEdge*>> m_buckets;
    std::vector<ActiveEdge> m_active;
    std::vector<uint32_t> m_freeActive;
    std::vector<Crossing> m_crossings;
    std::vector<Crossing> m_started;
    std::vector<Crossing> m_merged;

    // The fills that cover the current position, lowest first, and the shapes of masks that do.
    std::vector<FillRecord*> m_fillsOn;
    std::vector<FillRecord*> m_clipsOn;
    std::vector<const FillRecord*> m_visible;
    int m_spanStart = 0;
    int m_subRow = 0;
    RowPainter m_painter;
};

} // namespace zanvo
