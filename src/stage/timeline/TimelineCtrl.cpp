#include "stage/timeline/TimelineCtrl.h"

#include "framework/look/Icons.h"
#include "platform/Options.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/timeline/RowToggles.h"
#include "stage/timeline/TimelineOptions.h"
#include "stage/tools/HandleMarks.h"
#include "stage/workspace/Workspace.h"
#include "text/TextObj.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SMALL_FONT_FACE, 7433, "Small Fonts");

constexpr int kLastScrollFrame = 16000;
constexpr int kAutoScrollInterval = 50;
constexpr int kRowsPerNotch = 3;
constexpr int kLongestTip = 256;
constexpr int kSmallestFont = 7;
constexpr double kPercent = 100;
// A scale closer to 0 than this leaves its dimension as it is.
constexpr double kNoScale = 1e-10;
// A stored scale that leaves a frame or a row no pixel, or makes it larger than any screen, is damage.
constexpr int kSmallestSize = 1;
constexpr double kLargestScale = 100;

bool IsScale(double scale)
{
    return std::abs(scale) >= kNoScale;
}

// A row is as high as the arrow of a horizontal scroll bar, and a frame half as wide as that of a vertical one.
int GetBaseRowHeight()
{
    static const int height = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(height, 1);
}

int GetBaseFrameWidth()
{
    return std::max(GetBaseRowHeight() / 2, 1);
}

// A font of the given pixel height with the face that suits it beside the interface font: a face drawn for small
// sizes where the text is smaller than the interface's, the interface's own near its size, else a plain one.
QFont MakeTimelineFont(const QFont& interface, int height)
{
    const int interfaceHeight = std::abs(QFontInfo(interface).pixelSize());
    QFont font = interface;
    font.setWeight(QFont::Normal);
    font.setStretch(QFont::AnyStretch);
    if (height < interfaceHeight - 1)
        font.setFamily(IDS_SMALL_FONT_FACE);
    else if (interfaceHeight + 2 < height)
        font.setFamily(GetDefaultFontName());
    font.setPixelSize(height);
    return font;
}

struct SwitchEntry {
    bool TimelineSwitches::*member;
    const Option<bool>& option;
};

// In the order of TimelineDisplay::Switch.
constexpr SwitchEntry kSwitches[] = {
    {&TimelineSwitches::seconds, kOptionTimelineSeconds},
    {&TimelineSwitches::waveforms, kOptionTimelineWaveforms},
    {&TimelineSwitches::sceneOverlaps, kOptionTimelineOverlaps},
    {&TimelineSwitches::frameLabels, kOptionTimelineLabels},
};

int FramesPerSecond(const CSceneObj& timeline)
{
    return std::max(qRound(timeline.GetDocObj()->GetFrameRate()), 1);
}

void Step(int direction, bool second)
{
    CSceneObj* timeline = CTimelineCtrl::GetShownTimeline();
    if (timeline && (direction > 0 || timeline->GetCurrentFrame() > 0))
        GoToFrame(*timeline, timeline->GetCurrentFrame() + direction * (second ? FramesPerSecond(*timeline) : 1));
}

bool IsControlHeld()
{
    return QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

// Null for a key that is not the timeline's own. Delete goes to the panel around the control, except while the stage
// previews: then the editing keys come here only as plain keys, and the timeline deletes nothing by its own keys.
std::function<void()> FindKeyAction(const QKeyEvent& key, const QWidget* target)
{
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    const auto run = [target](CommandId id) { return [=] { Commands().Run(id, target); }; };
    const QWidget* panel = target->parentWidget() ? target->parentWidget() : target;
    if (key.modifiers().testFlag(Qt::AltModifier))
        return nullptr;
    switch (key.key()) {
    case Qt::Key_Home: return GoToFirstFrame;
    case Qt::Key_End: return GoToLastFrame;
    case Qt::Key_Left: return [control] { StepBack(control); };
    case Qt::Key_Right: return [control] { StepForward(control); };
    case Qt::Key_Delete:
        if (GetWorkspace().IsPreviewActive())
            return [] {};
        return [panel] { Commands().Run(ID_DELETE_EFFECT, panel); };
    }
    if (control && (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down))
        return run(key.key() == Qt::Key_Up ? ID_BRING_FORWARD : ID_SEND_BACKWARD);
    if (!control && (key.text() == u"," || key.text() == u"<"))
        return [] { StepBack(false); };
    if (!control && (key.text() == u"." || key.text() == u">"))
        return [] { StepForward(false); };
    return nullptr;
}

// Only the line breaks at the end go; the indents and the blank lines above the handler stay as written.
QString DescribeScript(const CEventObj& event)
{
    QString text = event.GetFullText();
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QString DescribeScripts(const CSymbolObj& object)
{
    QStringList scripts;
    if (!object.IsScriptConcealed()) {
        for (const CEventObj* event : object.Events())
            scripts << DescribeScript(*event);
    }
    return scripts.join(u'\n');
}

QString DescribeFrame(const CSceneObj& timeline, const CSymbolObj& object, int frame)
{
    if (&object != &timeline) {
        const CEffectObj* effect = FindEffectCovering(object, frame);
        return effect ? effect->GetDisplayName() : QString();
    }
    const CEventObj* event = timeline.IsScriptConcealed() ? nullptr : FindFrameEvent(timeline, frame);
    return event ? DescribeScript(*event) : QString();
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    // The frames are gone through while the stage shows the current one, and not while the movie plays.
    const auto showsFrames = [](CZanvoDoc& document) {
        const CSceneObj* timeline = CTimelineCtrl::GetShownTimeline();
        return timeline && !timeline->IsSymbolEditor() && document.GetDocObj()->IsEditingInsideSymbol();
    };
    const auto showsFramesOnStage = [showsFrames](CZanvoDoc& document) {
        return showsFrames(document) && GetWorkspace().GetViewWnd();
    };
    map.Add(ID_REWIND, GoToFirstFrame).EnabledIf(showsFramesOnStage);
    map.Add(ID_GO_TO_END, GoToLastFrame).EnabledIf(showsFramesOnStage);
    map.Add(ID_STEP_BACK, [] { StepBack(IsControlHeld()); }).EnabledIf(showsFrames);
    map.Add(ID_STEP_FORWARD, [] { StepForward(IsControlHeld()); }).EnabledIf(showsFrames);
});

} // namespace

void GoToFrame(CSceneObj& timeline, int frame)
{
    // Going again to a frame that was reached some other way still brings the views to it.
    static int previousFrame = kNoFrame - 1;
    if (frame == timeline.GetCurrentFrame() && frame == previousFrame)
        return;
    const CDocUpdateBatch batch(&timeline);
    timeline.SetCurrentFrame(frame, true);
    if (!timeline.GetDocObj()->GetActivity().playing)
        timeline.UpdateAllViews();
    previousFrame = frame;
}

void GoToFirstFrame()
{
    if (CSceneObj* timeline = CTimelineCtrl::GetShownTimeline())
        GoToFrame(*timeline, 0);
}

void GoToLastFrame()
{
    if (CSceneObj* timeline = CTimelineCtrl::GetShownTimeline())
        GoToFrame(*timeline, timeline->GetFrameCount() - 1);
}

void StepBack(bool second)
{
    Step(-1, second);
}

void StepForward(bool second)
{
    Step(1, second);
}

CTimelineCtrl::CTimelineCtrl(QWidget* parent) : QAbstractScrollArea(parent)
{
    for (const auto& [member, option] : kSwitches)
        m_switches.*member = option.Get();
    m_metrics.framesLeft = -1;
    ApplyScale(kOptionTimelineWidth.Get() / kPercent, kOptionTimelineHeight.Get() / kPercent);

    setFocusPolicy(Qt::WheelFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_autoScroll.setInterval(kAutoScrollInterval);
    connect(&m_autoScroll, &QTimer::timeout, this, &CTimelineCtrl::OnAutoScrollTimer);
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, &CTimelineCtrl::UpdateScrollBars);
    // Scrolling takes the keyboard, as the wheel does, so that the arrow keys go on through the frames.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this] { setFocus(Qt::MouseFocusReason); });
    // The frames scroll at most a page beyond those in view at a time, by the thumb or to the end.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        QScrollBar& bar = *horizontalScrollBar();
        const int limit = bar.value() + GetGeometry().GetVisibleFrameCount();
        if ((action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderToMaximum) &&
            bar.sliderPosition() > limit)
            bar.setSliderPosition(limit);
    });
    GetWorkspace().SetTimelineDisplay(this);
}

CTimelineCtrl::~CTimelineCtrl()
{
    if (GetWorkspace().GetTimelineDisplay() == this)
        GetWorkspace().SetTimelineDisplay(nullptr);
}

CSceneObj* CTimelineCtrl::GetShownTimeline()
{
    const CDocObj* movie = GetWorkspace().GetActiveDocObj();
    return movie && !movie->IsLoading() ? movie->GetEditingTimeline() : nullptr;
}

TimelineGeometry CTimelineCtrl::GetGeometry() const
{
    TimelineGeometry geometry = m_metrics;
    geometry.size = viewport()->size();
    if (const CSceneObj* timeline = GetShownTimeline()) {
        geometry.firstFrame = std::clamp(timeline->GetTimelineView().firstFrame, 0, CEffectObj::kMaxFrame);
        geometry.firstRow = std::clamp(timeline->GetTimelineView().firstRow, 0, timeline->GetChildCount());
        geometry.sceneOverlaps = m_switches.sceneOverlaps;
        geometry.showsScene = timeline->IsSceneObj();
    }
    return geometry;
}

const TimelineSummary& CTimelineCtrl::GetSummary(const CSceneObj& timeline) const
{
    if (!m_summary || m_summarised != &timeline) {
        // Reading the scripts may apply queued edits, which drops the summary.
        m_summary = TimelineSummary(timeline, m_switches.sceneOverlaps);
        m_summarised = &timeline;
    }
    return *m_summary;
}

// The old summary stays readable, as a paint may be using it.
void CTimelineCtrl::Invalidate()
{
    m_summarised = nullptr;
    viewport()->update();
}

void CTimelineCtrl::RefreshOwnerKind()
{
    Invalidate();
    UpdateScrollBars();
}

void CTimelineCtrl::OnMovieReplacing()
{
    EndDrag();
    m_lastToggle = {};
    m_playHeadFrame = kNoFrame;
    Invalidate();
}

bool CTimelineCtrl::IsOn(Switch which) const
{
    return m_switches.*kSwitches[static_cast<int>(which)].member;
}

void CTimelineCtrl::SetSwitch(Switch which, bool on)
{
    const auto& [member, option] = kSwitches[static_cast<int>(which)];
    if (m_switches.*member == on)
        return;
    m_switches.*member = on;
    option.Set(on);
    RefreshOwnerKind();
}

TimelineDisplay::Scale CTimelineCtrl::GetScale() const
{
    return {static_cast<double>(m_metrics.frameWidth) / GetBaseFrameWidth(),
            static_cast<double>(m_metrics.rowHeight) / GetBaseRowHeight()};
}

void CTimelineCtrl::SetScale(double frameWidth, double rowHeight)
{
    if (IsScale(frameWidth))
        kOptionTimelineWidth.Set(qRound(frameWidth * kPercent));
    if (IsScale(rowHeight))
        kOptionTimelineHeight.Set(qRound(rowHeight * kPercent));
    ApplyScale(frameWidth, rowHeight);
    RefreshOwnerKind();
}

void CTimelineCtrl::ApplyScale(double frameWidth, double rowHeight)
{
    const auto apply = [](int& size, int base, double scale) {
        if (IsScale(scale))
            size = std::max(qRound(base * std::min(scale, kLargestScale)), kSmallestSize);
    };
    apply(m_metrics.frameWidth, GetBaseFrameWidth(), frameWidth);
    apply(m_metrics.rowHeight, GetBaseRowHeight(), rowHeight);
    m_metrics.framesLeft = std::max(m_metrics.framesLeft, m_metrics.GetMinimumFramesLeft());

    const QFont interface = QApplication::font();
    const int textHeight = std::min(m_metrics.rowHeight * 2 / 3, m_metrics.frameWidth + 1);
    m_textFont = MakeTimelineFont(interface, std::max(textHeight, kSmallestFont));
    const int tipHeight = std::min(m_metrics.rowHeight * 2 / 3, std::abs(QFontInfo(interface).pixelSize()));
    m_tipFont = MakeTimelineFont(interface, tipHeight < kSmallestFont ? kSmallestFont : tipHeight);
}

void CTimelineCtrl::SetNamesWidth(int x)
{
    m_metrics.framesLeft =
        std::min(viewport()->width(), std::max(m_metrics.GetMinimumFramesLeft(), x + m_metrics.frameWidth / 2));
    UpdateScrollBars();
    viewport()->update();
}

void CTimelineCtrl::SetPlayHeadFrame(int frame)
{
    if (const CSceneObj* timeline = GetShownTimeline()) {
        if (timeline->IsSceneObj() && frame >= 0)
            frame -= std::max(timeline->GetSwfFrame(), 0);
        if (frame < GetGeometry().firstFrame)
            frame = kNoFrame;
    }
    frame = std::max(frame, kNoFrame);
    const int previous = std::exchange(m_playHeadFrame, frame);
    if ((previous < 0) != (frame < 0))
        RefreshOwnerKind();
    else if (previous != frame)
        viewport()->update(GetGeometry().GetRulerRect());
}

void CTimelineCtrl::UpdateScrollBars()
{
    const QScopedValueRollback setting(m_settingScrollBars, true);
    const auto setBar = [](QScrollBar* bar, int position, int page, int maximum) {
        bar->setRange(0, std::max(maximum, 0));
        bar->setPageStep(page);
        bar->setValue(position);
        return bar->value();
    };
    CSceneObj* timeline = GetShownTimeline();
    if (!timeline) {
        setBar(horizontalScrollBar(), 0, 1, 0);
        setBar(verticalScrollBar(), 0, 1, 0);
        return;
    }
    const TimelineGeometry geometry = GetGeometry();
    const int frames = geometry.GetVisibleFrameCount();
    const int rows = geometry.GetVisibleRowCount();
    TimelineView& view = timeline->GetTimelineView();
    view.firstRow = setBar(verticalScrollBar(), geometry.firstRow, rows, timeline->GetChildCount() - rows + 1);
    // There is always another page to scroll to, but the range must hold still under a dragged thumb.
    if (!horizontalScrollBar()->isSliderDown()) {
        const int reach = std::max(GetSummary(*timeline).length, geometry.firstFrame + frames);
        view.firstFrame =
            setBar(horizontalScrollBar(), geometry.firstFrame, frames, std::min(reach, kLastScrollFrame - frames + 1));
    }
}

void CTimelineCtrl::ScrollFramesBy(int frames)
{
    const int page = GetGeometry().GetVisibleFrameCount();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + std::min(frames, page));
}

void CTimelineCtrl::scrollContentsBy(int, int)
{
    viewport()->update();
    CSceneObj* timeline = GetShownTimeline();
    if (m_settingScrollBars || !timeline)
        return;
    timeline->GetTimelineView().firstFrame = horizontalScrollBar()->value();
    timeline->GetTimelineView().firstRow = verticalScrollBar()->value();
    UpdateScrollBars();
}

void CTimelineCtrl::resizeEvent(QResizeEvent*)
{
    UpdateScrollBars();
}

void CTimelineCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), OptionColor(kOptionBackgroundColor.Get()));
    if (CSceneObj* timeline = GetShownTimeline()) {
        const TimelineGeometry geometry = GetGeometry();
        TimelinePainter(painter, *this, m_textFont, *timeline, geometry, GetSummary(*timeline), m_switches)
            .Paint(event->rect(), m_playHeadFrame);
    }
}

void CTimelineCtrl::wheelEvent(QWheelEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const CSceneObj* timeline = GetShownTimeline();
    event->setAccepted(timeline != nullptr);
    if (!timeline)
        return;
    const TimelineGeometry geometry = GetGeometry();
    const QPoint turn = event->angleDelta();
    const bool sideways = std::abs(turn.x()) > std::abs(turn.y());
    const bool frames = sideways || event->modifiers().testFlag(Qt::ShiftModifier);
    const int step = frames ? std::min(FramesPerSecond(*timeline), geometry.GetVisibleFrameCount())
                            : std::clamp(geometry.GetVisibleRowCount() / 2, 1, kRowsPerNotch);
    // Touch pads report fractions of a notch.
    m_wheelRemainder -= (sideways ? turn.x() : turn.y()) * step;
    const int distance = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder %= QWheelEvent::DefaultDeltasPerStep;
    if (frames)
        ScrollFramesBy(distance);
    else
        verticalScrollBar()->setValue(verticalScrollBar()->value() + distance);
}

bool CTimelineCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && FindKeyAction(*static_cast<QKeyEvent*>(event), this)) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CTimelineCtrl::keyPressEvent(QKeyEvent* event)
{
    const auto action = FindKeyAction(*event, this);
    if (!action) {
        // A letter that chose no tool before it came here, as while a text is typed on the stage, chooses one now: the
        // keys pressed in the timeline are not for that text.
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        event->setAccepted(plain && GetWorkspace().HandleToolShortcut(event->key()));
        return;
    }
    event->accept();
    // A drag holds the effects and rows that it moves, so the keys that delete or restack them wait for its end; the
    // frame keys go on stepping.
    const bool restacks = event->modifiers().testFlag(Qt::ControlModifier) &&
                          (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down);
    const bool changesObjects = event->key() == Qt::Key_Delete || restacks;
    if (!m_gesture.started || !changesObjects)
        action();
}

bool CTimelineCtrl::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto& help = *static_cast<QHelpEvent*>(event);
    const QString tip = GetToolTipAt(help.pos());
    const QString style =
        u"white-space:pre; font-family:'%1'; font-size:%2px"_qs.arg(m_tipFont.family()).arg(m_tipFont.pixelSize());
    QToolTip::showText(help.globalPos(),
                       tip.isEmpty() ? tip : u"<p style=\"%1\">%2</p>"_qs.arg(style, tip.toHtmlEscaped()), this);
    return true;
}

QString CTimelineCtrl::GetToolTipAt(QPoint point) const
{
    CSceneObj* timeline = GetShownTimeline();
    const TimelineGeometry geometry = GetGeometry();
    const int row = geometry.RowFromY(point.y());
    if (!timeline || row < 0)
        return {};
    // The column tips reach a row below the last one.
    if (const auto flag = geometry.ToggleFromX(point.x()); flag && row <= timeline->GetChildCount() + 1)
        return RowFlagTip(*flag);
    const CSymbolObj* object = GetRowObject(*timeline, row);
    if (!object)
        return {};
    QString tip;
    if (point.x() < geometry.GetNamesRight())
        tip = DescribeScripts(*object);
    else if (point.x() >= geometry.framesLeft)
        tip = DescribeFrame(*timeline, *object, geometry.FrameFromX(point.x()));
    return tip.size() > kLongestTip ? tip.left(kLongestTip) + u"..."_qs : tip;
}

} // namespace zanvo
