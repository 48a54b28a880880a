#pragma once

#include "geometry/Color.h"
#include "swf/records/Child.h"

#include <vector>

namespace zanvo {

// Lengths in pixels: dash, gap, dash ... Empty for a solid line.
using DashPattern = std::vector<int>;

// In the order of the line style lists.
enum class DashKind { NoStroke, Solid, Dash, ShortDash, Dot, DashDot, DashDotDot, Alternate, Custom };

DashPattern DashPatternOf(DashKind kind);
DashKind DashKindOf(const DashPattern& pattern);
// The name that scripts use.
QString DashKindName(DashKind kind);
// Ignores case; an unknown name is a solid line.
DashKind DashKindFromName(QStringView name);
// A pattern drawn with one hyphen or blank per pixel.
QString DashPatternToText(const DashPattern& pattern);
DashPattern ParseDashPattern(QStringView text);

// How an edge is stroked. The width is in twips; 0 is a hairline.
class CLineStyle : public CChild {
public:
    explicit CLineStyle(const CColor& color = {}, int width = 0, DashPattern dashes = {});

    int GetWidth() const { return m_width; }
    void SetWidth(int width);
    const CColor& GetColor() const { return m_color; }
    void SetColor(const CColor& color) { m_color = color; }
    const DashPattern& GetDashes() const { return m_dashes; }
    void SetDashes(DashPattern dashes) { m_dashes = std::move(dashes); }

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    std::uint16_t m_width = 0;
    CColor m_color;
    DashPattern m_dashes;
};

} // namespace zanvo
