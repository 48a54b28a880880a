/*
 * Loads the project's watermark with a mask of equal size and blends it into frames.
 * PrepareWatermark has to run before ApplyWatermark has an effect; when the project has no
 * watermark it still succeeds, and applying then leaves frames unchanged.
 */
#include "producer/frames/Watermark.h"

#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_WATERMARK_NOT_FOUND, 49, "The watermark picture was not found", "没有找到水印图像文件");

enum class WatermarkMask : int { Opaque = 0, OwnAlpha = 1, KeyColour = 2 };

} // namespace

bool CWatermark::PrepareWatermark(const CProducerProject& project, QString& error)
{
    TraceLog(u"Start Preparing"_qs);
    // Cleared first, so that a failed load does not leave an earlier watermark in use.
    m_active = false;
    if (project.GetHaveWatermark() == 0) {
        TraceLog(u"Stop Preparing (true)"_qs);
        return true;
    }
    const QString& path = project.GetWatermarkImagePath();
    bool loaded = false;
    // A mode outside the enum matches no case, leaves `loaded` false and ends in the error below.
    switch (WatermarkMask(project.GetWatermarkTransparencyMode())) {
    case WatermarkMask::Opaque:
        loaded = m_picture.LoadFromFile(path);
        if (loaded) {
            m_mask.Create(m_picture.GetWidth(), m_picture.GetHeight());
            m_mask.Fill(0xFFFFFF);
        }
        break;
    case WatermarkMask::OwnAlpha: loaded = m_picture.LoadFromFileWithAlpha(path, -1, -1, &m_mask); break;
    case WatermarkMask::KeyColour:
        loaded = m_picture.LoadFromFile(path);
        if (loaded)
            m_picture.MakeColourKeyMask(m_mask, project.GetWatermarkTransColor(), project.GetWatermarkTransTolerance());
        break;
    }
    if (!loaded) {
        error = IDS_RSM_WATERMARK_NOT_FOUND;
        TraceLog(u"Stop Preparing (false)"_qs);
        return false;
    }
    const QPoint place = project.GetWatermarkPlace();
    m_x = place.x();
    m_y = place.y();
    m_active = true;
    TraceLog(u"Stop Preparing (true)"_qs);
    return true;
}

void CWatermark::ApplyWatermark(CImageBuffer& picture, bool isAlpha) const
{
    if (!m_active)
        return;
    if (!isAlpha) {
        picture.BlendWithAlpha(m_picture, m_mask, m_x, m_y);
        return;
    }
    // White blended through the mask adds the watermark's opacity to the frame's: mask 128 over
    // alpha 100 gives 128 + 49 = 177, mask 255 gives 255, and mask 0 keeps 100.
    CImageBuffer white;
    white.Create(m_picture.GetWidth(), m_picture.GetHeight());
    white.Fill(0xFFFFFF);
    picture.BlendWithAlpha(white, m_mask, m_x, m_y);
}

} // namespace zanvo
