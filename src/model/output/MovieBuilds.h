#pragma once

#include "swf/Swf.h"

namespace zanvo {

class CDocObj;

// Each of these generates at once; ask the result IsMovieReady. A player takes GetMovieBytes and ShareLiveObjects.

// What the movie's own export settings ask for, still without a path.
SwfExportOptions MakeExportOptions(const CDocObj& movie);

// The timeline being edited, as one frame: its current one while the stage shows frames, else the plain layout.
std::unique_ptr<CSwf> GenerateStagePicture(CDocObj& movie);

// The whole movie or one timeline, in memory and with the code that reports traces to the program.
std::unique_ptr<CSwf> BuildPreviewMovie(CDocObj& movie, const MovieScope& scope = {}, bool scriptTracing = false);

} // namespace zanvo
