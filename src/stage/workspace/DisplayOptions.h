#pragma once

#include "model/symbol/SymbolOptions.h"

namespace zanvo {

inline constexpr Option<bool> kOptionShowBoundingBox{u"Options", u"ShowBoundingBox", true};
inline constexpr Option<bool> kOptionShowOutlines{u"Options", u"ShowOutlines", true};
inline constexpr Option<bool> kOptionSelectCompletelyWithin{u"Options", u"SelectCompletelyWithin", false};
// Change it with SetOptionShowFormatting, which rebuilds the trees.
inline constexpr Option<bool> kOptionShowFormatting{u"Options", u"ShowFormatting", false};
void SetOptionShowFormatting(bool show);

} // namespace zanvo
