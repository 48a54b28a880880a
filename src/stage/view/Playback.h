#pragma once

#include "model/DocObj.h"

namespace zanvo {

// Plays on the stage, with no tool current, until it is stopped or a tool is chosen. An edit starts it anew.
void PlayPreview(CZanvoDoc& document, PlayMode mode);
void StopPreview(CZanvoDoc& document);

} // namespace zanvo
