#pragma once

#include "producer/output/OutputStep.h"

#include <QString>

namespace zanvo {

class CChapter;
class CFrameStore;
class OutputHost;

// A chapter as one animated GIF: one palette for all its frames, runs of equal frames merged into one with a longer
// delay, and every frame after the first cut down to its opaque pixels.
class CGifOutput {
public:
    CGifOutput(OutputHost& host, CFrameStore& frames);

    void StartMakingGif(CChapter& chapter);
    // The whole chapter in one call: ChapterDone, or Stopped.
    OutputStep MakeGif();

private:
    OutputHost& m_host;
    CFrameStore& m_frames;
    CChapter* m_chapter = nullptr;
};

} // namespace zanvo
