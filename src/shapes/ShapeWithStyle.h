#pragma once

#include "shapes/ShapeRecords.h"
#include "shapes/StyleArrays.h"

namespace zanvo {

// One layer of a shape: paths and the styles that their edges name.
// A layer with no styles at all carries on with those of the layer before it.
class CShapeWithStyle : public CShapeRecords {
public:
    CShapeWithStyle();

    CFillStyleArray& Fills() { return m_fills; }
    const CFillStyleArray& Fills() const { return m_fills; }
    CLineStyleArray& Lines() { return m_lines; }
    const CLineStyleArray& Lines() const { return m_lines; }
    bool HasStyles() const { return !m_fills.IsEmpty() || !m_lines.IsEmpty(); }

    // Makes this layer a rectangle of the image's size, centred on the origin and filled with it.
    void SetBitmapRectangle(const CSmartHandle<FillImage>& image);
    // Replaces the styles by copies of those of `source` that the edges use, in the order of first use.
    // The source may be this layer. Equal lines are always merged.
    void CopyUsedStyles(const CShapeWithStyle& source, Duplicates fills = Duplicates::Allow);

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CFillStyleArray m_fills;
    CLineStyleArray m_lines;
};

} // namespace zanvo
