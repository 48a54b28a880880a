/*
 * Decodes the bit-packed records of an outline into edges in output units or sets of changes. The
 * pen and the selected style indexes carry over from record to record. ReadIndexWidths sets how
 * many bits ReadChanges takes for an index, so it has to run before the first record and again
 * after new style tables.
 */
#include "player/outline/ShapeReader.h"

namespace zanvo {

ShapeReader::ShapeReader(SwfReader reader, const FixedMatrix& matrix) : m_reader(reader), m_matrix(matrix)
{
    ReadIndexWidths();
}

void ShapeReader::ReadIndexWidths()
{
    const uint8_t widths = m_reader.ReadU8();
    m_fillBits = widths >> 4;
    m_lineBits = widths & 0x0F;
}

OutlineRecord ShapeReader::ReadShapeRecord()
{
    if (m_reader.ReadFlag())
        return {.edge = ReadEdge()};
    return {.changes = ReadChanges()};
}

TwipPoint ShapeReader::MovePen(TwipPoint delta)
{
    // The pen stays in the outline's own units and just the result is transformed, so rounding
    // does not build up along the path.
    m_pen = m_pen + delta;
    return MatrixTransformPoint(m_matrix, m_pen);
}

QuadCurve ShapeReader::ReadEdge()
{
    const bool straight = m_reader.ReadFlag();
    // The stored width is two less than the real one: 0 means 2 bits, 15 means 17.
    const int bits = int(m_reader.ReadUBits(4)) + 2;
    const auto read = [&] { return m_reader.ReadSBits(bits); };
    const TwipPoint from = MovePen({});
    if (!straight) {
        // Braces evaluate from left to right, so x is read before y.
        const TwipPoint control = MovePen({read(), read()});
        return CurveFromPoints(from, control, MovePen({read(), read()}));
    }
    if (m_reader.ReadFlag())
        return CurveFromLine(from, MovePen({read(), read()}));
    const bool vertical = m_reader.ReadFlag();
    return CurveFromLine(from, MovePen(vertical ? TwipPoint{0, read()} : TwipPoint{read(), 0}));
}

uint8_t ShapeReader::ReadChanges()
{
    const auto changes = uint8_t(m_reader.ReadUBits(5));
    // Cleared before the indexes are read, so that those given in this same record are kept.
    if (changes & OutlineRecord::NewStyles)
        fill0 = fill1 = line = 0;
    if (changes & OutlineRecord::MoveTo) {
        const int bits = int(m_reader.ReadUBits(5));
        m_pen = {m_reader.ReadSBits(bits), m_reader.ReadSBits(bits)};
    }
    if (changes & OutlineRecord::Fill0)
        fill0 = m_reader.ReadUBits(m_fillBits);
    if (changes & OutlineRecord::Fill1)
        fill1 = m_reader.ReadUBits(m_fillBits);
    if (changes & OutlineRecord::Line)
        line = m_reader.ReadUBits(m_lineBits);
    return changes;
}

} // namespace zanvo
