/*
 * Rewrites effects so that an object can take on an outer matrix while its animation looks the
 * same under it. ConcatenatePlacements goes through the effects in order and hands the start and
 * then the end of each to Concatenate, which works out the wanted state and has RefitTransformSet
 * store it. The object's own matrix changes last.
 */
#include "model/structure/EffectRefit.h"

#include "model/symbol/SymbolObj.h"

#include <cmath>

namespace zanvo {

namespace {

constexpr double kPercent = 0.01;

// The stored value times `unit` is in the measure of the two points.
void Refit(quint32& mode, CDoublePoint& value, double unit, const CDoublePoint& incoming, const CDoublePoint& wanted)
{
    constexpr double kTolerance = 1e-6;
    if (ApplyAxisModes(mode, incoming, value.Scaled(unit)).DistanceTo(wanted) < kTolerance)
        return;
    // Setting just one axis counts as absolute for both. A relative scale that must lead from 1.5
    // to 2 is stored as (2 - 1.5) / 0.01 = 50.
    const bool absolute = mode & kModeSetBoth;
    mode = absolute ? kModeSetBoth : kModeAddBoth;
    value = (absolute ? wanted : wanted - incoming) / unit;
}

// Makes the set do behind the outer matrix what it did before, and answers the state that it leads to now.
TransformParts Concatenate(EffectTransformSet& set, const TransformParts& oldIncoming, const TransformParts& incoming,
                           const CMatrix3& outer)
{
    const TransformParts old = oldIncoming.With(set);
    TransformParts wanted = TransformParts::Of(old.ToMatrix().Concatenated(outer));
    // A matrix knows nothing of whole turns, and a mirror reverses them.
    const CDoublePoint turn = (old.angles - oldIncoming.angles).Scaled(outer.Determinant() < 0 ? -1 : 1);
    // An effect that turned the object by 720 degrees gets 0 back from the matrix; the known turn
    // restores the 720, or -720 behind a mirror.
    wanted.angles = UnwindAngles(wanted.angles, incoming.angles + turn);
    RefitTransformSet(set, incoming, wanted);
    return wanted;
}

} // namespace

void RefitTransformSet(EffectTransformSet& set, const TransformParts& incoming, const TransformParts& wanted)
{
    Refit(set.positionMode, set.position, kTwipsPerPixel, incoming.position, wanted.position);
    Refit(set.scaleMode, set.scale, kPercent, incoming.scale, wanted.scale);
    Refit(set.angleMode, set.angles, 1, incoming.angles, wanted.angles);
}

CDoublePoint UnwindAngles(const CDoublePoint& angles, const CDoublePoint& near)
{
    constexpr double kFullTurn = 360;
    // The remainder is at most half a turn either way: 10 degrees near 350 becomes 350 + 20 = 370.
    return {near.x + std::remainder(angles.x - near.x, kFullTurn),
            near.y + std::remainder(angles.y - near.y, kFullTurn)};
}

void CSymbolObj::ConcatenatePlacements(const CMatrix3& outer)
{
    // Collected before the first edit, since these must be the placements that the unchanged
    // effects led to.
    std::vector<CMatrix3> incoming;
    for (const CEffectObj* effect : Effects())
        incoming.push_back(GetPlacementBefore(*effect).matrix);
    for (int position = 0; position < std::ssize(incoming); ++position) {
        EffectSettings& settings = GetEffectAt(position)->EditSettings();
        const TransformParts before = TransformParts::Of(incoming[position]);
        // Taken now, because the next call rewrites the start. The end builds on the state that
        // the start leads to, both the old and the new one.
        const TransformParts oldStart = before.With(settings.start);
        const TransformParts start =
            Concatenate(settings.start, before, TransformParts::Of(incoming[position].Concatenated(outer)), outer);
        Concatenate(settings.end, oldStart, start, outer);
    }
    SetMatrix(GetMatrix().Concatenated(outer));
}

} // namespace zanvo
