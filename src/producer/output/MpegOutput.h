#pragma once

#include "producer/frames/EncoderSupply.h"
#include "producer/output/OutputStep.h"
#include "producer/sound/SoundMixer.h"

#include <QString>

namespace zanvo {

class CChapter;
class CFrameStore;
class CProducerProject;
class OutputHost;

// Where the MPEG steps work: a folder of the run's own inside its temporary folder.
QString GetWorkFolder(const CProducerProject& project);
// The encoder's file of a chapter in the work folder.
QString GetEncodedMpegPath(const CProducerProject& project, int chapterIndex);
// The name of a chapter's MPEG file in the VCD output folder, which the VCD description names too: the user's own
// files when only files are wanted, else the imager's input.
QString GetVcdMpegFileName(const CProducerProject& project, int chapterIndex);

// A chapter of MPEG, VCD or DVD output as one MPEG program stream: the chapter's sound is mixed, the encoder pulls
// the frames and sound through the encoder supply within one step, and the file is then put where the format wants it.
class CMpegOutput {
public:
    CMpegOutput(OutputHost& host, CFrameStore& frames);

    // Encodes the chapter: Again (the file is made; Finish follows on the next tick) or Stopped.
    OutputStep StartMakingMpeg(CChapter& chapter);
    // Clears the captured frames and places the file: ChapterDone or Stopped.
    OutputStep FinishMakingMpeg();

    // Thousands of bytes of every file encoded in this run.
    int GetOutputSize() const { return m_outputSize; }

private:
    OutputHost& m_host;
    CFrameStore& m_frames;
    CSoundMixer m_mixer;
    CEncoderSupply m_supply;
    CChapter* m_chapter = nullptr;
    int m_outputSize = 0;
};

} // namespace zanvo
