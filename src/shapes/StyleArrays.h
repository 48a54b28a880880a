#pragma once

#include "platform/Archive.h"
#include "shapes/FillStyle.h"
#include "shapes/LineStyle.h"

#include <algorithm>

namespace zanvo {

// Whether a style that equals one in the array takes that one's index or gets its own.
enum class Duplicates { Reuse, Allow };

// The styles of a layer. Indexes count from 1, as on edges; 0 is none.
template <class Style>
class StyleArray : public CChild {
public:
    // An edge of a movie names its style in at most 15 bits.
    static constexpr int kMaxStyles = 0x7FFF;

    int GetCount() const { return static_cast<int>(m_styles.size()); }
    bool IsEmpty() const { return m_styles.empty(); }
    auto begin() const { return m_styles.begin(); }
    auto end() const { return m_styles.end(); }
    // Null when the index names no style.
    Style* Get(int index) const { return index >= 1 && index <= GetCount() ? m_styles[index - 1].get() : nullptr; }
    Style* GetFirst() const { return Get(1); }

    // Answers the index; 0 when the array is full.
    int Add(std::unique_ptr<Style> style, Duplicates duplicates = Duplicates::Reuse)
    {
        style->SetParent(this);
        for (int index = 1; duplicates == Duplicates::Reuse && index <= GetCount(); ++index) {
            if (Get(index)->IsEqual(*style))
                return index;
        }
        if (GetCount() == kMaxStyles)
            return 0;
        m_styles.push_back(std::move(style));
        return GetCount();
    }
    int AddCopy(const Style& style, Duplicates duplicates = Duplicates::Reuse)
    {
        return Add(CloneRecord(style, this), duplicates);
    }
    // Replaces a style where it stands, so that its edges keep their indexes.
    void Set(int index, std::unique_ptr<Style> style)
    {
        style->SetParent(this);
        m_styles.at(index - 1) = std::move(style);
    }
    std::vector<std::unique_ptr<Style>> TakeAll() { return std::exchange(m_styles, {}); }
    void RemoveAll() { m_styles.clear(); }

    void CopyFrom(const CChild& other) override
    {
        const auto* source = CopySource<StyleArray>(other);
        if (!source)
            return;
        RemoveAll();
        for (const auto& style : *source)
            AddCopy(*style, Duplicates::Allow);
    }
    bool IsEqual(const CChild& other) const override
    {
        const auto* array = dynamic_cast<const StyleArray*>(&other);
        return array && std::ranges::equal(m_styles, array->m_styles, [](auto& a, auto& b) { return a->IsEqual(*b); });
    }
    void Serialize(CArchive& ar) override
    {
        ar.Version(1);
        ar.Array(m_styles, [&](std::unique_ptr<Style>& style) {
            ar.Object(style);
            if (!style || GetCount() > kMaxStyles)
                CArchive::Fail();
            style->SetParent(this);
        });
    }

private:
    std::vector<std::unique_ptr<Style>> m_styles;
};

class CFillStyleArray : public StyleArray<CFillStyle> {
public:
    int AddSolidFill(const CColor& color) { return Add(std::make_unique<CFillSolid>(color)); }
};

class CLineStyleArray : public StyleArray<CLineStyle> {
public:
    int AddNew(const CColor& color, int width = 0) { return Add(std::make_unique<CLineStyle>(color, width)); }
};

} // namespace zanvo
