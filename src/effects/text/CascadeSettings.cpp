#include "effects/text/CascadeSettings.h"

#include "effects/text/TextEffectWithCascadeObj.h"

namespace zanvo {

constexpr int kCascadeVersion = 3;
ZANVO_SERIAL_CLASS(CTextEffectWithCascadeObj, kCascadeVersion);

namespace {

enum StoredBit : int { kCascadingBit = 0x01, kWholeObjectBit = 0x02, kLoopBit = 0x04, kInterleavedBit = 0x40 };

void SerializeCascade(CArchive& ar, CascadeSettings& cascade)
{
    int flags = (cascade.cascading ? kCascadingBit : 0) | (cascade.wholeObject ? kWholeObjectBit : 0) |
                (cascade.loop ? kLoopBit : 0);
    int direction = (cascade.direction & ~kInterleavedBit) | (cascade.interleaved ? kInterleavedBit : 0);
    SerializeFields(ar, flags, cascade.include, direction, cascade.atStart, cascade.atEnd, cascade.fixed,
                    cascade.fixedValue);
    if (ar.IsStoring())
        return;
    cascade.cascading = flags & kCascadingBit;
    cascade.wholeObject = flags & kWholeObjectBit;
    cascade.loop = flags & kLoopBit;
    cascade.direction = direction & ~kInterleavedBit;
    cascade.interleaved = direction & kInterleavedBit;
}

} // namespace

void CascadeSettings::ListParameters(ParameterTable& table)
{
    table.Add(u"_iswholeobject", wholeObject);
    table.Add(u"_iscascading", cascading);
    table.Add(u"_isloop", loop);
    table.Add(u"_cdirection", direction);
    table.Add(u"_cisinterleaved", interleaved);
    table.Add(u"_catstart", atStart);
    table.Add(u"_catend", atEnd);
    table.Add(u"_cinclude", include);
    table.AddUnpublished(u"fixed", fixed);
    table.AddUnpublished(u"fixedValue", fixedValue);
}

void CascadeSettings::SetFixedFrames(double frames, int effectLength)
{
    fixedValue = frames / std::max(effectLength, 1) * 100;
}

void CascadeSettings::SetOverlapFrames(int frames, int effectLength)
{
    fixed = kFixedOverlap;
    SetFixedFrames(frames, effectLength);
}

void CascadeSettings::SetShownEdges(bool beforeStart, bool afterEnd)
{
    atStart = beforeStart ? kCascadeFrozen : kCascadeHidden;
    atEnd = afterEnd ? kCascadeFrozen : kCascadeHidden;
}

void CascadeTimings::ListParameters(ParameterTable& table)
{
    for (size_t timing = 0; timing < values.size(); ++timing)
        table.Add(kKeys[timing], values[timing]);
}

void CascadePageValues::ListParameters(ParameterTable& table)
{
    CascadeSettings::ListParameters(table);
    timings.ListParameters(table);
}

void CTextEffectWithCascadeObj::SerializeCascadeSettings(CArchive& ar, int version)
{
    if (version == 0)
        version = ar.Version(kCascadeVersion);
    CheckArchiveVersion(ar, version, kCascadeVersion);
    if (version >= 1)
        SerializeCascade(ar, m_cascade);
    if (version == 1)
        m_cascade.SetFixedFrames(m_cascade.fixedValue, GetDuration());
}

void CTextEffectWithCascadeObj::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Cascade);
    CTextEffectObj::AddPages(pages);
}

bool CTextEffectWithCascadeObj::LoadPage(EffectPageData& page)
{
    if (!CTextEffectObj::LoadPage(page))
        return false;
    if (auto* cascade = page.As<CascadePageValues>())
        cascade->timings = GetTimings(CountTimedLetters(), 100);
    return true;
}

bool CTextEffectWithCascadeObj::ApplyPage(EffectPageData& page)
{
    if (auto* cascade = page.As<CascadePageValues>()) {
        // An element that repeats spans the whole effect.
        if (cascade->fixed == kFixedDuration && cascade->Repeats())
            cascade->fixed = kFixedDelay;
        cascade->fixedValue = CascadeTimings::IsKnown(cascade->fixed) ? cascade->timings.values[cascade->fixed] : 0;
    }
    return CTextEffectObj::ApplyPage(page);
}

// Expressions read the timings in frames, but give the fixed one in per cent.
void CTextEffectWithCascadeObj::PublishScriptProperties()
{
    CTextEffectObj::PublishScriptProperties();
    CascadeTimings frames = GetTimings(CountTimedLetters(), GetDuration());
    Publish(ParameterTable::Of(frames));
}

void CTextEffectWithCascadeObj::ReadScriptProperties()
{
    CTextEffectObj::ReadScriptProperties();
    if (!CascadeTimings::IsKnown(m_cascade.fixed))
        return;
    ParameterTable fixed;
    fixed.Add(CascadeTimings::kKeys[m_cascade.fixed], m_cascade.fixedValue);
    ReadBack(fixed);
}

} // namespace zanvo
