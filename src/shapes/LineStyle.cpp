/*
 * Implements line styles and translates dash patterns to and from kinds, script names and text.
 * The lookups by kind, name and pattern share one table, DashStyles, and take the first row that
 * matches.
 */
#include "shapes/LineStyle.h"

#include "shapes/StyleArrays.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CLineStyle, 4);
ZANVO_SERIAL_CLASS(CLineStyleArray, 1);

namespace {

struct DashStyle {
    DashKind kind;
    QStringView name;
    DashPattern pattern;
};

const std::vector<DashStyle>& DashStyles()
{
    // Solid has to come first. It is the fallback of StyleOf, and noStroke and custom have an
    // empty pattern as well, so an empty pattern is found as solid only because of this order.
    static const std::vector<DashStyle> styles{
        {DashKind::Solid, u"solid", {}},
        {DashKind::NoStroke, u"noStroke", {}},
        {DashKind::Dash, u"dash", {18, 6}},
        {DashKind::ShortDash, u"gDash", {9, 3}},
        {DashKind::Dot, u"dot", {3, 3}},
        {DashKind::DashDot, u"dashDot", {9, 6, 3, 6}},
        {DashKind::DashDotDot, u"dashDotDot", {9, 3, 3, 3, 3, 3}},
        {DashKind::Alternate, u"alternative", {1, 1}},
        {DashKind::Custom, u"custom", {}},
    };
    return styles;
}

const DashStyle& StyleOf(DashKind kind)
{
    const auto found = std::ranges::find(DashStyles(), kind, &DashStyle::kind);
    return found == DashStyles().end() ? DashStyles().front() : *found;
}

// Runs alternate from a dash at index 0, so even runs are dashes and odd ones gaps.
QChar RunCharacter(size_t run)
{
    return run % 2 == 0 ? u'-' : u' ';
}

} // namespace

DashPattern DashPatternOf(DashKind kind)
{
    return StyleOf(kind).pattern;
}

DashKind DashKindOf(const DashPattern& pattern)
{
    const auto found = std::ranges::find(DashStyles(), pattern, &DashStyle::pattern);
    return found == DashStyles().end() ? DashKind::Custom : found->kind;
}

QString DashKindName(DashKind kind)
{
    return StyleOf(kind).name.toString();
}

DashKind DashKindFromName(QStringView name)
{
    for (const DashStyle& style : DashStyles()) {
        if (style.name.compare(name, Qt::CaseInsensitive) == 0)
            return style.kind;
    }
    return DashKind::Solid;
}

QString DashPatternToText(const DashPattern& pattern)
{
    QString text;
    for (size_t run = 0; run < pattern.size(); ++run)
        text += QString(std::max(pattern[run], 1), RunCharacter(run));
    return text;
}

DashPattern ParseDashPattern(QStringView text)
{
    // The first run is a dash of length 0 until a hyphen comes, so gaps stay at odd indexes even
    // if the text begins with a blank: two blanks and a hyphen give {0, 2, 1}.
    DashPattern pattern(text.isEmpty() ? 0 : 1);
    for (const QChar character : text) {
        if (character == RunCharacter(pattern.size() - 1))
            ++pattern.back();
        else
            pattern.push_back(1);
    }
    return pattern;
}

CLineStyle::CLineStyle(const CColor& color, int width, DashPattern dashes) : m_color(color), m_dashes(std::move(dashes))
{
    SetWidth(width);
}

void CLineStyle::SetWidth(int width)
{
    // Clamped before the cast to 16 bits: 70000 becomes 65535 and does not wrap round to 4464.
    m_width = static_cast<std::uint16_t>(std::clamp(width, 0, 0xFFFF));
}

void CLineStyle::CopyFrom(const CChild& other)
{
    if (const auto* source = dynamic_cast<const CLineStyle*>(&other)) {
        m_width = source->m_width;
        m_color = source->m_color;
        m_dashes = source->m_dashes;
    }
}

bool CLineStyle::IsEqual(const CChild& other) const
{
    const auto* line = dynamic_cast<const CLineStyle*>(&other);
    return line && line->m_width == m_width && line->m_color == m_color && line->m_dashes == m_dashes;
}

void CLineStyle::Serialize(CArchive& ar)
{
    ar.Version(4);
    ar.Word(m_width);
    m_color.Serialize(ar);
    ar.Array(m_dashes, [&](int& run) { ar.Word(run); });
}

} // namespace zanvo
