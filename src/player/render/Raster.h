#pragma once

#include "player/render/RasterEdge.h"
#include "player/render/RowPainter.h"

#include <memory>
#include <vector>

class QImage;

namespace zanvo {

// Paints the edges of many objects into a 32-bit picture in one pass from top to bottom, each pixel once. A large
// picture without masks is painted in bands on several threads at once; each band comes out as a single pass would
// paint it.
class Raster {
public:
    Raster();
    ~Raster();

    // The clip is in pixels. Starts an empty pass.
    void RasterAttach(QImage& bitmap, const TwipRect& clip, bool antiAlias);
    // Adds an object above those added before. The list must stay unchanged until it is rendered.
    void RasterAddObject(EdgeList& object, ClipRecord* clip = nullptr);
    // Paints what was added; objects added afterwards are composed over it.
    void RasterFlush();

    // In output units.
    const TwipRect& ClipRect() const { return m_clip; }

private:
    class Band;

    void RasterReset();

    QImage* m_bitmap = nullptr;
    TwipRect m_clip;
    bool m_antiAlias = false;
    uint64_t m_layer = 0;
    std::vector<const EdgeList*> m_objects;
    size_t m_edgeCount = 0;
    uint32_t m_fillCount = 0;
    bool m_hasClips = false;
    // Kept from pass to pass for the memory that they hold.
    std::vector<std::unique_ptr<Band>> m_bands;
};

} // namespace zanvo
