#pragma once

#include "codecs/AviWriter.h"
#include "producer/frames/FrameStore.h"
#include "producer/output/OutputStep.h"

#include <QString>

#include <vector>

namespace zanvo {

class CChapter;
class CFrameStore;
class OutputHost;

// A chapter as one AVI file: its frames through the project's codec, then its sound mixed into one PCM stream.
class CAviOutput {
public:
    CAviOutput(OutputHost& host, CFrameStore& frames);
    // A file that the run left unfinished, by an error or a cancel, is not put in place.
    ~CAviOutput();
    CAviOutput(const CAviOutput&) = delete;
    CAviOutput& operator=(const CAviOutput&) = delete;

    // Opens the file; Stopped when the old file cannot be replaced or the codec or file does not open.
    OutputStep StartEncodingAvi(CChapter& chapter);
    // One frame per call: Again until the last, then Sound when the chapter has sound, else ChapterDone.
    OutputStep EncodeNextAviFrame();
    // The chapter's mix into the open file, which is then closed: ChapterDone or Stopped.
    OutputStep EncodeAviAudio();

    const QString& GetPath() const { return m_path; }

private:
    bool FinishFile();

    OutputHost& m_host;
    CFrameStore& m_frames;
    CChapter* m_chapter = nullptr;
    CAviWriter m_writer;
    QString m_path;
    int64_t m_startMs = 0;
    bool m_alpha = false;
    std::vector<uint8_t> m_rows;
    StoredFrame m_frame;
};

} // namespace zanvo
