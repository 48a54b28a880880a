#pragma once

#include "platform/Options.h"

namespace zanvo {

inline constexpr Option<bool> kSelectByBoundingBox{u"Options", u"SelectByBoundingBox", false};
// Whether a drag shows the objects' old place beside the new one.
inline constexpr Option<bool> kShowOriginalPosition{u"Options", u"ShowOriginalPosition", true};
inline constexpr Option<bool> kTransformAsGroup{u"Options", u"TransformAsGroup", true};
inline constexpr Option<bool> kResetFrameOnCollapseSprite{u"Options", u"ResetFrameOnCollapseSprite", true};

} // namespace zanvo
