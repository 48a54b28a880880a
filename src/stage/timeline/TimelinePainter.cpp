/*
 * Draws the timeline control: names, frame cells, event markers, effect bars and the selected
 * frame range, from the geometry, summary and switches given to the constructor. Paint is the
 * entry point; it finds the rows in view and paints in layers from back to front, so the order of
 * its calls decides what covers what. The helpers share one QPainter and count on its font being
 * m_font and, from the event markers on, on its clip being the frames area. Row 0 is the timeline
 * itself, and row n stands for its child at position n - 1. The free functions supply icon drawing
 * and waveform colours.
 */
#include "stage/timeline/TimelinePainter.h"

#include "codecs/media/MediaObj.h"
#include "effects/simple/SimpleEffects.h"
#include "framework/look/Icons.h"
#include "media/MediaCore.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/Options.h"
#include "stage/timeline/RowToggles.h"
#include "stage/timeline/TimelineOptions.h"
#include "stage/tools/HandleMarks.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/ObjectIcons.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace zanvo {

namespace {

constexpr int kEventIconSize = 8;
constexpr int kShadedFrameStep = 5;
constexpr int kEndMarkWidth = 3;

QRect Shrunk(const QRect& rect, int margin)
{
    return rect.adjusted(margin, margin, -margin, -margin);
}

// Two parts of the first colour to one of the second.
QColor Mostly(const QColor& first, const QColor& second)
{
    // Integer division per channel: 255 and 240 give (510 + 240) / 3 = 250.
    return {(2 * first.red() + second.red()) / 3, (2 * first.green() + second.green()) / 3,
            (2 * first.blue() + second.blue()) / 3};
}

QColor TintedForMedia(QColor color)
{
    // Lowering green alone shifts the colour towards magenta, so media stays recognisable on any
    // fill: a green of 240 becomes 210.
    color.setGreen(color.green() * 7 / 8);
    return color;
}

// A sound that a script can address plays in a timeline of its own.
bool IsSoundRow(const CSymbolObj& object)
{
    // An instance is judged by its master symbol; an object without a master is judged by itself.
    const CSymbolObj* master = object.GetMasterSymbol();
    return object.HasSound() && !(master ? master : &object)->IsTargetable();
}

QColor ColorFromRef(uint32_t value)
{
    return CColor(value, 255).ToQColor();
}

// Follows an object's effects from frame to frame.
class EffectCursor {
public:
    // Only media, and effects that a drag has put out of order, need the walk from the first effect.
    EffectCursor(const CSymbolObj& object, int frame, bool fromStart)
        : m_object(object), m_mediaStart(object.GetFirstEffectStart())
    {
        // The jump leaves m_mediaStart at the start of the first effect, which is harmless when
        // there is no media to place. With media, the walk has to pass each restart to learn where
        // the media now begins.
        if (!fromStart && !object.IsRearrangingEffects())
            m_position = FindLastEffectStartedBy(object, frame);
    }

    // Moves forward only, so frames must be passed in ascending order. It stops at the first
    // effect that starts after the frame, which makes the current effect the last one started by
    // then.
    void AdvanceTo(int frame)
    {
        while (const CEffectObj* next = m_object.GetEffectAt(m_position + 1)) {
            if (next->GetStartFrame() > frame)
                break;
            if (next->PlacesTarget() || next->RestartsMedia())
                m_mediaStart = next->GetStartFrame();
            ++m_position;
        }
    }

    bool IsOffStage(int frame) const
    {
        const CEffectObj* effect = m_object.GetEffectAt(m_position);
        // An effect whose last frame is 7 leaves the object off stage from frame 8, unless it
        // stays visible at its end. With no effect started yet, the object is off stage if it has
        // effects at all; an object without effects counts as present throughout.
        return effect ? effect->GetLastFrame() < frame && !effect->IsVisibleAtEnd() : m_object.HasEffects();
    }

    int GetMediaStart() const { return m_mediaStart; }

private:
    const CSymbolObj& m_object;
    int m_position = kNoPosition;
    int m_mediaStart;
};

} // namespace

// Cuts a square off the left end, or off the top if the rectangle is taller than wide, and leaves
// the rest in the argument. From 30 by 10 at x 0 it returns x 0 to 9 and leaves 20 by 10 from x
// 10. Successive calls can thus lay out items one after another.
QRect TrimLeadingSquare(QRect& rect)
{
    const int side = std::min(rect.width(), rect.height());
    const QRect square(rect.topLeft(), QSize(side, side));
    if (rect.height() > rect.width())
        rect.setTop(rect.top() + side);
    else
        rect.setLeft(rect.left() + side);
    return square;
}

QRect TrimTrailingSquare(QRect& rect)
{
    const int side = std::min(rect.width(), rect.height());
    if (rect.height() > rect.width()) {
        rect.setBottom(rect.bottom() - side);
        // QRect's bottom and right are inclusive, so the square begins one past the shortened
        // edge. From 30 by 10 at x 0, the right edge moves from 29 to 19 and the square starts at
        // 20.
        return {rect.left(), rect.bottom() + 1, side, side};
    }
    rect.setRight(rect.right() - side);
    return {rect.right() + 1, rect.top(), side, side};
}

void DrawIconInRect(QPainter& painter, const QIcon& icon, QRect& rect, bool disabled)
{
    if (rect.width() > 0)
        icon.paint(&painter, TrimLeadingSquare(rect), Qt::AlignCenter, disabled ? QIcon::Disabled : QIcon::Normal);
}

void DrawObjectIcon(QPainter& painter, const CZanvoObj& object, QRect& rect, bool disabled)
{
    const QRect square = TrimLeadingSquare(rect);
    // The preview is tried first when formatting is shown. If the object reports that it drew
    // none, its icon fills the same square.
    if (!kOptionShowFormatting.Get() || !object.DrawPreview(painter, square))
        ObjectIcon(object).paint(&painter, square, Qt::AlignCenter, disabled ? QIcon::Disabled : QIcon::Normal);
}

WaveformColors GetDefaultWaveformColors()
{
    const QPalette palette = QApplication::palette();
    const QColor light = palette.color(QPalette::Active, QPalette::Window).darker(108);
    const QColor window = palette.color(QPalette::Active, QPalette::Base);
    // The background is worked out from the current palette, unlike the other two, which come from
    // the options' fixed defaults.
    return {.foreground = ColorFromRef(kOptionWaveformForeground.defaultValue),
            .background = TintedForMedia(Mostly(window, light)),
            .current = ColorFromRef(kOptionWaveformCurrent.defaultValue)};
}

WaveformColorRefs GetWaveformColorRefs()
{
    const ColorRef background = kOptionWaveformBackground.Get();
    return {.foreground = kOptionWaveformForeground.Get(),
            .background = background == kWaveformColorUnset
                              ? CColor(GetDefaultWaveformColors().background).GetColorRef()
                              : background,
            .current = kOptionWaveformCurrent.Get()};
}

WaveformColors GetWaveformColors()
{
    const WaveformColorRefs refs = GetWaveformColorRefs();
    return {.foreground = ColorFromRef(refs.foreground),
            .background = ColorFromRef(refs.background),
            .current = ColorFromRef(refs.current)};
}

// Storing a background ends its dependence on the palette, unless the value stored is
// kWaveformColorUnset.
void SetWaveformColors(ColorRef foreground, ColorRef background, ColorRef current)
{
    kOptionWaveformForeground.Set(foreground);
    kOptionWaveformCurrent.Set(current);
    kOptionWaveformBackground.Set(background);
}

TimelinePainter::Colors::Colors(const QWidget& control)
{
    // Colours are taken from the active group, so the timeline does not fade when its window loses
    // activation. Only grayText uses the disabled group.
    const auto color = [&](QPalette::ColorRole role) { return control.palette().color(QPalette::Active, role); };
    face = color(QPalette::Window);
    light = face.darker(108);
    dark = color(QPalette::Dark);
    buttonText = color(QPalette::ButtonText);
    grayText = control.palette().color(QPalette::Disabled, QPalette::Text);
    window = color(QPalette::Base);
    windowText = color(QPalette::Text);
    highlight = color(QPalette::Highlight);
    highlightText = color(QPalette::HighlightedText);
    key = OptionColor(GetOptionKeyFrameColor());
    lightKey = AverageColor(key, Qt::white);
    bright = color(QPalette::Light);
    shadow = dark;
    waveform = GetWaveformColors();
}

// The timeline must belong to a document, because the frame rate and the preview switch are read
// from it here. Later changes to either do not reach this painter.
TimelinePainter::TimelinePainter(QPainter& painter, const QWidget& control, const QFont& font, CSceneObj& timeline,
                                 const TimelineGeometry& geometry, const TimelineSummary& summary,
                                 const TimelineSwitches& switches)
    : m_painter(painter),
      m_timeline(timeline),
      m_geometry(geometry),
      m_summary(summary),
      m_switches(switches),
      m_colors(control),
      m_font(font),
      m_frameRate(timeline.GetDocObj()->GetFrameRate()),
      m_previewsFrame(timeline.GetDocObj()->IsEditingInsideSymbol())
{
}

void TimelinePainter::Paint(const QRect& area, int playHeadFrame)
{
    // A symbol editor has no frames, so just the names, corner and splitter are painted for it.
    const bool hasFrames = !m_timeline.IsSymbolEditor();
    m_painter.setFont(m_font);
    if (area.intersects(m_geometry.GetNamesArea()))
        m_painter.fillRect(m_geometry.GetNamesArea(), m_colors.face);
    if (hasFrames && area.intersects(m_geometry.GetHeaderBand())) {
        const QRect band = m_geometry.GetHeaderBand();
        DrawFrame(band, m_colors.dark);
        DrawRaisedEdge(Shrunk(band, 1), kLeft | kTop | kBottom);
    }
    if (area.intersects(m_geometry.GetCornerRect()))
        PaintCorner();
    // The test reaches one frame width to the left of the ruler and two pixels above and below it,
    // so a repaint that touches just that margin still redraws the ruler.
    if (hasFrames && area.intersects(m_geometry.GetRulerRect().adjusted(-m_geometry.frameWidth, -2, 0, 2)))
        PaintRuler(playHeadFrame);
    if (hasFrames && !m_summary.scenes.empty() && area.intersects(m_geometry.GetOverlapRowRect())) {
        // The shown scene goes first, so where bars overlap the other scenes lie on top of it.
        PaintSceneBar(m_summary.shownScene);
        for (int index = 0; index < std::ssize(m_summary.scenes); ++index) {
            if (index != m_summary.shownScene)
                PaintSceneBar(index);
        }
    }
    // An update confined to the header ends here and skips the work for the rows.
    if (!area.intersects(m_geometry.GetNamesArea() | m_geometry.GetFramesArea()))
        return;

    // Row 0 stays in place while the others scroll beneath it. With firstRow 3, ten children and
    // row 7 at the bottom, the rows painted are 0, 4, 5, 6 and 7.
    std::vector<int> rows = {0};
    const int lastRow = std::min(m_timeline.GetChildCount(), m_geometry.RowFromY(m_geometry.GetRowsBottom() - 1));
    for (int row = m_geometry.firstRow + 1; row <= lastRow; ++row)
        rows.push_back(row);
    for (const int row : rows) {
        PaintNameCell(row, *GetRowObject(m_timeline, row));
        if (hasFrames)
            PaintFrameCells(row, *GetRowObject(m_timeline, row));
    }
    const QRect splitter = m_geometry.GetSplitterRect();
    m_painter.fillRect(splitter.left(), splitter.bottom(), splitter.width(), 1, m_colors.dark);
    DrawRaisedEdge(splitter.adjusted(0, 0, 0, -1), kLeft | kRight);
    if (!hasFrames)
        return;

    // Must come before the clip is set, because the current frame line begins two pixels above the
    // frames area. The markers and bars painted later cover it.
    PaintFrameLines(m_geometry.GetRowFramesRect(0));
    m_painter.setClipRect(m_geometry.GetFramesArea());
    // Two passes put selected markers over the unselected ones, whose labels may run into
    // neighbouring frames.
    for (const bool selected : {false, true}) {
        for (CEventObj* event : m_timeline.Events()) {
            if (event->IsAtFrameEvent() && m_timeline.GetEventList().IsChildSelected(event) == selected)
                PaintEventMarker(*event);
        }
    }
    for (const int row : rows) {
        if (row > 0)
            PaintEffectBars(row, *GetRowObject(m_timeline, row));
        // Row 0 counts as selected when no child is, and then the range runs through all the
        // painted rows.
        if (IsRowSelected(row) || IsRowSelected(0))
            PaintFrameRange(row);
    }
    m_painter.setClipping(false);
}

bool TimelinePainter::IsRowSelected(int row) const
{
    // The timeline's own row has no selection flag; it is selected exactly when none of its
    // children is.
    return row == 0 ? !m_timeline.HasSelection() : m_timeline.IsPositionSelected(row - 1);
}

void TimelinePainter::DrawFrame(const QRect& rect, const QColor& color)
{
    // Filled strips one pixel thick stay inside the rectangle and do not depend on the painter's
    // pen, which the callers change.
    m_painter.fillRect(rect.left(), rect.top(), rect.width(), 1, color);
    m_painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, color);
    m_painter.fillRect(rect.left(), rect.top(), 1, rect.height(), color);
    m_painter.fillRect(rect.right(), rect.top(), 1, rect.height(), color);
}

void TimelinePainter::DrawRaisedEdge(const QRect& rect, int sides, bool fill)
{
    if (rect.isEmpty())
        return;
    if (fill)
        m_painter.fillRect(rect, m_colors.face);
    if (sides & kTop)
        m_painter.fillRect(rect.left(), rect.top(), rect.width(), 1, m_colors.bright);
    if (sides & kLeft)
        m_painter.fillRect(rect.left(), rect.top(), 1, rect.height(), m_colors.bright);
    // The shadow sides are drawn after the bright ones and therefore take the corners they share.
    if (sides & kBottom)
        m_painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, m_colors.shadow);
    if (sides & kRight)
        m_painter.fillRect(rect.right(), rect.top(), 1, rect.height(), m_colors.shadow);
}

void TimelinePainter::DrawLabel(const QRect& rect, const QString& text, const QColor& color, Qt::Alignment alignment)
{
    m_painter.setPen(color);
    // Each line break shows as a space; the spaces of the name stay as they are.
    QString line = text;
    // The pair has to be replaced first, or a carriage return with its line feed would become two
    // spaces instead of one.
    line.replace(u"\r\n"_qs, u" "_qs).replace(u'\r', u' ').replace(u'\n', u' ');
    m_painter.drawText(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                       m_painter.fontMetrics().elidedText(line, Qt::ElideRight, rect.width()));
}

void TimelinePainter::PaintNameCell(int row, const CSymbolObj& object)
{
    QRect cell = m_geometry.GetNameCellRect(row);
    if (cell.isEmpty())
        return;
    m_painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, m_colors.dark);
    cell.setBottom(cell.bottom() - 1);

    if (object.HasVisualContent()) {
        for (const auto draw : {DrawOutlineToggle, DrawLockToggle, DrawShowToggle})
            draw(m_painter, cell, m_colors.face, m_colors.buttonText, object, row == 0);
    }

    const bool editor = object.IsSymbolEditor();
    QColor ink = m_colors.buttonText;
    if (IsRowSelected(row) && !editor) {
        // The highlight leaves out the leading square, where the icon goes. In a 100 by 20 cell at
        // x 0 without toggles, the highlight starts at 20, the icon takes 1 to 18 and the name
        // starts at 21.
        QRect text = cell;
        TrimLeadingSquare(text);
        m_painter.fillRect(text, m_colors.highlight);
        ink = m_colors.highlightText;
    }
    cell = Shrunk(cell, 1);
    const bool excludedAbove = object.IsExcludedIndirectly(nullptr);
    if (!editor)
        DrawObjectIcon(m_painter, object, cell, excludedAbove);
    cell.setLeft(cell.left() + 2);

    QFont font = m_font;
    if (row == 0)
        font.setBold(true);
    else if (!object.HasName())
        font.setItalic(true);
    // Strike-out shows an object's own exclusion. Exclusion from above shows as a disabled icon
    // and grey text instead, and the grey wins over the highlight's text colour.
    font.setStrikeOut(object.GetExcludedOwn());
    m_painter.setFont(font);
    DrawLabel(cell, object.GetDisplayName(), excludedAbove ? m_colors.grayText : ink, Qt::AlignLeft);
    // Later painting measures and draws with the painter's current font, so the plain one must be
    // put back.
    m_painter.setFont(m_font);
}

void TimelinePainter::DrawWaveform(const CSymbolObj& object, const QRect& rect, double startTime, double endTime,
                                   const VolumeRamp& volume, const QColor& color)
{
    const CSmartHandle<CMediaCore> core = object.GetMediaHandle();
    const CMediaObj* media = core && core->HasUsableMedia() ? core->GetMedia().get() : nullptr;
    if (!media || rect.isEmpty())
        return;
    WaveformGains gains;
    // Gains outside 0 to 1 are cut, so a volume of 1.5 is drawn like 1.
    gains.start[0] = std::clamp(volume.level.left, 0.0, 1.0);
    gains.start[1] = std::clamp(volume.level.right, 0.0, 1.0);
    gains.end[0] = std::clamp(volume.next.left, 0.0, 1.0);
    gains.end[1] = std::clamp(volume.next.right, 0.0, 1.0);
    m_painter.save();
    // Intersecting keeps the caller's clip in force, and the save and restore around it bring back
    // that clip and the caller's pen.
    m_painter.setClipRect(rect, Qt::IntersectClip);
    m_painter.setPen(color);
    media->DrawWaveform(m_painter, rect, startTime, endTime, gains);
    m_painter.restore();
}

QColor TimelinePainter::GetCellColor(int frame, const CellState& cell) const
{
    QColor color = cell.inMedia ? m_colors.waveform.background : m_colors.window;
    // The first case that holds decides. Media on a sound row therefore keeps its colour in an
    // empty cell, while on other rows the colour for the current frame or an empty cell replaces
    // the media background.
    if (cell.soundRow && cell.inMedia)
        color = cell.current ? m_colors.highlight : m_colors.waveform.background;
    else if (cell.current)
        color = m_colors.highlight;
    else if (cell.soundRow && FrameLabel(frame) % kShadedFrameStep == 0)
        color = cell.empty ? m_colors.light : Mostly(m_colors.window, m_colors.light);
    else if (cell.empty)
        color = Mostly(m_colors.light, m_colors.window);

    // The search needs both lists sorted in ascending order. The tint goes on top of the colour
    // chosen above, and navigation wins over stop: white turns to a red of 191 for navigation, or
    // to a green and blue of 191 for stop.
    if (std::ranges::binary_search(m_summary.navigationFrames, frame))
        return {color.red() * 3 / 4, color.green(), color.blue()};
    if (std::ranges::binary_search(m_summary.stopFrames, frame))
        return {color.red(), color.green() * 3 / 4, color.blue() * 3 / 4};
    return color;
}

void TimelinePainter::PaintFrameCells(int row, const CSymbolObj& object)
{
    // The timeline's own row gets no media length, so its cells do not count as lying in media.
    const int mediaLength = row > 0 ? object.GetMediaLengthInFrames() : 0;
    const int currentFrame = IsRowSelected(row) ? m_timeline.GetCurrentFrame() : kNoFrame;
    EffectCursor effects(object, m_geometry.firstFrame, mediaLength > 0);
    CellState cell{.soundRow = IsSoundRow(object)};

    const QRect frames = m_geometry.GetRowFramesRect(row);
    m_painter.save();
    m_painter.setClipRect(frames);
    // Frames run upwards, as the cursor requires. For media that starts at frame 10 and lasts 5
    // frames, frames 10 to 14 are in media.
    for (int frame = m_geometry.firstFrame, end = m_geometry.GetEndFrame(); frame < end; ++frame) {
        effects.AdvanceTo(frame);
        const int mediaFrame = frame - effects.GetMediaStart();
        cell.empty = frame >= m_summary.length || (row > 0 && effects.IsOffStage(frame));
        cell.current = frame == currentFrame;
        cell.inMedia = mediaFrame >= 0 && mediaFrame < mediaLength;

        const QRect rect = m_geometry.GetFrameCellRect(row, frame);
        const bool sounding = cell.soundRow && cell.inMedia && !cell.empty;
        const QColor edge = cell.current ? m_colors.light : m_colors.face;
        m_painter.fillRect(rect, GetCellColor(frame, cell));
        // The frame reaches one pixel into the next cell, so that neighbours share a line. The
        // next cell then paints over it with its own edge.
        DrawFrame(rect.adjusted(0, 0, 1, 0), sounding ? TintedForMedia(edge) : edge);

        if (sounding && m_switches.waveforms && m_frameRate > 0)
            DrawWaveform(object, Shrunk(rect, 1), mediaFrame / m_frameRate, (mediaFrame + 1) / m_frameRate, {},
                         cell.current ? m_colors.waveform.current : m_colors.waveform.foreground);
        // The length is also the number of the first frame past the end, so the mark stands right
        // behind the last real frame.
        if (frame == m_summary.length && m_summary.length >= 1) {
            DrawRaisedEdge({rect.left(), rect.top(), kEndMarkWidth, rect.height()}, kLeft | kRight);
        } else if (m_switches.seconds && m_frameRate > 0 && !cell.empty) {
            // The remainder is how many frames ago a whole second passed, and the line is moved
            // back by that much. At 12.5 frames per second frame 13 leaves 0.5, so with cells 10
            // pixels wide the line stands 5 pixels left of the cell.
            if (const double past = std::fmod(frame, m_frameRate); past <= 1)
                m_painter.fillRect(rect.left() - qRound(m_geometry.frameWidth * past), rect.top(), 1, rect.height(),
                                   m_colors.highlight);
        }
    }
    m_painter.restore();
    // For a sprite that stops at its end, a three-pixel bar along the top of the last child's row
    // runs up to the end. The clip has been restored by now, so the bar is cut to the row's frames
    // by intersection.
    if (row > 0 && row == m_timeline.GetChildCount() && m_timeline.IsSpriteObj() && m_timeline.GetStopAtEnd()) {
        const int right = m_geometry.XFromFrame(m_summary.length);
        DrawRaisedEdge(QRect(m_geometry.framesLeft, frames.top(), right - m_geometry.framesLeft, 3) & frames);
    }
}

// The line under the timeline's own row, and the current frame through all rows.
void TimelinePainter::PaintFrameLines(const QRect& ownRow)
{
    DrawRaisedEdge({ownRow.left(), ownRow.bottom() - 1, ownRow.width(), 3}, kTop | kBottom);
    const int current = m_timeline.GetCurrentFrame();
    if (m_previewsFrame && current >= m_geometry.firstFrame) {
        // The line runs through the middle of the current frame's cells, and is drawn only while a
        // symbol is being edited from the inside.
        const int x = m_geometry.XFromFrame(current) + m_geometry.frameWidth / 2;
        const QRect frames = m_geometry.GetFramesArea();
        m_painter.fillRect(x, frames.top() - 2, 1, frames.bottom() + 1 - (frames.top() - 2), m_colors.key);
    }
}

void TimelinePainter::PaintFrameRange(int row)
{
    const TimelineView& view = m_timeline.GetTimelineView();
    // The selection may have been made in either direction, so its ends are sorted first. A
    // negative lower end means that no range is selected.
    const auto [first, last] = std::minmax(view.selectionStart, view.selectionEnd);
    if (first < 0)
        return;
    for (int frame = std::max(first, m_geometry.firstFrame); frame <= std::min(last, m_geometry.GetEndFrame());
         ++frame) {
        const QRect cell = m_geometry.GetSpanRect(row, frame, 1);
        // The second fill is one pixel smaller on each side and leaves the first visible as a thin
        // outline.
        m_painter.fillRect(Shrunk(cell, 1), m_colors.highlightText);
        m_painter.fillRect(Shrunk(cell, 2), m_colors.highlight);
    }
    // Both ends belong to the range: frames 3 to 6 make 4, and the number is centred on frame 3 +
    // 4 / 2 = 5. It may be wider than a single cell, so its own bounding rectangle is filled
    // behind it.
    const int count = last - first + 1;
    const QString text = QString::number(count);
    const QRect label = m_painter.boundingRect(m_geometry.GetSpanRect(row, first + count / 2, 1),
                                               Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    m_painter.fillRect(label, m_colors.highlight);
    m_painter.setPen(m_colors.highlightText);
    m_painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void TimelinePainter::PaintEventMarker(CEventObj& event)
{
    const int frame = event.GetFrame();
    if (frame < 0 || frame >= m_geometry.GetEndFrame())
        return;
    const bool selected = m_timeline.GetEventList().IsChildSelected(&event);
    // With frame labels switched off the script is not scanned: the marker has no label, and its
    // icon can tell no more than whether there are sounds.
    const ScriptLabelScan scan = m_switches.frameLabels ? event.GetDeclaredNames() : ScriptLabelScan();
    const int sounds = event.GetSoundCount();
    const QRect cell = m_geometry.GetSpanRect(0, frame, 1).adjusted(0, 0, 1, -1);
    const QString labels = scan.labels.join(u';');
    const QFontMetrics metrics = m_painter.fontMetrics();
    const QRect plate = labels.isEmpty()
                            ? QRect()
                            : QRect(cell.left(), cell.top() - 1, metrics.horizontalAdvance(labels), metrics.height());

    if (frame >= m_geometry.firstFrame) {
        if (selected)
            m_painter.fillRect(cell, m_colors.highlight);
        m_painter.fillRect(Shrunk(cell, 1), m_colors.window);
        // The icons may rise to the top of the cell, or to just below the label plate if there is
        // one.
        PaintEventIcons(cell, plate.isEmpty() ? cell.top() : plate.bottom() + 1, selected, scan, sounds > 0);
    }
    // A label can reach into view from a frame that has scrolled out.
    if (!plate.isEmpty() && plate.right() >= m_geometry.framesLeft) {
        m_painter.fillRect(plate, m_colors.windowText);
        m_painter.fillRect(Shrunk(plate, 1), selected ? m_colors.highlight : m_colors.window);
        m_painter.setPen(selected ? m_colors.highlightText : m_colors.windowText);
        m_painter.drawText(plate.translated(1, -1),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, labels);
    }
}

// A column of icons from the bottom of the cell up, one for each kind of statement that the script holds.
void TimelinePainter::PaintEventIcons(const QRect& cell, int columnTop, bool selected, const ScriptLabelScan& scan,
                                      bool hasSounds)
{
    // The order here is the order from the bottom up, so the preload icon is lowest and the stop
    // icon highest.
    const std::pair<bool, const char*> kinds[] = {{scan.usesPreload, "marker-preload"},
                                                  {hasSounds, "marker-sound"},
                                                  {scan.callsFrameNavigation, "marker-jump"},
                                                  {scan.callsStop, "marker-stop"}};
    std::vector<const char*> icons;
    for (const auto& [present, icon] : kinds) {
        if (present)
            icons.push_back(icon);
    }
    if (icons.empty())
        icons = {"marker-script"};
    // Only a column of two or more gives way to the label above it.
    const int top = icons.size() > 1 ? columnTop : cell.top();
    // Starts just below the cell, because the loop moves the square up before it draws. In a cell
    // from y 20 to 39 the icons begin at 32 and 24; a third would begin at 16, above the top, and
    // brings on the single plain icon.
    QRect square(cell.left(), cell.bottom() + 1, kEventIconSize, kEventIconSize);
    for (const char* icon : icons) {
        square.translate(0, -kEventIconSize);
        if (square.top() < top) {
            // The cell is too low for all of them: one plain icon on a plate of its own.
            m_painter.fillRect(Shrunk(cell, 1), selected ? m_colors.highlight : m_colors.window);
            // The fills wipe out the icons that earlier turns of the loop have already drawn.
            m_painter.fillRect(Shrunk(cell, 2).translated(0, -1), m_colors.window);
            Icon("marker-script")
                .paint(&m_painter, {cell.left(), cell.bottom() + 1 - kEventIconSize, kEventIconSize, kEventIconSize});
            return;
        }
        Icon(icon).paint(&m_painter, square);
    }
}

void TimelinePainter::PaintEffectBars(int row, const CSymbolObj& object)
{
    const int mediaLength = object.GetMediaLengthInFrames();
    const bool inOrder = !object.IsRearrangingEffects();
    int mediaStart = object.GetFirstEffectStart();
    // With effects in order and no media, the effect under the left edge is the earliest that
    // matters. The maximum turns a failed search into the first position. Otherwise the walk
    // starts at the beginning, to follow media restarts or to look at effects in no particular
    // order.
    int position =
        inOrder && mediaLength == 0 ? std::max(FindLastEffectStartedBy(object, m_geometry.firstFrame), 0) : 0;
    for (; const CEffectObj* effect = object.GetEffectAt(position); ++position) {
        if (effect->RestartsMedia())
            mediaStart = effect->GetStartFrame();
        if (effect->GetStartFrame() >= m_geometry.GetEndFrame()) {
            // Once an ordered effect starts past the right edge, so do those after it. During a
            // rearrangement a later one may still be in view, so the loop goes on.
            if (inOrder)
                break;
        } else if (effect->GetDuration() > 0 && effect->GetEndFrame() > m_geometry.firstFrame) {
            // A media end of 0 stands for no media to show: no frame from 0 up lies before it, so
            // the bar gets neither tint nor waveform.
            PaintEffectBar(row, *effect, mediaStart,
                           mediaLength > 0 && !effect->RemovesTarget() ? mediaStart + mediaLength : 0);
        }
    }
}

void TimelinePainter::PaintEffectBar(int row, const CEffectObj& effect, int mediaStart, int mediaEnd)
{
    const auto chosen = [](const QColor& own, const QColor& usual) { return own.isValid() ? own : usual; };
    // Selection overrides the effect's own colours, which in turn replace the usual ones where
    // they are valid.
    const bool selected = effect.GetParent()->IsChildSelected(&effect);
    const QColor fill = selected ? m_colors.highlight : chosen(effect.GetBarColor(), m_colors.window);
    const QColor ink = selected ? m_colors.highlightText : chosen(effect.GetBarTextColor(), m_colors.windowText);
    const QColor pen = selected ? m_colors.waveform.current : m_colors.waveform.foreground;
    const int start = effect.GetStartFrame();
    const int duration = effect.GetDuration();

    const QRect bar = m_geometry.GetSpanRect(row, start, duration);
    m_painter.fillRect(bar, fill);
    // Tints just the part that media covers: a bar of 20 frames from 10 with media ending at 18 is
    // tinted for 8 frames.
    if (start < mediaEnd)
        m_painter.fillRect(m_geometry.GetSpanRect(row, start, std::min(duration, mediaEnd - start)),
                           TintedForMedia(fill));
    const CSymbolObj* target = effect.GetTarget();
    if (m_switches.waveforms && m_frameRate > 0 && target && target->HasSound()) {
        // The loop is held to the frames that the bar, the media and the view have in common.
        // Drawing frame by frame lets each piece use the volume of its own frame.
        const int first = std::max({start, mediaStart, m_geometry.firstFrame});
        const int last = std::min({start + duration, mediaEnd, m_geometry.GetEndFrame()});
        for (int frame = first; frame < last; ++frame) {
            // The pixel taken off above and below keeps the waveform clear of the bar's outline.
            const QRect cell = m_geometry.GetFrameCellRect(row, frame).intersected(bar).adjusted(0, 1, 0, -1);
            DrawWaveform(*target, cell, (frame - mediaStart) / m_frameRate, (frame - mediaStart + 1) / m_frameRate,
                         target->GetVolumeAtFrame(frame), pen);
        }
    }
    DrawFrame(bar, m_colors.windowText);

    const int margin = duration == 1 ? 1 : 2;
    QRect inner = bar.adjusted(margin, 1, -margin, -1);
    // The mark fits into one frame even after the margins: with frames 8 pixels wide and an inner
    // height of 18 it is min(6, 9) = 6 pixels.
    const int mark = std::min(m_geometry.frameWidth - 2, inner.height() / 2);
    // The dot at the upper right marks an effect that is settled on its last frame. It takes the
    // key frame colour while that very frame is current, its row is selected and a symbol is
    // edited from the inside.
    if (effect.GetSettledFrame() == effect.GetLastFrame()) {
        const bool edited =
            m_previewsFrame && m_timeline.GetCurrentFrame() == effect.GetLastFrame() && IsRowSelected(row);
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(edited ? m_colors.key : ink);
        m_painter.drawEllipse(inner.right() + 1 - mark, inner.top(), mark, mark);
        m_painter.restore();
    }
    if (const QIcon icon = duration == 1 ? ObjectIcon(effect) : QIcon(); !icon.isNull()) {
        // The icon of a one-frame bar goes below the space for the dot, whether or not a dot was
        // drawn, so icons line up along a row.
        inner.setTop(inner.top() + mark + 1);
        DrawIconInRect(m_painter, icon, inner);
    } else {
        PaintEffectCaption(inner, effect, ink);
    }
}

void TimelinePainter::PaintEffectCaption(const QRect& inner, const CEffectObj& effect, const QColor& color)
{
    const QFontMetrics metrics = m_painter.fontMetrics();
    // One frame width at the right end is kept free for the dot and the arrow tip.
    const int room = inner.width() - m_geometry.frameWidth;
    const QString length = u"(%1)"_qs.arg(effect.GetDuration());
    QString text = effect.GetName() + u' ' + length;
    // A transform effect falls back from name and length to the length alone, such as "(12)", and
    // then to no text. Other effects keep the full text, which DrawLabel shortens with an
    // ellipsis.
    if (dynamic_cast<const CEffectTransform*>(&effect) && metrics.horizontalAdvance(text) > room)
        text = metrics.horizontalAdvance(length) > room ? QString() : length;
    DrawLabel(inner, text, color, Qt::AlignLeft);

    // The arrow fills the gap between text and dot. With the inner left at 2, a width of 96,
    // frames of 8 pixels and a text of 40, it runs from 44 to the tip at 90. If the text leaves no
    // gap, there is no arrow.
    const int tail = inner.left() + (text.isEmpty() ? 0 : metrics.horizontalAdvance(text) + 2);
    const int tip = inner.right() + 1 - m_geometry.frameWidth;
    if (effect.GetDuration() == 1 || tail >= tip)
        return;
    // The shaft lies a quarter of the way down, which leaves the wings room to spread by the same
    // amount above and below it.
    const int wing = inner.height() / 4;
    const int y = inner.top() + wing;
    const QRect shaft = QRect(tail, y, tip - tail, 1) & m_geometry.GetFramesArea();
    m_painter.fillRect(shaft, color);
    // The head is left out once its rear edge lies beyond the right end of the frames, while the
    // visible part of the shaft still shows that the effect goes on.
    if (tip - wing < m_geometry.GetFramesRight()) {
        // Each wing stops a pixel short of its corner, as a line that leaves out its end point does.
        const QPoint head[] = {{tip - wing + 1, y - wing + 1}, {tip, y}, {tip - wing + 1, y + wing - 1}};
        m_painter.setPen(color);
        m_painter.drawPolyline(head, std::size(head));
    }
}

} // namespace zanvo
