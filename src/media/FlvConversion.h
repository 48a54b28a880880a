#pragma once

#include "platform/StringTable.h"

#include <QString>

namespace zanvo {

class CMediaCore;

ZANVO_TEXT(IDS_FLV_CONVERTED, 7139, "Converting process is successfull");
ZANVO_TEXT(IDS_FLV_CONVERSION_FAILED, 7137, "Converting process is failed");
ZANVO_TEXT(IDS_FLV_CONVERSION_CANCELLED, 7135, "Converting process is cancelled");

// Writes the core's media as an FLV file at the frame rate: the video encoded again in the core's codec and settings,
// the sound in its sound settings, and metadata with navigation cue points. Answers the number of the message for
// the user; a cancelled conversion leaves no file.
int ConvertToFlv(const QString& path, double frameRate, CMediaCore& core);

} // namespace zanvo
