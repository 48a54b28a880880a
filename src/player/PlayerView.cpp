/*
 * Manages the picture: its size, quality, camera and bitmap, and painting it into a window.
 * Changes of size, quality or view rectangle all end in ApplyCamera, which passes them to the
 * display and invalidates the screen. The bitmap is created only when RenderChanges next needs it.
 * ContinuePicture can instead take over the finished bitmap of another player whose view is the
 * same.
 */
#include "player/Player.h"

namespace zanvo {

namespace {

constexpr QSize kMaxScreenSize(16384, 16384);

QSize Limited(QSize size)
{
    return size.expandedTo({0, 0}).boundedTo(kMaxScreenSize);
}

} // namespace

void SPlayer::OnSize(QSize size)
{
    m_sizeGiven = true;
    m_screenSize = Limited(size);
    // The display points into the bitmap, so it must let go before the bitmap is destroyed.
    m_display.SetBitmap(nullptr);
    m_bitmap.Destroy();
    ApplyCamera();
}

void SPlayer::AdjustWindowSize(QSize frame)
{
    if (m_sizeGiven)
        return;
    OnSize(frame);
    // OnSize marks the size as given, but this one only follows the movie's frame, so a later call
    // may still change it.
    m_sizeGiven = false;
}

void SPlayer::SetQuality(PlayerQuality quality)
{
    // Relies on the order of the enum: AutoHigh and whatever follows it start in high quality.
    highQuality = quality >= PlayerQuality::AutoHigh;
    autoQuality = quality == PlayerQuality::AutoLow || quality == PlayerQuality::AutoHigh;
    bestQuality = quality == PlayerQuality::Best;
    ApplyCamera();
}

void SPlayer::SetViewRect(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax)
{
    m_viewRect = {};
    if (xmin < xmax && ymin < ymax)
        m_viewRect = {LimitCoordinate(xmin), LimitCoordinate(xmax), LimitCoordinate(ymin), LimitCoordinate(ymax)};
    else if (scaleMode.fit == ScaleMode::NoScale && scaleMode.align == 0)
        scaleMode = {};
    ApplyCamera();
}

void SPlayer::ApplyCamera()
{
    const bool wholeFrame = m_viewRect.IsEmpty() || scaleMode.fit == ScaleMode::NoScale;
    const RenderQuality quality{.antiAlias = highQuality,
                                .smoothBitmaps = highQuality && (bestQuality || m_root.frameCount <= 1)};
    // Pointer positions are kept in display units, whose number per pixel depends on the quality.
    // Going from 4 units to 1 scales them by a quarter, so the pointer stays on the same pixel.
    // This must happen before SetCamera replaces the old quality.
    if (const int before = m_display.Quality().UnitsPerPixel(); before != quality.UnitsPerPixel()) {
        const FixedMatrix rescale =
            MatrixScale(ToFixed(quality.UnitsPerPixel()) / before, ToFixed(quality.UnitsPerPixel()) / before);
        m_pointer = MatrixTransformPoint(rescale, m_pointer);
        if (m_lastPointer)
            m_lastPointer->point = MatrixTransformPoint(rescale, m_lastPointer->point);
    }
    m_display.SetCamera(wholeFrame ? m_root.frameRect : m_viewRect, m_screenSize, quality, scaleMode);
    InvalidateScreen();
}

QRect SPlayer::RenderChanges()
{
    if (!m_bitmap.HasBits() && m_bitmap.Create(m_screenSize))
        m_display.SetBitmap(&m_bitmap.Image());
    return m_display.UpdateDisplay();
}

const QImage& SPlayer::Render()
{
    RenderChanges();
    return m_bitmap.Image();
}

bool SPlayer::ContinuePicture(SPlayer& before)
{
    // Any difference in size, camera, quality, background or focus rectangle would make the old
    // pixels wrong. Both players are then left untouched.
    if (!before.m_bitmap.HasBits() || before.m_screenSize != m_screenSize ||
        before.m_display.Camera() != m_display.Camera() || before.m_display.Quality() != m_display.Quality() ||
        before.m_display.BackgroundColor() != m_display.BackgroundColor() ||
        before.m_display.FocusRect() != m_display.FocusRect() ||
        before.m_display.IsFocusRectEnabled() != m_display.IsFocusRectEnabled())
        return false;
    m_bitmap = std::move(before.m_bitmap);
    before.m_bitmap.Destroy();
    // The image now belongs to this player's bitmap, so the display needs its new place before it
    // takes over the picture's state.
    m_display.SetBitmap(&m_bitmap.Image());
    m_display.TakeOverPicture(before.m_display);
    return true;
}

TwipRect SPlayer::MovieBoundsOnScreen() const
{
    return MatrixTransformRect(m_display.Camera(), m_root.frameRect);
}

void SPlayer::Repaint(QPainter& target, const QRect& area)
{
    // Drawing may have changed pixels outside the area being painted, and only a further repaint
    // brings those to the window.
    if (const QRect changed = RenderChanges(); !changed.isEmpty() && !area.contains(changed))
        InvalidateScreen();
    if (!m_bitmap.HasBits()) {
        FillWhite(target, area);
        return;
    }
    m_bitmap.Blit(target, area);
    if (const TwipRect frame = MovieBoundsOnScreen(); drawFrameBorder && !frame.IsEmpty()) {
        const int units = m_display.Quality().UnitsPerPixel();
        // QRect counts its second corner as part of the rectangle, hence the - 1: at 4 units per
        // pixel, a frame from 0 to 2200 covers pixels 0 to 549.
        const QRect pixels(QPoint(frame.xmin / units, frame.ymin / units),
                           QPoint(frame.xmax / units - 1, frame.ymax / units - 1));
        DrawFrameBorder(target, pixels, m_display.BackgroundColor());
    }
}

} // namespace zanvo
