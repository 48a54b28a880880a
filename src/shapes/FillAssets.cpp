/*
 * Implements the colours and gradients that fills and the library can share. A gradient keeps its
 * stops sorted by ratio: AddColor, MoveRecord and CopyFrom place theirs through InsertRecord, and
 * loading rejects an unsorted array. GetColorAt depends on that order, so the ratio of a stop
 * already in a gradient is changed with MoveRecord, as SetRatio alone does not sort again.
 */
#include "shapes/FillAssets.h"

#include "geometry/Numbers.h"
#include "platform/Archive.h"

#include <algorithm>

namespace zanvo {

ZANVO_SERIAL_CLASS(CSolidColor, 1);
ZANVO_SERIAL_CLASS(CGradRecord, 1);
ZANVO_SERIAL_CLASS(CGradient, 3);

void CSolidColor::Serialize(CArchive& ar)
{
    CRGBA::Serialize(ar);
    ar.Version(1);
}

CGradRecord::CGradRecord(const CColor& color, int ratio) : CRGBA(color)
{
    SetRatio(ratio);
}

void CGradRecord::SetRatio(int ratio)
{
    m_ratio = static_cast<std::uint8_t>(std::clamp(ratio, 0, 255));
}

// Any CRGBA will do as the source; one that is not a stop has no position, so the ratio becomes 0.
void CGradRecord::CopyFrom(const CChild& other)
{
    if (!dynamic_cast<const CRGBA*>(&other))
        return;
    CRGBA::CopyFrom(other);
    const auto* stop = dynamic_cast<const CGradRecord*>(&other);
    m_ratio = stop ? stop->m_ratio : 0;
}

bool CGradRecord::IsEqual(const CChild& other) const
{
    const auto* stop = dynamic_cast<const CGradRecord*>(&other);
    return stop && stop->m_ratio == m_ratio && CRGBA::IsEqual(other);
}

void CGradRecord::Serialize(CArchive& ar)
{
    CRGBA::Serialize(ar);
    ar.Version(1);
    ar.Byte(m_ratio);
}

CGradient::CGradient(const CColor& first, const CColor& last, bool radial) : m_radial(radial)
{
    AddColor(first, 0);
    AddColor(last, 255);
}

CGradRecord* CGradient::GetRecord(int index) const
{
    return index >= 0 && index < GetRecordCount() ? m_stops[index].get() : nullptr;
}

CColor CGradient::GetColorAt(double ratio) const
{
    if (m_stops.empty())
        return {0, 0, 0, 0};
    // Written as a negation so that a NaN ratio also gets the first colour.
    if (!(ratio > m_stops.front()->GetRatio()))
        return m_stops.front()->GetColor();
    const auto after = std::ranges::find_if(m_stops, [=](const auto& stop) { return stop->GetRatio() > ratio; });
    if (after == m_stops.end())
        return m_stops.back()->GetColor();
    // The first stop lies below the ratio here, so there is one before `after`. Its ratio is at
    // most the one asked for and that of `after` is greater, so the divisor is not 0. Between
    // stops at 100 and 200, a ratio of 150 gives t = 0.5.
    const CGradRecord& from = *after[-1];
    const CGradRecord& to = **after;
    const double t = (ratio - from.GetRatio()) / (to.GetRatio() - from.GetRatio());
    const auto mix = [&](auto channel) {
        return RoundToInt(std::lerp((from.GetColor().*channel)(), (to.GetColor().*channel)(), t));
    };
    return {mix(&CColor::Red), mix(&CColor::Green), mix(&CColor::Blue), mix(&CColor::Alpha)};
}

int CGradient::InsertRecord(std::unique_ptr<CGradRecord> stop, EqualRatio equal)
{
    const int ratio = stop->GetRatio();
    stop->SetParent(this);
    // Searching for a greater ratio puts the new stop behind its equals. With stops at 0, 128 and
    // 255, another 128 gets index 2 with Keep, and takes over index 1 with Replace.
    const auto after = std::ranges::find_if(m_stops, [=](const auto& other) { return other->GetRatio() > ratio; });
    const int index = static_cast<int>(after - m_stops.begin());
    if (equal == EqualRatio::Replace && index > 0 && after[-1]->GetRatio() == ratio) {
        after[-1] = std::move(stop);
        return index - 1;
    }
    // Checked after the replacement, which adds no stop and so works in a full gradient too.
    if (GetRecordCount() >= kMaxStops)
        return -1;
    m_stops.insert(after, std::move(stop));
    return index;
}

int CGradient::AddColor(const CColor& color, int ratio, EqualRatio equal)
{
    return InsertRecord(std::make_unique<CGradRecord>(color, ratio), equal);
}

int CGradient::MoveRecord(int index, int ratio)
{
    if (!GetRecord(index))
        return -1;
    // The stop is taken out first, which makes room for it even in a full gradient. The answer
    // counts without the old position: of stops at 0, 100 and 255, moving the first to 200 answers
    // 1.
    std::unique_ptr<CGradRecord> stop = std::move(m_stops[index]);
    m_stops.erase(m_stops.begin() + index);
    stop->SetRatio(ratio);
    return InsertRecord(std::move(stop), EqualRatio::Keep);
}

void CGradient::CopyFrom(const CChild& other)
{
    const auto* source = CopySource<CGradient>(other);
    if (!source)
        return;
    m_radial = source->m_radial;
    RemoveAll();
    for (const auto& stop : source->m_stops)
        AddColor(stop->GetColor(), stop->GetRatio());
}

bool CGradient::IsEqual(const CChild& other) const
{
    const auto* gradient = dynamic_cast<const CGradient*>(&other);
    return gradient && gradient->m_radial == m_radial &&
           std::ranges::equal(m_stops, gradient->m_stops, [](auto& a, auto& b) { return a->IsEqual(*b); });
}

void CGradient::Serialize(CArchive& ar)
{
    ar.Version(3);
    ar.Byte(m_radial);
    ar.Array(m_stops, [&](std::unique_ptr<CGradRecord>& stop) {
        ar.Object(stop);
        if (!stop || GetRecordCount() > kMaxStops)
            CArchive::Fail();
        stop->SetParent(this);
    });
    if (!std::ranges::is_sorted(m_stops, {}, &CGradRecord::GetRatio))
        CArchive::Fail();
}

} // namespace zanvo
