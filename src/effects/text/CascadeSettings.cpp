/*
 * Moves the cascade settings between the effect, its archive record, its page and scripts. Just
 * one of the three timings is kept, as fixed and fixedValue in per cent, and GetTimings works out
 * the set when all three are needed. LoadPage gives the page the three in per cent, and ApplyPage
 * takes only the fixed one back. Scripts see the timings in frames, while ReadScriptProperties
 * binds the key of the fixed one to fixedValue.
 */
#include "effects/text/CascadeSettings.h"

#include "effects/text/TextEffectWithCascadeObj.h"

namespace zanvo {

constexpr int kCascadeVersion = 3;
ZANVO_SERIAL_CLASS(CTextEffectWithCascadeObj, kCascadeVersion);

namespace {

// These values are part of the stored record and must stay as they are. The interleaved bit sits
// in the direction's integer, the other three in the flags.
enum StoredBit : int { kCascadingBit = 0x01, kWholeObjectBit = 0x02, kLoopBit = 0x04, kInterleavedBit = 0x40 };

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
    // The floor of 1 keeps an effect without length from dividing by zero. 5 frames of 20 give 25
    // per cent.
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

void CTextEffectWithCascadeObj::WriteCascadeSettings(CArchive& ar) const
{
    ar.WriteByte(kCascadeVersion);
    ar.WriteInt((m_cascade.cascading ? kCascadingBit : 0) | (IsWholeObject() ? kWholeObjectBit : 0) |
                (m_cascade.loop ? kLoopBit : 0));
    ar.WriteInt(m_cascade.include);
    // Inwards with interleaving is stored as 2 | 0x40, or 66, and reads back as 2 and true. The
    // mask is needed because an expression may have given a direction that contains the bit.
    ar.WriteInt((m_cascade.direction & ~kInterleavedBit) | (m_cascade.interleaved ? kInterleavedBit : 0));
    ar.WriteInt(m_cascade.atStart);
    ar.WriteInt(m_cascade.atEnd);
    ar.WriteInt(m_cascade.fixed);
    ar.WriteDouble(m_cascade.fixedValue);
}

void CTextEffectWithCascadeObj::ReadCascadeSettings(CArchive& ar, int version)
{
    // 0 asks for the version byte that WriteCascadeSettings puts first. If that is 0 too, nothing
    // more is read and the settings stay as they were.
    if (version == 0)
        version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kCascadeVersion);
    if (version == 0)
        return;
    const int flags = ar.ReadInt();
    m_cascade.cascading = flags & kCascadingBit;
    m_cascade.wholeObject = flags & kWholeObjectBit;
    m_cascade.loop = flags & kLoopBit;
    m_cascade.include = ar.ReadInt();
    const int direction = ar.ReadInt();
    m_cascade.direction = direction & ~kInterleavedBit;
    m_cascade.interleaved = direction & kInterleavedBit;
    m_cascade.atStart = ar.ReadInt();
    m_cascade.atEnd = ar.ReadInt();
    m_cascade.fixed = ar.ReadInt();
    // In a block of version 1 this is a number of frames: 4 in an effect of 20 becomes 20 per
    // cent. The effect's duration must therefore be set before the block is read.
    m_cascade.fixedValue = ar.ReadDouble();
    // Earlier blocks gave the fixed timing in frames.
    if (version < 2)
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
    // A length of 100 makes the timings come out in per cent. Ten letters with an overlap of 10
    // get a delay of 9 and a duration of 19.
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
        // Read after the switch above, so a switched page gives its delay. An unknown choice such
        // as -1 gives 0 instead of indexing outside the three values.
        cascade->fixedValue = CascadeTimings::IsKnown(cascade->fixed) ? cascade->timings.values[cascade->fixed] : 0;
    }
    return CTextEffectObj::ApplyPage(page);
}

// The cascade's settings lead every text effect's list; its timings follow them, before the keys of the camera and
// of each kind. A script that walks the properties meets them in that order.
ParameterTable CTextEffectWithCascadeObj::ListParametersWith(const ParameterTable& timings)
{
    ParameterTable parameters = ParameterTable::Of(*this);
    // The place is counted from the cascade's own list, which works only while those settings come
    // first in the effect's table.
    parameters.Insert(ParameterTable::Of(m_cascade).Count(), timings);
    return parameters;
}

// Expressions read the timings in frames, but give the fixed one in per cent.
void CTextEffectWithCascadeObj::PublishScriptProperties()
{
    PublishBaseProperties();
    CascadeTimings frames = GetTimings(CountTimedLetters(), GetDuration());
    Publish(ListParametersWith(ParameterTable::Of(frames)));
}

void CTextEffectWithCascadeObj::ReadScriptProperties()
{
    ParameterTable fixed;
    if (CascadeTimings::IsKnown(m_cascade.fixed))
        fixed.Add(CascadeTimings::kKeys[m_cascade.fixed], m_cascade.fixedValue);
    ReadBack(ListParametersWith(fixed));
}

} // namespace zanvo
