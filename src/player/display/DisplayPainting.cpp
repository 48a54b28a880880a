/*
 * Works out where each object lies on the screen, collects what has changed and paints it. Changes
 * only set flags through InvalidateObject; UpdateBounds later walks the tree from the root,
 * combines the placements and passes old and new bounds to Invalidate. UpdateDisplay then paints
 * the collected rectangles one by one. Bounds, screen and focus rectangle are in output units,
 * while the dirty region is in whole pixels. Masks become clip records, chained to the clip around
 * them, which live until the raster is flushed.
 */
#include "geometry/Numbers.h"
#include "platform/StringTable.h"
#include "player/Player.h"
#include "player/display/DisplayList.h"
#include "player/outline/ScriptDrawing.h"
#include "player/render/EdgeBuilder.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLAYER_MASKED_DEVICE_TEXTS, 7155,
           "Some device font text objects can't be shown possibly because the Mask off-stage objects is enabled "
           "(see Export Panel > Export options for SWF)");
ZANVO_TEXT(IDS_PLAYER_TEXT_IS_MASKED, 6034, "%1 can't be shown at frame %2!d! because it is masked");

constexpr QRgb kDefaultBackground = 0xFFFFFFFF;
constexpr QSize kScreenWithoutBitmap(2000, 2000);
// Hairlines and anti-aliasing reach a little beyond an object's bounds.
constexpr int kMarginPixels = 2;
constexpr size_t kMaxOpenMasks = 64;

// The minimum wins if both flags are set. The sum is formed in 64 bits, so large coordinates don't
// overflow.
int32_t Anchor(int32_t min, int32_t max, bool atMin, bool atMax)
{
    return atMin ? min : atMax ? max : int32_t((int64_t(min) + max) / 2);
}

// A movie of 11000 by 8000 twips in a window of 1100 by 400 units gives scales of about 0.1 and
// 0.05. ShowAll takes 0.05 for both axes, and NoBorder takes 0.1. Centred under ShowAll, the
// horizontal offset is 550 - 5500 * 0.05, about 275.
FixedMatrix FitCamera(const TwipRect& movie, const TwipRect& window, int unitsPerPixel, ScaleMode mode)
{
    constexpr int32_t kMinExtent = 16;
    // The least extent keeps an empty movie from causing a division by zero.
    Fixed16 sx = FixedDivide(std::max(window.Width(), kMinExtent), std::max(movie.Width(), kMinExtent));
    Fixed16 sy = FixedDivide(std::max(window.Height(), kMinExtent), std::max(movie.Height(), kMinExtent));
    switch (mode.fit) {
    case ScaleMode::ShowAll: sx = sy = std::min(sx, sy); break;
    case ScaleMode::NoBorder: sx = sy = std::max(sx, sy); break;
    case ScaleMode::ExactFit: break;
    case ScaleMode::NoScale: sx = sy = FixedDivide(unitsPerPixel, kTwipsPerPixel); break;
    }
    const auto anchorOf = [&](const TwipRect& rect) {
        return TwipPoint{Anchor(rect.xmin, rect.xmax, mode.align & ScaleMode::Left, mode.align & ScaleMode::Right),
                         Anchor(rect.ymin, rect.ymax, mode.align & ScaleMode::Top, mode.align & ScaleMode::Bottom)};
    };
    // The shift that brings the scaled movie's anchor point onto the window's.
    const TwipPoint offset = anchorOf(window) - MatrixTransformVector(MatrixScale(sx, sy), anchorOf(movie));
    return {sx, 0, 0, sy, offset.x, offset.y};
}

void AddFocusBars(EdgeBuilder& edges, const TwipRect& rect)
{
    const int32_t thickness = 3 * edges.Quality().UnitsPerPixel();
    FillRecord* yellow = edges.AddFill(FillRecord::Solid({.green = 255, .red = 255, .alpha = 255}));
    // Each bar is cut to the rectangle, so in one thinner than a bar nothing sticks out.
    for (const TwipRect& bar : {TwipRect{rect.xmin, rect.xmax, rect.ymin, rect.ymin + thickness},
                                TwipRect{rect.xmin, rect.xmax, rect.ymax - thickness, rect.ymax},
                                TwipRect{rect.xmin, rect.xmin + thickness, rect.ymin, rect.ymax},
                                TwipRect{rect.xmax - thickness, rect.xmax, rect.ymin, rect.ymax}})
        edges.AddRectangle(RectIntersect(bar, rect), yellow);
}

} // namespace

void PlayerDisplayList::SetBitmap(QImage* bitmap)
{
    m_bitmap = bitmap;
    const QSize size = (bitmap ? bitmap->size() : kScreenWithoutBitmap) * m_quality.UnitsPerPixel();
    m_screen = {0, size.width(), 0, size.height()};
    // Pieces collected for the former screen are dropped; the whole new screen takes their place.
    // It must be set by then, because Invalidate clips to it.
    m_dirty.Take();
    InvalidateAll();
    // Marking the root makes the next UpdateBounds recompute every object and drop its outline,
    // which was built for the former screen and quality.
    InvalidateObject(m_root);
}

void PlayerDisplayList::SetCamera(const TwipRect& movieRect, QSize window, RenderQuality quality, ScaleMode scaleMode)
{
    window *= quality.UnitsPerPixel();
    const FixedMatrix camera = FitCamera(movieRect.IsEmpty() ? TwipRect{0, 0, 0, 0} : movieRect,
                                         {0, window.width(), 0, window.height()}, quality.UnitsPerPixel(), scaleMode);
    // An unchanged camera keeps all outlines and causes no painting.
    if (camera == m_camera && quality == m_quality)
        return;
    m_camera = camera;
    m_quality = quality;
    // Comes after the new quality is stored, since the screen's size in output units depends on
    // it.
    SetBitmap(m_bitmap);
    // The focus rectangle is in output units of the old camera, so it is taken anew from the
    // tracked button, or dropped if there is none.
    if (!m_focusRect.IsEmpty())
        m_focusRect = m_tracked.object ? GetFocusBounds(*m_tracked.object) : TwipRect{};
}

void PlayerDisplayList::SetBackgroundColor(QRgb color, BackgroundPriority priority)
{
    // An equal priority doesn't replace either: the first colour a movie sets stays until
    // ResetBackground.
    if (priority <= m_backgroundPriority)
        return;
    m_backgroundPriority = priority;
    ReplaceBackgroundColor(color);
}

void PlayerDisplayList::ReplaceBackgroundColor(QRgb color)
{
    if (std::exchange(m_background, color) != color)
        InvalidateAll();
}

void PlayerDisplayList::ResetBackground()
{
    if (m_backgroundPriority > BackgroundPriority::Movie)
        return;
    m_backgroundPriority = BackgroundPriority::Unset;
    m_background = kDefaultBackground;
    InvalidateAll();
}

void PlayerDisplayList::Invalidate(const TwipRect& rect)
{
    const int units = m_quality.UnitsPerPixel();
    // Clipping comes first: the screen starts at 0, so the divisions below never see a negative
    // value and truncation rounds down. With 4 units per pixel, a span of 10 to 21 grows to 2 to
    // 29 and becomes pixels 0 to 8.
    const TwipRect area = RectIntersect(RectGrown(rect, kMarginPixels * units), m_screen);
    if (!area.IsEmpty())
        m_dirty.Add(
            {area.xmin / units, (area.xmax + units - 1) / units, area.ymin / units, (area.ymax + units - 1) / units});
}

// Bounds keep the old place until UpdateBounds runs, which needs them to repaint what the object
// leaves behind. The flag m_changed spares the walk when nothing was marked.
void PlayerDisplayList::InvalidateObject(PlacedObject& object)
{
    object.dirty = true;
    m_changed = true;
}

void PlayerDisplayList::UpdateBounds()
{
    if (std::exchange(m_changed, false))
        UpdateBounds(m_root, {m_camera}, false);
}

// A changed parent forces its whole subtree, because each place on the screen is built on the
// parent's.
void PlayerDisplayList::UpdateBounds(PlacedObject& object, const PlayerPlacement& parentOnScreen, bool force)
{
    force |= std::exchange(object.dirty, false);
    if (force) {
        object.outline.reset();
        // The old place needs painting only if the object was painted there since its last update.
        if (std::exchange(object.drawn, false))
            Invalidate(object.bounds);
        object.onScreen = PlacementConcat(object.placement, parentOnScreen);
        object.bounds = MatrixTransformRect(object.onScreen.matrix, object.CharacterBounds());
        // Objects placed for probing get their bounds but leave no trace on the screen.
        if (!m_probing)
            Invalidate(object.bounds);
    }
    // A mask that appears hides its siblings outside its own bounds too.
    int forcedUpTo = std::numeric_limits<int>::min();
    for (const auto& child : object.children) {
        // Asked before the recursive call, which clears the child's flag. A changed mask with clip
        // depth 10 forces the siblings after it up to depth 10.
        if (child->IsMask() && child->dirty)
            forcedUpTo = std::max(forcedUpTo, child->clipDepth);
        UpdateBounds(*child, object.onScreen, force || child->depth <= forcedUpTo);
    }
}

// One outline is kept per object, either as a mask or as a picture; asking for the other kind
// builds it anew.
EdgeList& PlayerDisplayList::OutlineOf(PlacedObject& object, bool asMask)
{
    if (!object.outline || object.outlineIsMask != asMask) {
        object.outlineIsMask = asMask;
        EdgeBuilder builder(object.outline.emplace(), m_quality, m_screen, asMask);
        if (object.drawing)
            object.drawing->Build(object, builder);
        if (object.character->draw)
            object.character->draw(object, builder);
    }
    return *object.outline;
}

QRect PlayerDisplayList::UpdateDisplay()
{
    UpdateBounds();
    QRect updated;
    // Without a bitmap the bounds are still brought up to date, but the dirty region is left as it
    // is.
    if (!m_bitmap)
        return updated;
    for (const TwipRect& rect : m_dirty.Take()) {
        Paint(rect);
        updated |= QRect(rect.xmin, rect.ymin, rect.Width(), rect.Height());
    }
    return updated;
}

void PlayerDisplayList::Paint(const TwipRect& pixels)
{
    EdgeList background;
    // The host's own background goes into the bitmap before the raster is attached; a plain colour
    // is instead the raster's first object, beneath all others.
    if (m_background == kNoBackground && m_player.paintBackground)
        m_player.paintBackground(*m_bitmap, QRect(pixels.xmin, pixels.ymin, pixels.Width(), pixels.Height()));
    m_raster.RasterAttach(*m_bitmap, pixels, m_quality.antiAlias);
    if (m_background != kNoBackground) {
        EdgeBuilder edges(background, m_quality, m_screen, false);
        edges.AddRectangle(m_raster.ClipRect(),
                           edges.AddFill(FillRecord::Solid(ColorQuad16::FromPixel(m_background | kOpaqueAlpha))));
        m_raster.RasterAddObject(background);
    }
    Draw(m_root, nullptr, false);
    EdgeList focus;
    if (m_focusRectEnabled && !m_focusRect.IsEmpty()) {
        EdgeBuilder edges(focus, m_quality, m_screen, false);
        AddFocusBars(edges, m_focusRect);
        m_raster.RasterAddObject(focus);
    }
    m_raster.RasterFlush();
    // Cleared only after the flush, so the records handed to the raster in this pass last until it
    // has finished.
    m_clips.clear();
}

// As a mask, the object's shapes mark the clip; otherwise the clip limits them.
void PlayerDisplayList::Draw(PlacedObject& object, ClipRecord* clip, bool asMask)
{
    // A script mask is skipped at its own place in the tree and drawn only for the object it
    // masks.
    if (!object.visible || (object.IsScriptMask() && !asMask))
        return;
    if (PlacedObject* mask = asMask ? nullptr : object.ScriptMask()) {
        // The records are in a deque, so pointers to earlier ones stay valid while more are added.
        ClipRecord* masked = &m_clips.emplace_back(ClipRecord{clip});
        Draw(*mask, masked, true);
        clip = masked;
    }
    DrawOwnOutline(object, clip, asMask);

    struct OpenMask {
        ClipRecord* record;
        int lastDepth;
    };
    std::vector<OpenMask> masks;
    for (const auto& child : object.children) {
        // A mask at depth 2 with clip depth 5 limits the siblings at 3 to 5 and is closed when the
        // one at 6 comes up.
        while (!masks.empty() && child->depth > masks.back().lastDepth)
            masks.pop_back();
        ClipRecord* current = masks.empty() ? clip : masks.back().record;
        if (!child->IsMask()) {
            Draw(*child, current, asMask);
        } else if (!asMask && masks.size() < kMaxOpenMasks) {
            // Masks beyond the limit of open ones, and masks inside something drawn as a mask, are
            // passed over: they neither show nor clip.
            masks.push_back({&m_clips.emplace_back(ClipRecord{current}), child->clipDepth});
            Draw(*child, masks.back().record, true);
        }
    }
}

void PlayerDisplayList::DrawOwnOutline(PlacedObject& object, ClipRecord* clip, bool asMask)
{
    if (!object.HasOwnOutline())
        return;
    // The clip rectangle is that of the piece being painted, so RasterAttach must have been
    // called. Outlines of objects outside it are not built.
    if (!RectsTouch(RectGrown(object.bounds, kMarginPixels * m_quality.UnitsPerPixel()), m_raster.ClipRect()))
        return;
    // Set even for a field that is then left out, so its warning comes once, and again only after
    // UpdateBounds has reset the flag.
    const bool firstTime = !std::exchange(object.drawn, true);
    // A device font field isn't drawn under a clip, and as a mask it adds nothing.
    if (object.character->IsDeviceField() && clip) {
        if (firstTime && !asMask)
            WarnAboutMaskedField(object);
        return;
    }
    m_raster.RasterAddObject(OutlineOf(object, asMask), clip);
}

void PlayerDisplayList::WarnAboutMaskedField(const PlacedObject& field)
{
    PlayerHost& host = m_player.Host();
    // The general explanation is given once per display list, the message naming the field for
    // each one.
    if (!std::exchange(m_warnedAboutMaskedFields, true))
        host.ShowPlayerMessage(IDS_PLAYER_MASKED_DEVICE_TEXTS, false);
    const QString path = m_player.DecodeText(field.TargetPathText());
    // Frames count from 0 inside and from 1 in the message.
    host.ShowPlayerMessage(IDS_PLAYER_TEXT_IS_MASKED(path, field.timeline->currentFrame + 1), false);
}

void PlayerDisplayList::SetFocusRect(const TwipRect& rect)
{
    // Both the old and the new place are repainted, so the former bars vanish.
    Invalidate(std::exchange(m_focusRect, rect));
    Invalidate(rect);
}

void PlayerDisplayList::EnableFocusRect(bool enabled)
{
    m_focusRectEnabled = enabled;
    // The same area needs painting whether the bars appear or go away.
    Invalidate(m_focusRect);
}

} // namespace zanvo
