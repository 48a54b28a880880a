#pragma once

#include "swf/Swf.h"

#include <functional>

namespace zanvo {

class CDocObj;

// Each of these generates at once; ask the result IsMovieReady. A player takes GetMovieBytes and ShareLiveObjects.

// What the movie's own export settings ask for, still without a path.
SwfExportOptions MakeExportOptions(const CDocObj& movie);

// The timeline being edited, as one frame: its current one while the stage shows frames, else the plain layout.
// The plain layout writes again what it kept of each shape that has not changed since the picture before.
std::unique_ptr<CSwf> GenerateStagePicture(CDocObj& movie);
// Where set, every plain layout is compared with one generated afresh, and what differs is handed to `report`;
// answers the check that was set before. The tests run with ZANVO_CHECK_STAGE_PICTURE set, which ends the run at a
// difference, so that a change that the kept shapes miss shows in whichever test makes it.
std::function<void(const QString& difference)> SetStagePictureCheck(std::function<void(const QString&)> report);

// The whole movie or one timeline, in memory and with the code that reports traces to the program.
std::unique_ptr<CSwf> BuildPreviewMovie(CDocObj& movie, const MovieScope& scope = {}, bool scriptTracing = false);

} // namespace zanvo
