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

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace zanvo {

namespace {

constexpr int kSmallestFont = 7;
constexpr int kEventIconSize = 8;
constexpr int kShadedFrameStep = 5;

QRect Shrunk(const QRect& rect, int margin)
{
    return rect.adjusted(margin, margin, -margin, -margin);
}

// Two parts of the first colour to one of the second.
QColor Mostly(const QColor& first, const QColor& second)
{
    return {(2 * first.red() + second.red()) / 3, (2 * first.green() + second.green()) / 3,
            (2 * first.blue() + second.blue()) / 3};
}

QColor TintedForMedia(QColor color)
{
    color.setGreen(color.green() * 7 / 8);
    return color;
}

QFont Sized(QFont font, int pixels)
{
    font.setPixelSize(std::max(pixels, kSmallestFont));
    return font;
}

// A sound that a script can address plays in a timeline of its own.
bool IsSoundRow(const CSymbolObj& object)
{
    const CSymbolObj* master = object.GetMasterSymbol();
    return object.HasSound() && !(master ? master : &object)->IsTargetable();
}

// Follows an object's effects from frame to frame.
class EffectCursor {
public:
    // Only media, and effects that a drag has put out of order, need the walk from the first effect.
    EffectCursor(const CSymbolObj& object, int frame, bool fromStart)
        : m_object(object), m_mediaStart(object.GetFirstEffectStart())
    {
        if (!fromStart && !object.IsRearrangingEffects())
            m_position = FindLastEffectStartedBy(object, frame);
    }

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
        return effect ? effect->GetLastFrame() < frame && !effect->IsVisibleAtEnd() : m_object.HasEffects();
    }

    int GetMediaStart() const { return m_mediaStart; }

private:
    const CSymbolObj& m_object;
    int m_position = kNoPosition;
    int m_mediaStart;
};

} // namespace

TimelinePainter::Colors::Colors(const QWidget& control)
{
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
    key = OptionColor(kOptionKeyFrameColor);
    lightKey = AverageColor(key, Qt::white);
    emptyCell = Mostly(light, window);
    waveformBackground = OptionColor(kOptionWaveformBackground);
    waveformForeground = OptionColor(kOptionWaveformForeground);
    waveformCurrent = OptionColor(kOptionWaveformCurrent);
}

TimelinePainter::TimelinePainter(QPainter& painter, const QWidget& control, CSceneObj& timeline,
                                 const TimelineGeometry& geometry, const TimelineSummary& summary,
                                 const TimelineSwitches& switches)
    : m_painter(painter),
      m_timeline(timeline),
      m_geometry(geometry),
      m_summary(summary),
      m_switches(switches),
      m_colors(control),
      m_nameFont(Sized(control.font(), geometry.rowHeight * 2 / 3)),
      m_frameFont(Sized(control.font(), std::min(geometry.rowHeight * 2 / 3, geometry.frameWidth + 1))),
      m_frameRate(timeline.GetDocObj()->GetFrameRate()),
      m_previewsFrame(timeline.GetDocObj()->IsPreviewFrameOn())
{
}

void TimelinePainter::Paint(const QRect& area, int playHeadFrame)
{
    const bool hasFrames = !m_timeline.IsSymbolEditor();
    if (hasFrames && area.intersects(m_geometry.GetHeaderBand())) {
        DrawPanel(m_geometry.GetHeaderBand().adjusted(0, 0, 1, 0));
        PaintRuler(playHeadFrame);
        if (!m_summary.scenes.empty())
            PaintSceneBar(m_summary.shownScene);
        for (int index = 0; index < std::ssize(m_summary.scenes); ++index) {
            if (index != m_summary.shownScene)
                PaintSceneBar(index);
        }
    }
    if (area.intersects(m_geometry.GetCornerRect()))
        PaintCorner();
    if (area.bottom() < m_geometry.GetRowsTop())
        return;

    std::vector<int> rows = {0};
    const int lastRow = std::min(m_timeline.GetChildCount(), m_geometry.RowFromY(m_geometry.GetRowsBottom() - 1));
    for (int row = m_geometry.firstRow + 1; row <= lastRow; ++row)
        rows.push_back(row);

    m_painter.fillRect(m_geometry.GetNamesArea(), m_colors.face);
    for (const int row : rows)
        PaintNameCell(row, *GetRowObject(m_timeline, row));
    DrawPanel(m_geometry.GetSplitterRect().adjusted(0, 0, 0, 1));
    m_painter.fillRect(m_geometry.GetSplitterRect().translated(-1, 0) & m_geometry.GetNamesArea(), m_colors.dark);
    if (!hasFrames)
        return;

    m_painter.setClipRect(m_geometry.GetFramesArea());
    m_painter.setFont(m_frameFont);
    for (const int row : rows)
        PaintFrameCells(row, *GetRowObject(m_timeline, row));
    PaintFrameLines(m_geometry.GetRowFramesRect(0) | m_geometry.GetRowFramesRect(rows.back()));
    for (const bool selected : {false, true}) {
        for (CEventObj* event : m_timeline.Events()) {
            if (event->IsAtFrameEvent() && m_timeline.GetEventList().IsChildSelected(event) == selected)
                PaintEventMarker(*event);
        }
    }
    for (const int row : rows) {
        if (row > 0)
            PaintEffectBars(row, *GetRowObject(m_timeline, row));
        if (IsRowSelected(row) || IsRowSelected(0))
            PaintFrameRange(row);
    }
}

bool TimelinePainter::IsRowSelected(int row) const
{
    return row == 0 ? !m_timeline.HasSelection() : m_timeline.IsPositionSelected(row - 1);
}

void TimelinePainter::DrawFrame(const QRect& rect, const QColor& color)
{
    m_painter.fillRect(rect.left(), rect.top(), rect.width(), 1, color);
    m_painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, color);
    m_painter.fillRect(rect.left(), rect.top(), 1, rect.height(), color);
    m_painter.fillRect(rect.right(), rect.top(), 1, rect.height(), color);
}

void TimelinePainter::DrawPanel(const QRect& rect)
{
    m_painter.fillRect(rect, m_colors.dark);
    m_painter.fillRect(rect.adjusted(0, 0, -1, -1), m_colors.face);
}

void TimelinePainter::DrawLabel(const QRect& rect, const QString& text, const QColor& color, Qt::Alignment alignment)
{
    m_painter.setPen(color);
    m_painter.drawText(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                       m_painter.fontMetrics().elidedText(text.simplified(), Qt::ElideRight, rect.width()));
}

void TimelinePainter::PaintNameCell(int row, const CSymbolObj& object)
{
    QRect cell = m_geometry.GetNameCellRect(row).adjusted(0, 0, 0, -1);
    m_painter.fillRect(cell.left(), cell.bottom() + 1, cell.width(), 1, row == 0 ? m_colors.dark : m_colors.light);
    if (HasVisualContent(object))
        cell.setRight(m_geometry.GetToggleRect(row, RowFlag::Hide).left() - 1);
    if (HasToggles(object, row)) {
        for (const RowFlag flag : kRowFlags) {
            const QRect square = m_geometry.GetToggleRect(row, flag).adjusted(0, 0, -1, -1);
            if (row == 0)
                RowFlagIcon(flag).paint(&m_painter, square);
            else
                DrawRowToggle(m_painter, square, object, flag, m_colors.buttonText);
        }
    }

    const bool excludedAbove = object.IsExcludedIndirectly(nullptr);
    const bool selected = IsRowSelected(row) && !object.IsSymbolEditor();
    if (!object.IsSymbolEditor()) {
        const QRect square(cell.left() + 1, cell.top(), cell.height(), cell.height());
        if (!kOptionShowFormatting.Get() || !object.DrawPreview(m_painter, square))
            ObjectIcon(object).paint(&m_painter, square, Qt::AlignCenter,
                                     excludedAbove ? QIcon::Disabled : QIcon::Normal);
        cell.setLeft(square.right() + 2);
    }
    if (selected)
        m_painter.fillRect(cell, m_colors.highlight);

    QFont font = m_nameFont;
    font.setBold(row == 0);
    font.setItalic(row > 0 && !object.HasName());
    font.setStrikeOut(object.GetExcludedOwn());
    m_painter.setFont(font);
    const QColor& color = selected ? m_colors.highlightText : m_colors.buttonText;
    DrawLabel(cell.adjusted(2, 0, -1, 0), object.GetDisplayName(), excludedAbove ? m_colors.grayText : color,
              Qt::AlignLeft);
}

void TimelinePainter::DrawWaveform(const CSymbolObj& object, const QRect& rect, double startTime, double endTime,
                                   const VolumeRamp& volume, const QColor& color)
{
    const CSmartHandle<CMediaCore> core = object.GetMediaHandle();
    const CMediaObj* media = core && core->HasUsableMedia() ? core->GetMedia().get() : nullptr;
    if (!media || rect.isEmpty())
        return;
    WaveformGains gains;
    gains.start[0] = std::clamp(volume.level.left, 0.0, 1.0);
    gains.start[1] = std::clamp(volume.level.right, 0.0, 1.0);
    gains.end[0] = std::clamp(volume.next.left, 0.0, 1.0);
    gains.end[1] = std::clamp(volume.next.right, 0.0, 1.0);
    m_painter.save();
    m_painter.setClipRect(rect);
    m_painter.setPen(color);
    media->DrawWaveform(m_painter, rect, startTime, endTime, gains);
    m_painter.restore();
}

QColor TimelinePainter::GetCellColor(int frame, const CellState& cell) const
{
    QColor color = cell.inMedia ? m_colors.waveformBackground : m_colors.window;
    if (cell.current)
        color = m_colors.highlight;
    else if (cell.soundRow && cell.inMedia)
        color = m_colors.waveformBackground;
    else if (cell.soundRow && (frame + 1) % kShadedFrameStep == 0)
        color = cell.empty ? m_colors.light : Mostly(m_colors.window, m_colors.light);
    else if (cell.empty)
        color = m_colors.emptyCell;

    if (std::ranges::binary_search(m_summary.jumpFrames, frame))
        return {color.red() * 3 / 4, color.green(), color.blue()};
    if (std::ranges::binary_search(m_summary.stopFrames, frame))
        return {color.red(), color.green() * 3 / 4, color.blue() * 3 / 4};
    return color;
}

void TimelinePainter::PaintFrameCells(int row, const CSymbolObj& object)
{
    const int mediaLength = object.GetMediaLengthInFrames();
    const int currentFrame = IsRowSelected(row) ? m_timeline.GetCurrentFrame() : kNoFrame;
    const QColor grid = m_colors.light;
    EffectCursor effects(object, m_geometry.firstFrame, mediaLength > 0);
    CellState cell{.soundRow = IsSoundRow(object)};

    m_painter.fillRect(m_geometry.GetRowFramesRect(row), grid);
    for (int frame = m_geometry.firstFrame, end = m_geometry.GetEndFrame(); frame < end; ++frame) {
        effects.AdvanceTo(frame);
        const int mediaFrame = frame - effects.GetMediaStart();
        cell.empty = frame >= m_summary.length || (row > 0 && effects.IsOffStage(frame));
        cell.current = frame == currentFrame;
        cell.inMedia = row > 0 && mediaFrame >= 0 && mediaFrame < mediaLength;

        const QRect rect = m_geometry.GetFrameCellRect(row, frame);
        const bool sounding = cell.soundRow && cell.inMedia && !cell.empty;
        if (sounding)
            m_painter.fillRect(rect, TintedForMedia(grid));
        m_painter.fillRect(rect.adjusted(1, 0, 0, -1), GetCellColor(frame, cell));
        if (sounding && m_switches.waveforms && m_frameRate > 0)
            DrawWaveform(object, rect.adjusted(1, 1, 0, -2), mediaFrame / m_frameRate, (mediaFrame + 1) / m_frameRate,
                         object.GetVolumeAtFrame(frame),
                         cell.current ? m_colors.waveformCurrent : m_colors.waveformForeground);
    }
    if (row > 0 && row == m_timeline.GetChildCount() && m_timeline.IsSpriteObj() && m_timeline.GetStopAtEnd())
        m_painter.fillRect(m_geometry.GetSpanRect(row, 0, m_summary.length).adjusted(0, 0, 0, 2 - m_geometry.rowHeight),
                           m_colors.dark);
}

void TimelinePainter::PaintFrameLines(const QRect& rows)
{
    const auto drawLine = [&](int x, int width, const QColor& color) {
        m_painter.fillRect(x, rows.top(), width, rows.height(), color);
    };
    if (m_switches.seconds) {
        for (int frame = m_geometry.firstFrame; frame < std::min(m_geometry.GetEndFrame(), m_summary.length); ++frame) {
            if (const double past = std::fmod(frame, m_frameRate); past < 1)
                drawLine(m_geometry.XFromFrame(frame) - qRound(m_geometry.frameWidth * past), 1, m_colors.highlight);
        }
    }
    if (m_summary.length > 0)
        drawLine(m_geometry.XFromFrame(m_summary.length), 2, m_colors.dark);
    m_painter.fillRect(rows.left(), rows.top() + m_geometry.rowHeight - 1, rows.width(), 1, m_colors.dark);
    if (m_previewsFrame) {
        const int x = m_geometry.XFromFrame(m_timeline.GetCurrentFrame()) + m_geometry.frameWidth / 2;
        m_painter.fillRect(x, rows.top(), 1, m_geometry.GetFramesArea().height(), m_colors.key);
    }
}

void TimelinePainter::PaintFrameRange(int row)
{
    const TimelineView& view = m_timeline.GetTimelineView();
    const auto [first, last] = std::minmax(view.selectionStart, view.selectionEnd);
    if (first < 0)
        return;
    for (int frame = std::max(first, m_geometry.firstFrame); frame <= std::min(last, m_geometry.GetEndFrame());
         ++frame) {
        const QRect cell = m_geometry.GetFrameCellRect(row, frame).adjusted(0, 0, 1, 0);
        m_painter.fillRect(Shrunk(cell, 1), m_colors.highlightText);
        m_painter.fillRect(Shrunk(cell, 2), m_colors.highlight);
    }
    const int count = last - first + 1;
    const QString text = QString::number(count);
    const QRect label =
        m_painter.boundingRect(m_geometry.GetFrameCellRect(row, first + count / 2), Qt::AlignCenter, text);
    m_painter.fillRect(label.adjusted(-2, 0, 2, 0), m_colors.highlight);
    m_painter.setPen(m_colors.highlightText);
    m_painter.drawText(label, Qt::AlignCenter, text);
}

void TimelinePainter::PaintEventMarker(CEventObj& event)
{
    const int frame = event.GetFrame();
    if (frame < 0 || frame >= m_geometry.GetEndFrame())
        return;
    const bool selected = m_timeline.GetEventList().IsChildSelected(&event);
    const ScriptLabelScan scan = m_switches.frameLabels ? event.GetDeclaredNames() : ScriptLabelScan();
    const QRect cell = m_geometry.GetFrameCellRect(0, frame).adjusted(0, 0, 1, -1);
    QRect icons(cell.left() + (cell.width() - kEventIconSize + 1) / 2, cell.top(), kEventIconSize, cell.height());

    const QString labels = scan.labels.join(u';');
    const QFontMetrics metrics = m_painter.fontMetrics();
    const QRect plate(cell.left(), cell.top() - 1, labels.isEmpty() ? 0 : metrics.horizontalAdvance(labels) + 4,
                      metrics.ascent() + 2);
    if (frame >= m_geometry.firstFrame) {
        m_painter.fillRect(cell, selected ? m_colors.highlight : m_colors.dark);
        m_painter.fillRect(Shrunk(cell, 1),
                           selected ? AverageColor(m_colors.highlight, m_colors.window) : m_colors.window);
        if (!labels.isEmpty())
            icons.setTop(std::min(plate.bottom(), icons.bottom() + 1 - kEventIconSize));
        PaintEventIcons(icons, scan, event.ScanBodyPass3(nullptr) > 0);
    }
    // A label can reach into view from a frame that has scrolled out.
    if (!labels.isEmpty() && plate.right() >= m_geometry.framesLeft) {
        m_painter.fillRect(plate, m_colors.windowText);
        m_painter.fillRect(Shrunk(plate, 1), selected ? m_colors.highlight : m_colors.window);
        m_painter.setPen(selected ? m_colors.highlightText : m_colors.windowText);
        m_painter.drawText(plate, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, labels);
    }
}

void TimelinePainter::PaintEventIcons(const QRect& column, const ScriptLabelScan& scan, bool hasSounds)
{
    const std::pair<bool, const char*> kinds[] = {{scan.usesPreload, "marker-preload"},
                                                  {hasSounds, "marker-sound"},
                                                  {scan.callsFrameNavigation, "marker-jump"},
                                                  {scan.callsStop, "marker-stop"}};
    std::vector<const char*> icons;
    for (const auto& [present, icon] : kinds) {
        if (present)
            icons.push_back(icon);
    }
    if (icons.empty() || std::ssize(icons) * kEventIconSize > column.height())
        icons = {"marker-script"};
    QRect square(column.left(), column.bottom() + 1, kEventIconSize, kEventIconSize);
    for (const char* icon : icons) {
        square.translate(0, -kEventIconSize);
        Icon(icon).paint(&m_painter, square);
    }
}

void TimelinePainter::PaintEffectBars(int row, const CSymbolObj& object)
{
    const int mediaLength = object.GetMediaLengthInFrames();
    const bool inOrder = !object.IsRearrangingEffects();
    int mediaStart = object.GetFirstEffectStart();
    int position =
        inOrder && mediaLength == 0 ? std::max(FindLastEffectStartedBy(object, m_geometry.firstFrame), 0) : 0;
    for (; const CEffectObj* effect = object.GetEffectAt(position); ++position) {
        if (effect->RestartsMedia())
            mediaStart = effect->GetStartFrame();
        if (effect->GetStartFrame() >= m_geometry.GetEndFrame()) {
            if (inOrder)
                break;
        } else if (effect->GetDuration() > 0 && effect->GetEndFrame() > m_geometry.firstFrame) {
            PaintEffectBar(row, *effect, mediaStart,
                           mediaLength > 0 && !effect->RemovesTarget() ? mediaStart + mediaLength : 0);
        }
    }
}

void TimelinePainter::PaintEffectBar(int row, const CEffectObj& effect, int mediaStart, int mediaEnd)
{
    const auto chosen = [](const QColor& own, const QColor& usual) { return own.isValid() ? own : usual; };
    const bool selected = effect.GetParent()->IsChildSelected(&effect);
    const QColor fill = selected ? m_colors.highlight : chosen(effect.GetBarColor(), m_colors.window);
    const QColor ink = selected ? m_colors.highlightText : chosen(effect.GetBarTextColor(), m_colors.windowText);
    const int start = effect.GetStartFrame();
    const int duration = effect.GetDuration();

    const QRect bar = m_geometry.GetSpanRect(row, start, duration);
    m_painter.fillRect(bar, fill);
    if (start < mediaEnd)
        m_painter.fillRect(m_geometry.GetSpanRect(row, start, std::min(duration, mediaEnd - start)),
                           TintedForMedia(fill));
    const CSymbolObj* target = effect.GetTarget();
    if (m_switches.waveforms && m_frameRate > 0 && target && target->IsAudioObj()) {
        const int first = std::max({start, mediaStart, m_geometry.firstFrame});
        const int last = std::min({start + duration, mediaEnd, m_geometry.GetEndFrame()});
        for (int frame = first; frame < last; ++frame) {
            const QRect cell = m_geometry.GetFrameCellRect(row, frame).intersected(bar).adjusted(0, 1, 0, -1);
            DrawWaveform(*target, cell, (frame - mediaStart) / m_frameRate, (frame - mediaStart + 1) / m_frameRate,
                         target->GetVolumeAtFrame(frame), selected ? ink : m_colors.waveformForeground);
        }
    }
    // Neighbouring bars share their borders.
    DrawFrame(bar.adjusted(0, -1, 1, 0), m_colors.windowText);

    const int margin = duration == 1 ? 1 : 2;
    const QRect inner = bar.adjusted(margin, 1, -margin, -1);
    const int mark = std::min(m_geometry.frameWidth - 2, inner.height() / 2);
    if (effect.GetSettledFrame() == effect.GetLastFrame()) {
        const bool edited =
            m_previewsFrame && m_timeline.GetCurrentFrame() == effect.GetLastFrame() && IsRowSelected(row);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(edited ? m_colors.key : ink);
        m_painter.drawEllipse(inner.right() + 1 - mark, inner.top() + 1, mark, mark);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (const QIcon icon = duration == 1 ? ObjectIcon(effect) : QIcon(); !icon.isNull())
        icon.paint(&m_painter, bar.adjusted(0, mark + 2, 0, -1));
    else
        PaintEffectCaption(inner, effect, ink);
}

void TimelinePainter::PaintEffectCaption(const QRect& inner, const CEffectObj& effect, const QColor& color)
{
    const QFontMetrics metrics = m_painter.fontMetrics();
    const int room = inner.width() - m_geometry.frameWidth;
    const QString length = u"(%1)"_qs.arg(effect.GetDuration());
    QString text = effect.GetName() + u' ' + length;
    if (dynamic_cast<const CEffectTransform*>(&effect) && metrics.horizontalAdvance(text) > room)
        text = metrics.horizontalAdvance(length) > room ? QString() : length;
    DrawLabel(inner, text, color, Qt::AlignLeft);

    const int tail = inner.left() + (text.isEmpty() ? 0 : metrics.horizontalAdvance(text) + 2);
    const int tip = inner.right() + 1 - m_geometry.frameWidth;
    if (effect.GetDuration() == 1 || tail >= tip)
        return;
    const int wing = inner.height() / 4;
    const int y = inner.top() + wing;
    const QRect shaft = QRect(tail, y, tip - tail, 1) & m_geometry.GetFramesArea();
    m_painter.fillRect(shaft, color);
    if (tip - wing < m_geometry.GetFramesRight()) {
        const QPoint head[] = {{tip - wing + 1, y - wing + 1}, {tip, y}, {tip - wing + 1, y + wing - 1}};
        m_painter.drawPolyline(head, std::size(head));
    }
}

} // namespace zanvo
