#pragma once

#include "stage/tools/ToolView.h"

namespace zanvo {

// A guide that follows the pointer, or one that a press on a ruler is about to make.
struct GuideDrag {
    std::optional<GuideRef> guide;
    Qt::Orientation pressedRuler = Qt::Horizontal;
};

} // namespace zanvo
