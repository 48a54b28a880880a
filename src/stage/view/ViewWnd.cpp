/*
 * The widget that shows the active movie and turns Qt events into calls on the current tool. Mouse
 * and key handlers first record the input in m_pointer, then hand a copy to the tool, and guides
 * and menus read the same record. Nearly all handlers ask GetTool afresh, because it is null
 * whenever the movie cannot be edited or a preview runs, and a call to a tool may change that.
 * LoseCapture is the common way out of a drag when focus, visibility or the mouse grab is lost.
 */
#include "stage/view/ViewWnd.h"

#include "model/symbol/SceneObj.h"
#include "panels/library/ComponentsTree.h"
#include "panels/library/ContentTree.h"
#include "platform/StringTable.h"
#include "stage/tools/ZanvoTool.h"
#include "stage/view/StageRuler.h"
#include "stage/workspace/Workspace.h"

#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_HORIZONTAL_GUIDE_AT, 7536, "Horizontal guide at:");
ZANVO_TEXT(IDS_VERTICAL_GUIDE_AT, 7537, "Vertical guide at:");

constexpr Option<bool> kOptionAutoAdjustZoom{u"Options", u"AutoAdjustZoomPanOnResize", false};
constexpr Option<bool> kOptionAntiAlias{u"Options", u"AntiAlias", true};
constexpr Option<bool> kOptionShowRuler{u"Options", u"ShowRuler", true};

const Option<bool>& OptionFor(StageView::Switch which)
{
    switch (which) {
    case StageView::Switch::Rulers: return kOptionShowRuler;
    case StageView::Switch::AntiAlias: return kOptionAntiAlias;
    case StageView::Switch::AutoAdjustZoom: break;
    }
    // Stands after the switch so that the function returns an option for any value.
    return kOptionAutoAdjustZoom;
}

// Tells which modifier a key stands for. NoModifier is zero, so callers can test the result
// directly.
Qt::KeyboardModifier ModifierOf(int key)
{
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

} // namespace

CViewWnd::CViewWnd(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_topRuler(new StageRuler(*this, Qt::Horizontal)),
      m_leftRuler(new StageRuler(*this, Qt::Vertical))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Moves must arrive without a button held too, for the ruler markers, the status line and the
    // tool's cursor.
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole client area itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
        GetRuler(orientation).installEventFilter(this);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // Queued, so that the bars are updated only after the release has been fully handled.
        connect(bar, &QScrollBar::sliderReleased, this, &CViewWnd::UpdateScrollBars, Qt::QueuedConnection);
        connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) { OnScrollAction(*bar, action); });
    }
    LayOutRulers();
    GetWorkspace().SetViewWnd(this);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void CViewWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering is judged like any move, so the cursor shows from the start whether the drop is
    // taken.
    dragMoveEvent(event);
}

void CViewWnd::dragMoveEvent(QDragMoveEvent* event)
{
    const CDocObj* movie = GetDocObj();
    if (movie && AcceptsContentDrop(*movie, *event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CViewWnd::dropEvent(QDropEvent* event)
{
    CDocObj* movie = GetDocObj();
    if (!movie)
        return event->ignore();
    // Goes from view pixels to twips, back through the view matrix, then to stage pixels. At
    // double zoom without an offset, a drop at 100 lands at 50 on the stage.
    const CDoublePoint viewTwips = CDoublePoint(event->position().toPoint()).Scaled(kTwipsPerPixel);
    const CDoublePoint stagePixels = GetViewMatrix().InverseTransformPoint(viewTwips) / kTwipsPerPixel;
    // The component is tried only if the content was not taken, so one drop never inserts twice.
    if (DropContent(*movie, *event->mimeData(), stagePixels) ||
        DropComponent(*movie, *event->mimeData(), stagePixels)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        setFocus();
    } else {
        event->ignore();
    }
}

CViewWnd::~CViewWnd()
{
    // Another view may already have taken this one's place; its tool and its movie's editing are
    // then not this view's to end.
    if (GetWorkspace().GetStageView() != this)
        return;
    // A tool that goes with its view finishes what it was doing; the select tool needs no view to stay current. A
    // workspace that is shutting down has let go of its tools already.
    if (GetWorkspace().GetCurrentToolId() != ToolId::None)
        GetWorkspace().SelectSelectTool(false);
    if (CDocObj* movie = GetDocObj())
        movie->EndDirectEditing();
    // Last, so that the tool and the movie can still reach the view while they finish.
    GetWorkspace().SetViewWnd(nullptr);
}

CDocObj* CViewWnd::GetDocObj() const
{
    return GetWorkspace().GetActiveDocObj();
}

// Returns the movie only while its objects may be touched: not while it is read, written, exported
// or generated, and not without a timeline that has frames. Callers must expect null at any event.
CDocObj* CViewWnd::GetEditableMovie() const
{
    CDocObj* movie = GetDocObj();
    if (!movie || movie->IsSerializing() || movie->IsLoading() || movie->IsExporting() ||
        movie->GetActivity().generating)
        return nullptr;
    return movie->GetEditingTimelineWithFrames() ? movie : nullptr;
}

CZanvoTool* CViewWnd::GetTool() const
{
    return GetEditableMovie() && !IsPreviewing() ? GetWorkspace().GetCurrentTool<CZanvoTool>() : nullptr;
}

bool CViewWnd::ContainsScreenPoint(QPoint screenPoint) const
{
    return GetClientRect().contains(viewport()->mapFromGlobal(screenPoint));
}

bool CViewWnd::HasMouseCapture() const
{
    const CZanvoTool* tool = GetTool();
    // A guide drag counts without a tool, since the view itself runs it.
    return IsDraggingGuide() || (tool && tool->IsButtonDown());
}

bool CViewWnd::IsPressUndecided() const
{
    const CZanvoTool* tool = GetTool();
    return tool && tool->IsPressUndecided();
}

bool CViewWnd::IsOn(Switch which) const
{
    return OptionFor(which).Get();
}

void CViewWnd::SetShowRuler(bool show)
{
    if (show == IsOn(Switch::Rulers))
        return;
    kOptionShowRuler.Set(show);
    // The option is set first, because LayOutRulers reads it back to decide on the margins.
    LayOutRulers();
}

void CViewWnd::SetAntiAlias(bool on)
{
    kOptionAntiAlias.Set(on);
    UpdateOverlay();
}

void CViewWnd::ToggleAutoAdjustZoomPan()
{
    kOptionAutoAdjustZoom.Set(!IsOn(Switch::AutoAdjustZoom));
    AutoAdjustZoomPan();
}

void CViewWnd::SetToolCursor(StageCursor cursor)
{
    // Tools may ask for a cursor at every move; only a real change reaches the widget.
    if (std::exchange(m_cursor, cursor) != cursor)
        viewport()->setCursor(ToQCursor(cursor));
}

// Drops everything that refers to the old movie. It must run while that movie is still the active
// one, as editing is ended through GetDocObj.
void CViewWnd::OnMovieReplacing()
{
    if (CDocObj* movie = GetDocObj())
        movie->EndDirectEditing();
    EndGuideDrag();
    // The guide is held by index, which would name some other guide in the new movie.
    m_menuPlace.guide.reset();
    m_picture.Invalidate();
    // Timelines are compared by address alone, and a new one might get the address of the old.
    // Null makes the next paint treat it as new.
    m_paintedTimeline = nullptr;
}

void CViewWnd::LoseCapture()
{
    EndGuideDrag();
    // Cleared before the tool is told, so that it finds no button held.
    m_pointer.buttons = {};
    if (CZanvoTool* tool = GetTool())
        tool->OnCaptureLost(*this);
    ForgetHeldKeys();
    UpdateOverlay();
}

void CViewWnd::ForgetHeldKeys()
{
    m_keysLostInDrag = false;
    m_pointer.space = false;
    // The release of the key would go elsewhere.
    if (GetWorkspace().GetToolOverride() != ToolOverride::RightDrag) {
        // A right-drag override comes from the mouse, not from a key, so it and its modifiers are
        // left alone.
        GetWorkspace().SetToolOverride(ToolOverride::None);
        m_pointer.modifiers = {};
    }
}

Qt::KeyboardModifiers CViewWnd::GetHeldModifiers() const
{
    return QGuiApplication::queryKeyboardModifiers();
}

// Feeds a key through the ordinary handlers as if it had been typed here, with the modifiers the
// keyboard reports now rather than those last seen in an event.
void CViewWnd::SendHeldKey(int key, bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, GetHeldModifiers());
    if (down)
        keyPressEvent(&event);
    else
        keyReleaseEvent(&event);
}

bool CViewWnd::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Alt belongs to the tools, not to the menu bar.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && GetTool()) {
            // Accepting the override makes Qt deliver Alt as an ordinary key press.
            event->accept();
            return true;
        }
        break;
    case QEvent::FocusOut:
        // A drag goes on without the keys, which the tool keeps polling for Shift and Ctrl.
        if (GetTool() && GetTool()->IsToolCapturing()) {
            // Only noted here; the held keys are forgotten when the drag is over, by
            // mouseReleaseEvent or by the next move without a capture.
            m_keysLostInDrag = true;
            break;
        }
        LoseCapture();
        break;
    case QEvent::Hide: LoseCapture(); break;
    case QEvent::Paint:
        // This is the paint of the widget around the viewport; the viewport's own goes to
        // paintEvent. The base draws first so that the ruler frame ends up on top, and the return
        // keeps it from being handled twice.
        QAbstractScrollArea::event(event);
        PaintRulerFrame();
        return true;
    default: break;
    }
    return QAbstractScrollArea::event(event);
}

bool CViewWnd::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        m_topRuler->HideMarker();
        m_leftRuler->HideMarker();
    } else if (event->type() == QEvent::UngrabMouse) {
        // Qt sends this when the grab is taken away, for example by a popup, after which no
        // release may arrive here.
        LoseCapture();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CViewWnd::TrackPointer(const QMouseEvent& event)
{
    // Goes through global coordinates because the event may belong to a ruler or a child of the
    // viewport, whose local points differ from the viewport's.
    m_pointer.point = viewport()->mapFromGlobal(event.globalPosition().toPoint());
    m_pointer.buttons = event.buttons();
    m_pointer.modifiers = event.modifiers();
}

// True for another button while the left one is held: such presses and releases are swallowed. A
// release of the left button itself passes, as it is the button of its event.
bool CViewWnd::WaitsForLeftButton(const QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton || !event.buttons().testFlag(Qt::LeftButton))
        return false;
    // The right button still tells an undecided press that it is no drag.
    if (event.button() == Qt::RightButton && IsPressUndecided())
        GetTool()->RefuseDrag(*this);
    return true;
}

void CViewWnd::mousePressEvent(QMouseEvent* event)
{
    if (WaitsForLeftButton(*event))
        return;
    // Also covers a drag whose left button this event does not report.
    if (event->button() != Qt::LeftButton && HasMouseCapture())
        return;
    setFocus();
    TrackPointer(*event);
    m_lastMouse = m_pointer.point;
    CZanvoTool* tool = GetTool();
    if (!tool)
        return;
    // A key may have gone down while the pointer and the keyboard were elsewhere.
    MouseInput hover = m_pointer;
    // The tool sees a hover at the place of the press first, so its state fits the point and the
    // modifiers before the button goes down.
    hover.buttons = {};
    tool->OnMouseMove(*this, hover);
    if (event->button() == Qt::LeftButton)
        tool->OnLButtonDown(*this, MouseInput(m_pointer));
    else if (event->button() == Qt::RightButton)
        tool->OnRButtonDown(*this, MouseInput(m_pointer));
}

// Qt sends this in place of the second press. For the other buttons it is treated as just that, so
// quick right clicks are not lost.
void CViewWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    setFocus();
    TrackPointer(*event);
    if (CZanvoTool* tool = GetTool())
        tool->OnLButtonDblClk(*this, MouseInput(m_pointer));
}

void CViewWnd::ShowPointerStatus()
{
    const CDocObj& movie = *GetDocObj();
    // Where nothing can be placed, the position of the pointer means nothing either.
    if (const CSymbolObj* owner = GetTimelineOwner(movie)) {
        const CDoublePoint pixels = (owner->StagePointToLocalAt(m_pointer.Twips()) / kTwipsPerPixel).Round();
        GetWorkspace().SetStatusCursorPos(pixels.x, pixels.y);
    }

    // Forced, so locked guides are named too. During a drag MoveDraggedGuide writes the status,
    // and this must not overwrite it.
    const auto hit = IsDraggingGuide() ? std::nullopt : HitTestGuides(m_pointer.point, true);
    if (const CGuideLine* guide = hit ? movie.GetGuide(hit->index, hit->documentLevel) : nullptr) {
        const QString label = guide->horizontal ? IDS_HORIZONTAL_GUIDE_AT : IDS_VERTICAL_GUIDE_AT;
        GetWorkspace().ShowStatus(label + QString::asprintf(" %.1f", guide->position / kTwipsPerPixel));
    } else if (m_showsGuideStatus) {
        // Clears the text once on leaving a guide; without the flag every move would wipe messages
        // that others have put there.
        GetWorkspace().ShowStatus({});
    }
    m_showsGuideStatus = hit.has_value();
}

void CViewWnd::MoveRulerMarkers()
{
    m_topRuler->MoveMarker(m_pointer.point.x());
    m_leftRuler->MoveMarker(m_pointer.point.y());
}

void CViewWnd::mouseMoveEvent(QMouseEvent* event)
{
    TrackPointer(*event);
    MoveRulerMarkers();
    // A move to where the pointer already was, as a held button may bring, is nothing for the tool.
    const bool moved = !event->buttons() || m_lastMouse != m_pointer.point;
    m_lastMouse = m_pointer.point;
    CZanvoTool* tool = GetTool();
    if (!tool || !moved)
        return;
    ShowPointerStatus();
    tool->OnMouseMove(*this, MouseInput(m_pointer));
    // The release went elsewhere; of the keys, only what the move tells is known.
    if (m_keysLostInDrag && !tool->IsToolCapturing()) {
        ForgetHeldKeys();
        m_pointer.modifiers = event->modifiers();
    }
    // After the tool, which may have begun or ended a drag in response to this very move.
    DragGuide();
}

void CViewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (WaitsForLeftButton(*event) || (event->button() != Qt::LeftButton && HasMouseCapture()))
        return;
    TrackPointer(*event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        m_lastMouse.reset();
    CZanvoTool* tool = GetTool();
    if (!tool)
        return;
    if (event->button() == Qt::LeftButton) {
        tool->OnLButtonUp(*this, MouseInput(m_pointer));
        // The tool handles the release first; the guide is dropped while m_pointer still holds the
        // place of release.
        DropGuide();
        if (m_keysLostInDrag)
            ForgetHeldKeys();
        setFocus();
    } else if (event->button() == Qt::RightButton && !tool->OnRButtonUp(*this, MouseInput(m_pointer))) {
        // The menu opens only if the tool made no use of the right button.
        SelectForMenu();
    }
    // Asked anew, since the release or the chosen menu command may have changed the tool or made
    // the movie uneditable.
    if (CZanvoTool* current = GetTool())
        current->RefreshCursor(*this);
}

void CViewWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse opens the menu when its button is released, after the tool has had its turn.
    if (event->reason() != QContextMenuEvent::Keyboard || !GetEditableMovie() || IsPreviewing() || HasMouseCapture())
        return;
    // The menu key opens it where the pointer is, wherever that is.
    m_pointer.point = viewport()->mapFromGlobal(QCursor::pos());
    ShowStageMenu(false);
}

// Brings the recorded modifiers in line with a key event and returns the key as tools expect it.
KeyInput CViewWnd::TrackKey(const QKeyEvent& event, bool down)
{
    m_pointer.modifiers = event.modifiers();
    // An event for a modifier key may report the state from before the change, so the key's own
    // flag is set by hand: pressing Shift counts as held at once, and releasing it as free.
    if (const Qt::KeyboardModifier modifier = ModifierOf(event.key()))
        m_pointer.modifiers.setFlag(modifier, down);
    if (event.key() == Qt::Key_Space && !event.isAutoRepeat())
        m_pointer.space = down;
    // Shift with Tab arrives as Backtab. Tools get Tab and tell the direction from the modifiers.
    const int key = event.key() == Qt::Key_Backtab ? Qt::Key_Tab : event.key();
    return {key, m_pointer.modifiers, event.isAutoRepeat(), std::max(event.count(), 1)};
}

void CViewWnd::keyPressEvent(QKeyEvent* event)
{
    const KeyInput key = TrackKey(*event, true);
    bool used = GetTool() && GetTool()->HandleKeyDown(*this, key);
    // Ctrl with Alt types the third character of a key.
    if (GetTool() && !event->text().isEmpty() && key.Ctrl() == key.Alt() && key.key != Qt::Key_Delete)
        used = GetTool()->OnChar(*this, event->text()) || used;
    // An unused key is passed on to the parent widget.
    event->setAccepted(used);
}

void CViewWnd::keyReleaseEvent(QKeyEvent* event)
{
    const KeyInput key = TrackKey(*event, false);
    event->setAccepted(GetTool() && GetTool()->HandleKeyUp(*this, key));
}

void CViewWnd::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed text goes in before the new composition is set, since one event may carry both,
    // and the tool is asked for again in between.
    if (GetTool() && !event->commitString().isEmpty())
        GetTool()->OnChar(*this, event->commitString());
    if (GetTool())
        GetTool()->SetComposedText(event->preeditString());
    UpdateOverlay();
}

QVariant CViewWnd::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods are enabled only while the tool has a caret, so elsewhere keys keep their
    // plain meaning.
    const std::optional<QRect> caret = GetTool() ? GetTool()->GetCaretRect() : std::nullopt;
    if (query == Qt::ImEnabled)
        return caret.has_value();
    // The caret is relative to the viewport, but Qt expects it relative to this widget, so the
    // viewport's offset, ruler margin included, is added.
    if (query == Qt::ImCursorRectangle && caret)
        return caret->translated(viewport()->pos());
    return QAbstractScrollArea::inputMethodQuery(query);
}

} // namespace zanvo
