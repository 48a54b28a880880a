/*
 * Keeps the fill and line styles of a layer in step with the paths that name them by index.
 * Copying used styles empties the layer's arrays and refills them while walking the edges,
 * rewriting the indexes on the way. Copying, comparing and storing leave the paths to the base
 * class and handle the two arrays beside them.
 */
#include "shapes/ShapeWithStyle.h"

#include <map>

namespace zanvo {

ZANVO_SERIAL_CLASS(CShapeWithStyle, 1);

namespace {

// Fills an array with copies of the styles of another as edges ask for them.
template <class Style>
class StyleCollector {
public:
    StyleCollector(StyleArray<Style>& target, const StyleArray<Style>& source, Duplicates duplicates)
        : m_target(target), m_duplicates(duplicates)
    {
        // The plain pointers are gathered before TakeAll empties the target, because both may be
        // the same array.
        for (const auto& style : source)
            m_source.push_back(style.get());
        m_replaced = target.TakeAll();
    }

    void Renumber(int& index)
    {
        // The map gives an index the same answer each time: with duplicates allowed, 3, 1, 3
        // become 1, 2, 1. Index 0 and indexes beyond the source become 0.
        const auto [entry, isNew] = m_newIndexes.emplace(index, 0);
        if (isNew && index >= 1 && index <= std::ssize(m_source))
            entry->second = Adopt(index - 1);
        index = entry->second;
    }

private:
    // The layer's own styles are moved, so that pointers to them and their assets stay good.
    int Adopt(size_t position)
    {
        if (position < m_replaced.size() && m_replaced[position].get() == m_source[position])
            return m_target.Add(std::move(m_replaced[position]), m_duplicates);
        return m_target.AddCopy(*m_source[position], m_duplicates);
    }

    StyleArray<Style>& m_target;
    Duplicates m_duplicates;
    std::vector<const Style*> m_source;
    std::vector<std::unique_ptr<Style>> m_replaced;
    std::map<int, int> m_newIndexes;
};

} // namespace

CShapeWithStyle::CShapeWithStyle()
{
    m_fills.SetParent(this);
    m_lines.SetParent(this);
}

void CShapeWithStyle::SetBitmapRectangle(const CSmartHandle<FillImage>& image)
{
    Clear();
    m_lines.RemoveAll();
    m_fills.RemoveAll();
    const int fill = m_fills.Add(std::make_unique<CFillBitmap>(image));
    AddRectangle(m_fills.Get(fill)->GetNaturalBox().ToRect(), {.fill1 = fill});
}

void CShapeWithStyle::CopyUsedStyles(const CShapeWithStyle& source, Duplicates fills)
{
    StyleCollector<CFillStyle> usedFills(m_fills, source.m_fills, fills);
    StyleCollector<CLineStyle> usedLines(m_lines, source.m_lines, Duplicates::Reuse);
    // Side 0 goes before side 1, so a first edge with fills 4 and 2 gets 1 and 2.
    ForEachEdge([&](CEdge& edge) {
        usedLines.Renumber(edge.Styles().line);
        usedFills.Renumber(edge.Styles().fill0);
        usedFills.Renumber(edge.Styles().fill1);
    });
}

void CShapeWithStyle::CopyFrom(const CChild& other)
{
    CShapeRecords::CopyFrom(other);
    // A source without style arrays leaves those of this layer as they are.
    if (const auto* source = dynamic_cast<const CShapeWithStyle*>(&other)) {
        m_fills.CopyFrom(source->m_fills);
        m_lines.CopyFrom(source->m_lines);
    }
}

bool CShapeWithStyle::IsEqual(const CChild& other) const
{
    const auto* layer = dynamic_cast<const CShapeWithStyle*>(&other);
    return layer && m_fills.IsEqual(layer->m_fills) && m_lines.IsEqual(layer->m_lines) && CShapeRecords::IsEqual(other);
}

void CShapeWithStyle::Serialize(CArchive& ar)
{
    CShapeRecords::Serialize(ar);
    ar.Version(1);
    m_fills.Serialize(ar);
    m_lines.Serialize(ar);
}

} // namespace zanvo
