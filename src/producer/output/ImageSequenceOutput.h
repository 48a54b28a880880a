#pragma once

#include "producer/output/OutputStep.h"

#include <QString>

#include <cstdint>

namespace zanvo {

class CChapter;
class CFrameStore;
class OutputHost;

// A chapter as numbered picture files in the image output folder, JPEG, BMP or PNG, with a transparency file per
// frame when alpha is produced and a WAV file of the chapter's sound.
class CImageSequenceOutput {
public:
    CImageSequenceOutput(OutputHost& host, CFrameStore& frames);

    // Makes sure the folder exists; Stopped when it cannot be made.
    OutputStep StartExportingImages(CChapter& chapter);
    // One frame per call: Again until the chapter's last frame.
    OutputStep ExportNextImage();
    OutputStep ExportSoundFile();

    // The file of a frame, counted from 1.
    QString ColourFileName(int frame) const;
    QString AlphaFileName(int frame) const;
    QString SoundFileName() const;

private:
    QString ChapterNumber() const;

    OutputHost& m_host;
    CFrameStore& m_frames;
    CChapter* m_chapter = nullptr;
    int64_t m_startMs = 0;
    QString m_lastWritten;
};

} // namespace zanvo
