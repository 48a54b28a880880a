/*
 * Works out from the project's settings what an output needs: picture sizes, scales, frame rate,
 * sound, transparency and the place of the watermark. The output format picks the answer: the disc
 * formats have fixed sizes that depend on PAL and the disc mode, and the others use the sizes and
 * rates stored for them. The encode size and scales are worked out against the frame size, so
 * those tables must change together. The methods are const and keep no results, so a changed
 * setting shows at the next call.
 */
#include "producer/image/ImageFiles.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/ProducerProject.h"

namespace zanvo {

namespace {

constexpr int kWatermarkEdge = 10;
// Where a watermark goes whose picture cannot be read, from the right and bottom edges.
constexpr int kWatermarkFallbackInset = 74;

enum class WatermarkAlignment { Start, Centre, End, Custom };

// By the project's placement number: across, then down.
constexpr std::pair<WatermarkAlignment, WatermarkAlignment> kWatermarkPlacements[] = {
    {WatermarkAlignment::Start, WatermarkAlignment::Start},   // top left
    {WatermarkAlignment::End, WatermarkAlignment::Start},     // top right
    {WatermarkAlignment::Start, WatermarkAlignment::End},     // bottom left
    {WatermarkAlignment::End, WatermarkAlignment::End},       // bottom right
    {WatermarkAlignment::Centre, WatermarkAlignment::Centre}, // centre
    {WatermarkAlignment::Custom, WatermarkAlignment::Custom}, // where the project says
    {WatermarkAlignment::Start, WatermarkAlignment::Centre},  // middle left
    {WatermarkAlignment::Centre, WatermarkAlignment::Start},  // top centre
    {WatermarkAlignment::End, WatermarkAlignment::Centre},    // middle right
    {WatermarkAlignment::Centre, WatermarkAlignment::End},    // bottom centre
};

} // namespace

// DVD has a PAL flag of its own; the other formats share the MPEG one.
bool CProducerProject::IsPal() const
{
    return IsDvd() ? m_dvdPal != 0 : m_mpegPal != 0;
}

int CProducerProject::GetFrameWidth() const
{
    switch (GetOutputFormat()) {
    case OutputFormat::Vcd: return !IsSvcd() ? 352 : IsPal() ? 720 : 640;
    case OutputFormat::Dvd:
        if (m_dvdMode == 0)
            return IsPal() ? 768 : 720;
        return IsPal() ? 1024 : 853;
    case OutputFormat::Avi: return m_aviWidth;
    case OutputFormat::Mpeg: return m_mpegWidth;
    case OutputFormat::ImageSequence: return m_imagesWidth;
    case OutputFormat::Gif: return m_gifOutputWidth;
    }
    return -1;
}

int CProducerProject::GetFrameHeight() const
{
    switch (GetOutputFormat()) {
    case OutputFormat::Vcd:
        if (!IsSvcd())
            return IsPal() ? 288 : 240;
        return IsPal() ? 576 : 480;
    case OutputFormat::Dvd:
        if (m_dvdMode == 0)
            return IsPal() ? 576 : 540;
        return IsPal() ? 576 : 480;
    case OutputFormat::Avi: return m_aviHeight;
    case OutputFormat::Mpeg: return m_mpegHeight;
    case OutputFormat::ImageSequence: return m_imagesHeight;
    case OutputFormat::Gif: return m_gifOutputHeight;
    }
    return -1;
}

int CProducerProject::GetEncodeWidth() const
{
    if (IsDvd())
        return 720;
    return IsSvcd() ? 480 : GetFrameWidth();
}

int CProducerProject::GetEncodeHeight() const
{
    if (IsDvd() || IsSvcd())
        return IsPal() ? 576 : 480;
    return GetFrameHeight();
}

// In modes 0 and 1 each factor is the encode width divided by the frame width: 480 / 720 =
// 0.6666667 for PAL SVCD, 720 / 1024 = 0.703125 for PAL DVD in mode 1, 720 / 768 = 0.9375 in mode
// 0.
float CProducerProject::GetEncodeScaleX() const
{
    if (IsSvcd())
        return IsPal() ? 0.6666667f : 0.75f;
    if (IsDvd() && m_dvdMode == 1)
        return IsPal() ? 0.703125f : 0.8440797f;
    if (IsDvd())
        return IsPal() ? 0.9375f : 1.0f;
    return 1.0f;
}

float CProducerProject::GetEncodeScaleY() const
{
    // The 480 encoded lines over the 540 of the NTSC frame in mode 0 give 0.8888889.
    return IsDvd() && m_dvdMode != 1 && !IsPal() ? 0.8888889f : 1.0f;
}

// The margins are pixels of the frame, not of the encoded picture, so they come off before any
// scaling.
int CProducerProject::GetSafeWidth() const
{
    const int width = GetFrameWidth();
    return IsVcd() || IsDvd() ? width - m_safetyMarginLeft - m_safetyMarginRight : width;
}

int CProducerProject::GetSafeHeight() const
{
    const int height = GetFrameHeight();
    return IsVcd() || IsDvd() ? height - m_safetyMarginTop - m_safetyMarginBottom : height;
}

double CProducerProject::GetOutputFps() const
{
    switch (GetOutputFormat()) {
    case OutputFormat::Vcd:
    case OutputFormat::Dvd: return IsPal() ? 25.0 : kNtscFramesPerSecond;
    case OutputFormat::Avi: return m_aviFps;
    case OutputFormat::Mpeg: return m_mpegFps;
    case OutputFormat::ImageSequence: return m_imagesFps;
    case OutputFormat::Gif: return m_gifOutputFps;
    }
    return -1.0;
}

// A movie item needs both its own flag and the project's. Other items, and a null item, fail the
// cast and go by the project's flag alone.
bool CProducerProject::ShouldProduceSound(const CChapterItem* item) const
{
    if (GetOutputFormat() == OutputFormat::Gif)
        return false;
    if (const auto* swf = dynamic_cast<const CSwfChapterItem*>(item))
        return swf->GetCaptureSound() != 0 && m_produceSound != 0;
    return m_produceSound != 0;
}

bool CProducerProject::ProducesAlpha() const
{
    switch (GetOutputFormat()) {
    case OutputFormat::Avi: return m_produceAviAlpha != 0;
    case OutputFormat::ImageSequence: return m_produceImageAlpha != 0;
    case OutputFormat::Gif: return m_gifHaveTransparency != 0;
    default: return false;
    }
}

QPoint CProducerProject::GetWatermarkPlace() const
{
    const QSize frame(GetFrameWidth(), GetFrameHeight());
    int width = 0;
    int height = 0;
    // The position is checked here because it indexes the placement table below. An unreadable
    // picture or a position outside the table lands at the fallback, which is (646, 502) in a
    // frame of 720 x 576.
    if (!GetImageFileDimensions(m_watermarkImagePath, width, height) || m_watermarkPosition < 0 ||
        m_watermarkPosition >= int(std::size(kWatermarkPlacements)))
        return {frame.width() - kWatermarkFallbackInset, frame.height() - kWatermarkFallbackInset};
    const auto [horizontal, vertical] = kWatermarkPlacements[m_watermarkPosition];
    // Works on one axis at a time. A picture 100 wide in a frame of 720 starts at 10, 310 or 610;
    // one wider than the frame gets a negative centre and sticks out equally on both sides. A
    // custom offset is returned as it is.
    const auto place = [](WatermarkAlignment alignment, int frameSize, int size, int custom) {
        switch (alignment) {
        case WatermarkAlignment::Start: return kWatermarkEdge;
        case WatermarkAlignment::Centre: return (frameSize - size) / 2;
        case WatermarkAlignment::End: return frameSize - size - kWatermarkEdge;
        case WatermarkAlignment::Custom: break;
        }
        return custom;
    };
    return {place(horizontal, frame.width(), width, m_watermarkCustomPosX),
            place(vertical, frame.height(), height, m_watermarkCustomPosY)};
}

} // namespace zanvo
