#pragma once

#include "geometry/Color.h"
#include "producer/image/ImageBuffer.h"

#include <QString>

namespace zanvo {

class CBitmapChapterItem;
class CProducerProject;
class CWatermark;
class OutputHost;

// How ReadNextFrame hands a frame to its reader.
enum class FrameConversion : int { SwapRedBlue = 0, Flip = 1, None = 2, FlipSwapRedBlue = 3 };

// What a status file says of the item that starts at its frame.
enum class FrameItemKind { Movie, Still };

// One frame as ReadNextFrame delivers it.
struct StoredFrame {
    CImageBuffer picture;
    CImageBuffer alpha;
    ColorRef colour = 0;
    // No picture was stored for the frame: the previous one repeats.
    bool dropped = false;
    // The frame was the last of the chapter.
    bool end = false;
};

// The numbered output frames of the current chapter in the temporary folder, one picture file per frame at the output
// frame rate, a mask beside it when the project produces alpha, and a status file at the first frame of each item. A
// frame without a picture repeats the one before it. Frames are written by the capture and the still items, and read
// back in order by the output steps, with the watermark laid over them.
class CFrameStore {
public:
    CFrameStore(CProducerProject& project, const CWatermark* watermark = nullptr);

    QString FramePath(int frame) const;
    QString AlphaPath(int frame) const;
    QString StatusPath(int frame) const;
    QString PreviewPath() const;
    bool WriteStatus(int frame, FrameItemKind kind, ColorRef colour) const;

    // Every chapter numbers its frames from 0.
    void Rewind(int total);
    int GetCounter() const { return m_counter; }
    void SetCounter(int counter) { m_counter = counter; }
    int GetTotal() const { return m_total; }
    int GetLastStored() const { return m_lastStored; }

    // Reads the frame at the counter and moves the counter on. With fillAlpha a frame without a mask gets an opaque
    // one. Every 15th frame is shown through the host's preview when a host is given.
    void ReadNextFrame(StoredFrame& frame, FrameConversion conversion, bool fillAlpha, OutputHost* host = nullptr);

    // Writes every frame of a still item from the counter on: the picture at the item's first frame, a status file at
    // each, and nothing else, so that reading repeats the picture. False, after the host showed the error, when the
    // item cannot write its picture.
    bool FillStillItem(OutputHost& host, CBitmapChapterItem& item);

private:
    CProducerProject& m_project;
    const CWatermark* m_watermark;
    int m_counter = 0;
    int m_total = 0;
    int m_lastStored = -1;
    ColorRef m_itemColour = 0;
    CImageBuffer m_lastPicture;
    CImageBuffer m_lastAlpha;
    ColorRef m_lastColour = 0;
};

} // namespace zanvo
