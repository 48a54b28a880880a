/*
 * Builds a start, a middle and an end state for each letter by combining the letter's own state
 * with one table that all letters share. The table is m_transform: the constructor fills it with
 * defaults, a load replaces it, and MakeCourse reads it. The newest layout is stored and loaded by
 * the same functions, while older records take a branch of their own that converts them into the
 * same table. The cascade settings travel in the same record as the transform.
 */
#include "effects/letters/EffectScaleLetter.h"

#include "effects/EffectKinds.h"
#include "effects/letters/OldTransformReader.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {

constexpr int kScaleLetterVersion = 11;
ZANVO_SERIAL_CLASS(CEffectScaleLetter, kScaleLetterVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_TRANSFORM, 8021, "Transform");
ZANVO_TEXT(IDS_EFFECT_TRANSFORM, 7181, "Transform");

[[maybe_unused]] const bool kRegistered =
    RegisterEffectKind<CEffectScaleLetter>(IDS_EFFECT_TYPE_TRANSFORM, kAddTransformLetters);

using Stage = double AnimatedValue::*;

// A start or an end that changes nothing is stored as a single byte.
void SerializeStage(CArchive& ar, LetterTransform& transform, Stage stage, ColorRef& tint)
{
    // When storing, this test decides whether the stage is written. When loading, the byte that is
    // read replaces its result, so the same lines serve both directions.
    bool stored = tint != 0;
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        stored = stored || !IsAlmostZero(transform.rows[quantity].*stage - kNeutralQuantities[quantity]);
    ar.Byte(stored);
    if (!stored)
        return;
    for (AnimatedValue& row : transform.rows)
        ar.Double(row.*stage);
    ar.Int(tint);
}

void SerializeMiddles(CArchive& ar, LetterTransform& transform)
{
    bool stored = std::ranges::any_of(transform.rows, &AnimatedValue::hasMiddle);
    ar.Byte(stored);
    if (!stored)
        return;
    for (AnimatedValue& row : transform.rows) {
        ar.Int(row.hasMiddle);
        if (row.hasMiddle)
            ar.Double(row.middle);
    }
    if (transform.rows[kLetterTint].hasMiddle)
        ar.Int(transform.tintMiddle);
}

void SerializeGroups(CArchive& ar, LetterTransform& transform)
{
    SerializeStage(ar, transform, &AnimatedValue::start, transform.tintStart);
    SerializeStage(ar, transform, &AnimatedValue::end, transform.tintEnd);
    SerializeMiddles(ar, transform);
}

} // namespace

ColorRef GetMeanColor(ColorRef a, ColorRef b)
{
    ColorRef mean = 0;
    // The mask after the halving drops the bit that would slip into the channel below. Halving
    // 0x000100 gives 0x000080, which belongs to the lowest channel, and the mask turns it into 0.
    for (const ColorRef channel : {0x0000FF, 0x00FF00, 0xFF0000})
        mean |= ((a & channel) + (b & channel)) / 2 & channel;
    return mean;
}

LetterTransform::LetterTransform()
{
    std::ranges::transform(kNeutralQuantities, rows.begin(), &AnimatedValue::Steady);
}

void LetterTransform::CompleteMiddle(int quantity)
{
    AnimatedValue& row = rows[quantity];
    if (row.hasMiddle)
        return;
    // The flag stays off, so a later call works the mean out afresh if the start or the end has
    // changed. A scale from 200 to 100 gets 150.
    row.middle = (row.start + row.end) / 2;
    if (quantity == kLetterTint)
        tintMiddle = GetMeanColor(tintStart, tintEnd);
}

void LetterTransform::CompleteMiddles()
{
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        CompleteMiddle(quantity);
}

// The starts, the ends and the middles in the order of the quantities, then the middle flags.
void LetterTransform::ListParameters(ParameterTable& table)
{
    const struct {
        QStringView suffix;
        double AnimatedValue::*value;
        ColorRef LetterTransform::*tint;
    } stages[] = {{u"start", &AnimatedValue::start, &LetterTransform::tintStart},
                  {u"end", &AnimatedValue::end, &LetterTransform::tintEnd},
                  {u"middle", &AnimatedValue::middle, &LetterTransform::tintMiddle}};
    for (const auto& stage : stages) {
        // This stops before the tint, which goes out under two keys of its own: the amount as
        // _colormul and the colour as _coloradd. A quantity numbered above kLetterTint would be
        // missed here.
        for (int quantity = 0; quantity < kLetterTint; ++quantity)
            table.Add(GetQuantityKey(quantity, stage.suffix), rows[quantity].*stage.value);
        table.Add(u"_colormul"_qs.append(stage.suffix), rows[kLetterTint].*stage.value);
        table.Add(u"_coloradd"_qs.append(stage.suffix), this->*stage.tint);
    }
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        table.Add(u"_has"_qs.append(GetQuantityKey(quantity, u"middle").mid(1)), rows[quantity].hasMiddle);
}

CEffectScaleLetter::CEffectScaleLetter(CZanvoObj* parent) : CTextEffectWithCascadeObj(parent)
{
    InitSettings();
}

void CEffectScaleLetter::InitSettings()
{
    m_transform = {};
    // MakeCourse divides by 100, so the letters start at twice their size and shrink to the
    // neutral end.
    m_transform.rows[kLetterXScale].start = m_transform.rows[kLetterYScale].start = 200;
    SetDurationRaw(kTextEffectDuration);
    m_cascade.atStart = kCascadeHidden;
    m_cascade.atEnd = kCascadeFrozen;
}

void CEffectScaleLetter::Serialize(CArchive& ar)
{
    CTextEffectObj::Serialize(ar);
    SerializeSettings(ar);
}

void CEffectScaleLetter::SerializeSettings(CArchive& ar)
{
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kScaleLetterVersion);
    ar.IsLoading() ? ReadSettings(ar, version) : WriteSettings(ar);
}

void CEffectScaleLetter::SerializeTransform(CArchive& ar)
{
    int version = kScaleLetterVersion;
    ar.Byte(version);
    ar.IsLoading() ? ReadSettings(ar, version) : WriteSettings(ar);
}

void CEffectScaleLetter::WriteSettings(CArchive& ar)
{
    SerializeGroups(ar, m_transform);
    WriteCascadeSettings(ar);
}

void CEffectScaleLetter::ReadSettings(CArchive& ar, int version)
{
    if (version < kScaleLetterVersion)
        return ReadOldSettings(ar, version);
    // Needed because a neutral stage is stored as a zero byte, and reading that leaves the fields
    // alone. Without the reset, the scale start of 200 from the constructor would survive the load
    // of a record whose start is neutral.
    m_transform = {};
    SerializeGroups(ar, m_transform);
    ReadCascadeSettings(ar);
}

void CEffectScaleLetter::ReadOldSettings(CArchive& ar, int version)
{
    OldTransformReader reader(ar, m_transform);
    // Versions 1 to 6 scatter the cascade settings among those of the transform; from 7 on they
    // form a block at the end. The reads below follow the order of the record and cannot be
    // rearranged, even where a value is dropped.
    const bool inlineCascade = version >= 1 && version <= 6;
    bool backwards = false;
    if (version == 1)
        ar.ReadInt();
    if (inlineCascade)
        m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
    if (version >= 1)
        reader.ReadStarts({kLetterXScale, kLetterXAngle, kLetterAlpha, kLetterXOffset, kLetterYOffset});
    if (inlineCascade) {
        SerializeFields(ar, m_cascade.direction, backwards);
        m_cascade.SetShownEdges(backwards, !backwards);
    }
    if (version <= 1)
        m_cascade.include = kCascadeAllCharacters;
    else if (inlineCascade)
        ar.Int(m_cascade.include);
    if (version <= 2)
        m_cascade.fixedValue = -m_cascade.fixedValue;
    else if (inlineCascade)
        ar.Int(m_cascade.cascading);
    version >= 4 ? reader.ReadBasicEnds() : reader.DeriveBasicEnds(backwards);
    if (version == 5 || version == 6)
        m_cascade.SetShownEdges(ar.ReadInt() == 0, !backwards);
    else if (version <= 4)
        m_cascade.atStart = m_cascade.atEnd == kCascadeHidden ? kCascadeFrozen : kCascadeHidden;
    // The reader is called for all old versions and told whether the record is new enough to hold
    // the values. Version 7, for example, has the y scale and angle, but neither spacing and tint
    // nor middles, and ends with a cascade block read with the argument 1.
    reader.ReadYScaleAndAngle(version >= 6);
    reader.ReadSpacingAndTint(version >= 8);
    reader.ReadMiddles(version >= 10);
    if (version >= 7)
        ReadCascadeSettings(ar, version <= 8 ? 1 : 0);
}

int CEffectScaleLetter::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_TRANSFORM.id;
}

int CEffectScaleLetter::GetDisplayNameId() const
{
    return IDS_EFFECT_TRANSFORM.id;
}

bool CEffectScaleLetter::IsVisibleAtEnd() const
{
    if (!CTextEffectWithCascadeObj::IsVisibleAtEnd())
        return false;
    // A cascade that does not freeze its letters at the end settles the answer by itself, whatever
    // the end values are.
    if (IsCascading() && m_cascade.atEnd != kCascadeFrozen)
        return true;
    const auto& rows = m_transform.rows;
    return rows[kLetterAlpha].end > 0 && !IsAlmostZero(rows[kLetterXScale].end) &&
           !IsAlmostZero(rows[kLetterYScale].end);
}

void CEffectScaleLetter::ListParameters(ParameterTable& table)
{
    CTextEffectWithCascadeObj::ListParameters(table);
    m_transform.ListParameters(table);
}

void CEffectScaleLetter::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::ScaleLetter);
    CTextEffectWithCascadeObj::AddPages(pages);
}

bool CEffectScaleLetter::LoadPage(EffectPageData& page)
{
    // In this class no row is limited to its middle. A derived kind marks its rows after this
    // call, as CEffectSnake does.
    if (auto* values = page.As<ScaleLetterValues>())
        values->singleValued = {};
    return CTextEffectWithCascadeObj::LoadPage(page);
}

void CEffectScaleLetter::ComputeLetterTransform(LetterCourse& course, const LetterState& state, const LetterFrame&)
{
    course = MakeCourse(m_transform, state);
}

LetterCourse CEffectScaleLetter::MakeCourse(LetterTransform transform, const LetterState& state)
{
    // The transform is a copy, so the means filled in here do not reach m_transform.
    transform.CompleteMiddles();
    const auto& rows = transform.rows;
    const auto stateAt = [&](Stage stage) {
        // Relies on each y quantity being numbered right after its x quantity.
        const auto pair = [&](int x) { return CDoublePoint(rows[x].*stage, rows[x + 1].*stage); };
        // Spacing, scale and alpha are percentages of the letter's own values, offsets and angles
        // are added, and the tint amount replaces the letter's own. At 20 twips to a pixel, an x
        // of 1000 with a spacing of 200 and an offset of 10 becomes 1000 * 200 / 100 + 200 = 2200.
        return LetterState{state.position * pair(kLetterXSpacing) / 100 + pair(kLetterXOffset).Scaled(kTwipsPerPixel),
                           state.angles + pair(kLetterXAngle), state.scale * pair(kLetterXScale) / 100,
                           state.alpha * (rows[kLetterAlpha].*stage) / 100, rows[kLetterTint].*stage / 100};
    };
    const LetterState start = stateAt(&AnimatedValue::start);
    const LetterState middle = stateAt(&AnimatedValue::middle);
    const LetterState end = stateAt(&AnimatedValue::end);
    const auto has = [&rows](int quantity) { return rows[quantity].hasMiddle; };
    // A position has a middle as soon as its offset or its spacing has one. If the offset has a
    // middle and the spacing runs from 100 to 200 without one, the middle position uses the mean
    // spacing of 150.
    return {{start.position, middle.position, end.position, has(kLetterXOffset) || has(kLetterXSpacing),
             has(kLetterYOffset) || has(kLetterYSpacing)},
            {start.angles, middle.angles, end.angles, has(kLetterXAngle), has(kLetterYAngle)},
            {start.scale, middle.scale, end.scale, has(kLetterXScale), has(kLetterYScale)},
            {start.alpha, middle.alpha, end.alpha, has(kLetterAlpha)},
            {start.tintAmount, middle.tintAmount, end.tintAmount, has(kLetterTint)},
            transform.GetTintColor()};
}

} // namespace zanvo
