#pragma once

#include "media/MediaStreamObj.h"

namespace zanvo {

// A video placed in a movie, with its own sound when the video has any. Its stream character is written by the
// media core, and its pictures, frame by frame, by the exporter that the generator keeps for that character.
class CVideoObj : public CMediaStreamObj {
public:
    static constexpr int kSchema = 2;
    static constexpr int kTreeIcon = 696;

    explicit CVideoObj(CZanvoObj* parent = nullptr) : CMediaStreamObj(parent) {}
    CVideoObj(CZanvoObj* parent, const CMediaContentObj& item) : CMediaStreamObj(parent, item) {}

    bool IsVideoObj() const override { return true; }
    // Successive pictures go into successive frames of the movie, rather than all ahead of the first.
    bool IsStreaming() const { return m_streaming; }
    void SetStreaming(bool on) { m_streaming = on; }
    // The core holds a video and its video part is used.
    bool HasVideo() const;
    bool HasContent() const override { return HasVideo(); }

    QString GetTypeName() const override;
    int GetTreeIconId() const override { return kTreeIcon; }
    MediaVideoSettings GetVideoSettings() const override;
    CDoubleRect ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const override;
    bool DrawPreview(QPainter& painter, const QRect& rect) const override;
    void Serialize(CArchive& ar) override;

protected:
    bool WriteDefinition(CSwf& swf, bool asSprite, int frame) override;
    void WritePlaceObject(CSwf& swf, PlaceObjectFields fields) override;

private:
    bool m_streaming = true;
};

} // namespace zanvo
