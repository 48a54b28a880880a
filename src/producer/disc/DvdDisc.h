#pragma once

#include "producer/disc/VcdDisc.h"

namespace zanvo {

class OutputHost;

// The end of a DVD production, after the last chapter: the disc is authored into VIDEO_TS and AUDIO_TS, which stay
// in the DVD output folder for folder output or become a disc image there. Finished, or Stopped with a message.
DiscStep MakeDvd(OutputHost& host);

} // namespace zanvo
