#pragma once

#include "platform/Options.h"

namespace zanvo {

inline constexpr Option<bool> kOptionSelectByBoundingBox{u"Options", u"SelectByBoundingBox", false};
// Whether a drag shows the objects' old place beside the new one.
inline constexpr Option<bool> kOptionShowOriginalPosition{u"Options", u"ShowOriginalPosition", true};
inline constexpr Option<bool> kOptionTransformAsGroup{u"Options", u"TransformAsGroup", true};

} // namespace zanvo
