/*
 * Gives an embedded video its settings, bounds, preview, storage and SWF output. Almost everything
 * comes from the media core, which may be absent, so the methods test for it or for HasVideo
 * before they use it. WriteDefinition records the character id in m_placeInfo, and without video
 * both the definition and the placing write nothing.
 */
#include "media/VideoObj.h"

#include "codecs/media/MediaObj.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/storage/ObjectStorage.h"
#include "swf/Swf.h"

#include <QPainter>

namespace zanvo {

ZANVO_TEXT(IDS_VIDEO_TYPE_NAME, 7458, "Embedded Video");

ZANVO_SERIAL_CLASS(CVideoObj, CVideoObj::kSchema);

// True also guarantees a core, which ComputeBounds and WriteDefinition rely on when they use the
// handle unchecked.
bool CVideoObj::HasVideo() const
{
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    return core && core->HasFlaggedMediaData();
}

QString CVideoObj::GetTypeName() const
{
    return IDS_VIDEO_TYPE_NAME;
}

MediaVideoSettings CVideoObj::GetVideoSettings() const
{
    MediaVideoSettings settings;
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    if (!core)
        return settings;
    const MediaCoreSettings& s = core->GetSettings();
    const CDocObj* movie = GetDocObj();
    // Turns pixels into steps of 16: 64 becomes 3, and sizes outside 16 to 256 go to the nearest
    // end.
    settings.encoding.blockWidth = std::clamp(s.screenBlockWidth / 16 - 1, 0, 15);
    settings.encoding.blockHeight = std::clamp(s.screenBlockHeight / 16 - 1, 0, 15);
    settings.encoding.keyframeInterval = movie ? core->GetKeyFrameInterval(movie->GetFrameRate()) : 0;
    settings.encoding.advancedValue = s.videoOption;
    settings.encoding.keyframeQuality = settings.encoding.betweenFramesQuality = s.videoQuality;
    settings.backgroundColor = static_cast<int>(s.backgroundColour);
    return settings;
}

CDoubleRect CVideoObj::ComputeBounds(int, bool, bool) const
{
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    if (!HasVideo() || core->GetMedia()->GetThumbnail().isNull())
        return CDoubleRect(0, 0, 0, 0);
    const QSize size = core->GetVideoSize();
    // Half the width at 20 units a pixel, as the box is centred on the origin: 320 pixels run from
    // -3200 to 3200.
    const double w = size.width() * 10.0;
    const double h = size.height() * 10.0;
    return CDoubleRect(-w, -h, w, h);
}

bool CVideoObj::DrawPreview(QPainter& painter, const QRect& rect) const
{
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    const QImage poster = core && core->GetMedia() ? core->GetMedia()->GetThumbnail() : QImage();
    if (poster.isNull())
        return CMediaStreamObj::DrawPreview(painter, rect);
    painter.drawImage(FitPosterInto(rect, poster.size()), poster);
    return true;
}

void CVideoObj::Serialize(CArchive& ar)
{
    CMediaStreamObj::Serialize(ar);
    const int version = ar.Version(kSchema);
    if (ar.IsStoring()) {
        ar.WriteByte(m_streaming);
        return;
    }
    // Older data has no such byte, so the version is tested before anything is read; reading it
    // anyway would shift all that follows.
    m_streaming = version >= 2 && ar.ReadByte() != 0;
}

bool CVideoObj::WriteDefinition(CSwf& swf, bool, int)
{
    const CSmartHandle<CMediaCore> core = GetMediaHandle();
    // Cleared first, so that no id from an earlier export remains when there is no video.
    m_placeInfo.placementId = 0;
    if (!HasVideo())
        return true;
    swf.WriteCharacter(core.get(), kAutomaticId, this);
    m_placeInfo.placementId = core->GetCharacterId();
    // The timeline refers to the character, so it comes after the definition and only with a valid
    // id.
    if (IsTargetable() && IsExport(&swf) && m_placeInfo.placementId > 0)
        WriteOwnTimeline(swf, m_placeInfo.placementId);
    WriteExportLinkage(swf, m_placeInfo.placementId);
    return m_placeInfo.placementId > 0;
}

void CVideoObj::WritePlaceObject(CSwf& swf, PlaceObjectFields fields)
{
    if (HasVideo())
        CMediaStreamObj::WritePlaceObject(swf, fields);
}

} // namespace zanvo
