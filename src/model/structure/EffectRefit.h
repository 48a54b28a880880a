#pragma once

#include "effects/EffectObj.h"

namespace zanvo {

// Rewrites the geometry of the set so that it makes `wanted` of `incoming`. What was relative stays so, and what gives
// the right value already is left alone.
void RefitTransformSet(EffectTransformSet& set, const TransformParts& incoming, const TransformParts& wanted);
// Of all the ways to write the angles, those nearest to `near`.
CDoublePoint UnwindAngles(const CDoublePoint& angles, const CDoublePoint& near);

} // namespace zanvo
