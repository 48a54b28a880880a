#pragma once

#include "player/movie/SwfReader.h"
#include "player/render/QuadCurve.h"

namespace zanvo {

// One record of an outline: an edge, or changes of position and style.
struct OutlineRecord {
    enum Change : uint8_t { MoveTo = 0x01, Fill0 = 0x02, Fill1 = 0x04, Line = 0x08, NewStyles = 0x10 };

    bool IsEnd() const { return !edge && changes == 0; }

    // In output units.
    std::optional<QuadCurve> edge;
    uint8_t changes = 0;
};

// Walks the records of an outline and keeps the pen and the selected styles. Style indexes count from 1.
class ShapeReader {
public:
    // The reader stands at the widths of the style indexes.
    ShapeReader(SwfReader reader, const FixedMatrix& matrix);

    // After a record with new styles the caller reads their tables from Bytes, then calls ReadIndexWidths.
    OutlineRecord ReadShapeRecord();
    SwfReader& Bytes() { return m_reader; }
    void ReadIndexWidths();

    size_t fill0 = 0;
    size_t fill1 = 0;
    size_t line = 0;

private:
    QuadCurve ReadEdge();
    uint8_t ReadChanges();
    TwipPoint MovePen(TwipPoint delta);

    SwfReader m_reader;
    FixedMatrix m_matrix;
    TwipPoint m_pen;
    int m_fillBits = 0;
    int m_lineBits = 0;
};

} // namespace zanvo
