/*
 * Runs the text tool: presses, drags and clicks on texts, their handles and the empty stage,
 * together with the caret and its timers. A press sorts itself into m_target, and the click and
 * drag handlers that follow act on that value alone or on m_box, which exists only while a new
 * text box is being dragged out. The edited text is kept in the document's edit state and fetched
 * through GetEditedText each time, because undo or a change of selection can take it away.
 * EndTextEditing is the common way out, and RestartCaret with RefreshTextPanels follows most
 * changes of caret or selection.
 */
#include "stage/tools/text/TextTool.h"

#include "framework/commands/EditCommandIds.h"
#include "framework/commands/Menus.h"
#include "framework/look/Icons.h"
#include "model/editing/StageSelection.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"
#include "stage/select/SizedBoxes.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"
#include "text/TextObj.h"

#include <QApplication>
#include <QInputMethod>
#include <QPainter>
#include <QStyleHints>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TEXT_HOVER_HINT, 7432, "Press and drag to draw text box");
ZANVO_TEXT(IDS_TEXT_DRAG_HINT, 7431, "Drag to draw text box");

const bool kRegistered = RegisterTool<CTextTool>(ToolId::Text);

constexpr int kCaretBlinkMs = 400;
constexpr int kSelectionRepeatMs = 50;

void DrawComposedText(QPainter& painter, const QString& composed, const QRect& caret)
{
    QFont font = painter.font();
    font.setUnderline(true);
    painter.save();
    // Set before measuring, because the box is sized by the painter's current font.
    painter.setFont(font);
    QRect box(QPoint(), painter.fontMetrics().size(Qt::TextSingleLine, composed));
    // The box opens to the right of the caret and covers what stands there, so the text itself
    // stays unchanged during composition.
    box.moveBottomLeft(caret.bottomRight());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, composed);
    painter.restore();
}

} // namespace

// Yields the text only while its parent still has it selected. A text that was deselected or
// removed counts as not edited even if the edit state still refers to it; OnCaretTimer notices the
// difference and cleans up.
CTextObj* CTextTool::GetEditedText()
{
    const CDocObj* movie = GetWorkspace().GetActiveDocObj();
    auto* text = dynamic_cast<CTextObj*>(movie ? movie->GetEditState().editedText.Get() : nullptr);
    return text && text->GetParent() && text->GetParent()->IsChildSelected(text) ? text : nullptr;
}

bool CTextTool::CanEdit(const CTextObj& text) const
{
    return GetHandleMode() != HandleMode::Disabled && !text.ArePropertiesLocked();
}

void CTextTool::OnActivateTool()
{
    OverridableTool::OnActivateTool();
    m_box.reset();
    m_selectionTimer.StopTimer();
    m_typingRun.reset();
    m_editing = false;
    if (CDocObj* movie = GetWorkspace().GetActiveDocObj()) {
        if (movie->GetEditState().editedText)
            EndTextEditing();
        // Comes after EndTextEditing, which clears toolTarget.
        movie->GetEditState().toolTarget = movie->GetCurrentSymbol();
        auto* text = dynamic_cast<CTextObj*>(movie->GetCurrentSymbol());
        // In an editor that shows this text alone there is nothing else to press on, so typing can
        // begin at once.
        if (text && text->IsInSingleSymbolEditor() && CanEdit(*text)) {
            text->BeginEditing();
            m_editing = true;
            RestartCaret();
            RefreshTextPanels();
        }
    }
    // Keys go to the stage from now on, also away from a text page that was just reloaded.
    GetWorkspace().FocusStage();
}

void CTextTool::OnDeactivateTool()
{
    OverridableTool::OnDeactivateTool();
    EndTextEditing();
}

void CTextTool::ResetTool()
{
    OverridableTool::ResetTool();
    m_box.reset();
    m_selectionTimer.StopTimer();
    m_tripleClickArea.reset();
    m_typingRun.reset();
    m_editing = false;
    m_composed.clear();
}

void CTextTool::OnActionDone(ToolView& view)
{
    const CDocUpdateBatch batch(view.GetDocObj());
    const WaitCursor wait;
    view.GetDocObj()->GetEditState().toolTarget = nullptr;
    OverridableTool::OnActionDone(view);
}

// Leaves text editing from whatever state the tool is in. It may be called with no text being
// edited, as the press and right-click handlers do: the tool's own members are reset in any case,
// and the document part is skipped when no movie is active.
void CTextTool::EndTextEditing()
{
    // The letters still being composed are committed while the text is the edited one; after the
    // edit state is cleared they would have no place to go.
    if (!m_composed.isEmpty())
        QGuiApplication::inputMethod()->commit();
    m_composed.clear();
    m_typingRun.reset();
    m_editing = false;
    m_caretTimer.StopTimer();
    CDocObj* movie = GetWorkspace().GetActiveDocObj();
    if (!movie)
        return;
    const CDocUpdateBatch batch(movie);
    EditState& state = movie->GetEditState();
    if (auto* text = dynamic_cast<CTextObj*>(state.editedText.Get())) {
        text->EndEditing();
        // The page shows the whole text again, no longer the letters that were selected in it.
        movie->PickUpStyleFrom(*text);
        GetWorkspace().ReloadPanel(PanelId::Properties);
    }
    // Also when undo has taken the text away: redo must not bring the caret back.
    state.editedTextId = UObjectId(true);
    state.toolTarget = nullptr;
    // Makes the input method ask again whether the stage accepts text.
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    if (ToolView* view = FindView())
        view->UpdateOverlay();
}

// Starts a full blink period with the caret visible, so that it does not vanish right after a move
// or a keystroke.
void CTextTool::RestartCaret()
{
    m_caretTimer.StartTimer(kCaretBlinkMs);
    if (CTextObj* text = GetEditedText(); text && !text->IsCaretShown())
        text->ToggleCaret();
}

// Brings the property page, the commands, the input method and the overlay in line with the caret
// and selection. It also ends the typing run, so every caret move that passes through here
// separates the characters before it from those after it; InsertCharacter sets the run again
// afterwards.
void CTextTool::RefreshTextPanels()
{
    m_typingRun.reset();
    if (CTextObj* text = GetEditedText()) {
        text->GetDocObj()->PickUpStyleFrom(*text);
        text->GetDocObj()->GetEditState().toolTarget = nullptr;
    }
    GetWorkspace().ReloadPanel(PanelId::Properties);
    Commands().RequestUpdate();
    QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
    if (ToolView* view = FindView())
        view->UpdateOverlay();
}

bool CTextTool::OnCaretTimer()
{
    ToolView* view = FindView();
    const CDocObj* movie = view ? view->GetDocObj() : nullptr;
    // The same timer measures the wait for a third click. While the area is set, this tick means
    // that the wait is over, so the area goes and the blinking resumes at its usual 400 ms.
    if (m_tripleClickArea) {
        m_tripleClickArea.reset();
        m_caretTimer.StartTimer(kCaretBlinkMs);
        return true;
    }
    if (!movie || !movie->GetEditState().editedText || IsButtonDown() || movie->IsSerializing())
        return true;
    CTextObj* text = GetEditedText();
    // The edit state still names a text, but it is no longer selected or has lost its parent.
    if (!text) {
        EndTextEditing();
    } else if (view->HasKeyboard()) {
        text->ToggleCaret();
    } else {
        // Without the keyboard the caret is hidden, and what is typed after the focus returns
        // begins a new run.
        text->HideCaret();
        m_typingRun.reset();
    }
    view->UpdateOverlay();
    return true;
}

std::optional<QRect> CTextTool::GetCaretRect() const
{
    const CTextObj* text = GetEditedText();
    if (!text)
        return std::nullopt;
    const auto inView = [&](const CDoublePoint& point) {
        return ToPixel(text->GetStageMatrix().TransformPoint(point));
    };
    // Without a stroke the caret shrinks to its point, given twice so that the span below still
    // has two ends.
    const auto stroke = text->GetCaretStroke().value_or(std::array{text->GetCaretPoint(), text->GetCaretPoint()});
    return QRect::span(inView(stroke.front()), inView(stroke.back()));
}

// Finds the handle under the pointer, first among the texts' own box handles, then among the
// general ones. A box handle is returned as a part of the hit, any other as a handle, and
// OnOwnSetCursor tells them apart by that.
PressHit CTextTool::HitTestTextHandles(const CDocObj& movie, const MouseInput& mouse) const
{
    const CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    if (!timeline || GetHandleMode() == HandleMode::Disabled)
        return {};
    const CSymbolObj& container = *timeline->FindDeepestCurrentSymbol(false);
    // Only texts are asked for their box handles, so the points of a shape selected with them hide none.
    const std::vector<CSymbolObj*> selection = GetSelectedSymbols(container);
    // Goes backwards, so where the handles of two selected texts overlap, the later one in the
    // selection wins.
    for (auto entry = selection.rbegin(); entry != selection.rend(); ++entry) {
        CSymbolObj& object = **entry;
        if (!object.IsTextObj() || object.IsLocked() || object.ArePropertiesLocked())
            continue;
        if (const int handle = HitTestTextBoxHandle(object, mouse.Twips()); handle != kNoHandle) {
            PressHit hit;
            hit.object = &object;
            hit.part = handle;
            return hit;
        }
    }
    // The reference point is not drawn for this tool and lies in the middle of the text, where a press places the
    // caret; the rings beside the handles turn and skew as they do for the select tool.
    const PressHit hit = HitTestHandles(container, mouse.Twips());
    // Checked before the object is looked at: without a handle in this range the hit may have no
    // object.
    const bool handle = hit.handle >= 0 && hit.handle < kHandleCount;
    if (!handle || !hit.object->IsTextObj())
        return {};
    // The select tool limits a box that follows its lines only where it resizes; this tool does so in every mode.
    if (GetOnlyStretchDirection(*hit.object) && !IsHandleShown(hit.handle, GetTextHandles(*hit.object)))
        return {};
    return hit;
}

// A text that may stretch only sideways, for example, offers its left and right handles. Drawing
// and hit testing both ask here, so that no handle reacts that is not shown.
CZanvoTool::HandleSet CTextTool::GetTextHandles(const CSymbolObj& object)
{
    if (const std::optional<Qt::Orientation> only = GetOnlyStretchDirection(object))
        return *only == Qt::Horizontal ? HandleSet::LeftAndRight : HandleSet::TopAndBottom;
    return GetOfferedHandles(object);
}

// While this tool is current a text is hit anywhere in its frame, also between and beside its letters.
CTextObj* CTextTool::FindTextAt(const CDocObj& movie, const MouseInput& mouse)
{
    return dynamic_cast<CTextObj*>(FindObjectAt(movie, mouse));
}

void CTextTool::OnPress(ToolView& view, const MouseInput& mouse)
{
    // The press belongs to another tool for the moment, so the text is closed before that tool can
    // change the selection or the text.
    if (IsToolOverrideActive())
        EndTextEditing();
    OverridableTool::OnPress(view, mouse);
}

// Decides what the press is on. Handles come before texts, so a handle that lies over another text
// still resizes its own; a press on neither stays with the empty stage.
void CTextTool::OnOwnPress(ToolView& view, const MouseInput& mouse)
{
    // Committed first, because the press may move the caret or open another text, and the letters
    // belong where they were begun.
    if (!m_composed.isEmpty())
        QGuiApplication::inputMethod()->commit();
    m_typingRun.reset();
    m_hit = HitTestTextHandles(*view.GetDocObj(), mouse);
    m_target = m_hit.object ? Target::Handle : Target::EmptyStage;
    m_editing = m_editing || m_hit.object;
    if (CTextObj* text = m_hit.object ? nullptr : FindTextAt(*view.GetDocObj(), mouse))
        PressOnText(view, mouse, *text);
}

void CTextTool::PressOnText(ToolView& view, const MouseInput& mouse, CTextObj& text)
{
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    // The old text is closed while it is still selected, before the click below changes the
    // selection.
    if (&text != GetEditedText())
        EndTextEditing();
    if (!text.GetParent()->IsChildSelected(&text))
        SelectByClick(text, SelectHowFor(mouse));
    ClearPointSelection(movie);
    if (!CanEdit(text)) {
        // A text that refuses editing is selected all the same. This target keeps the drag
        // handlers from drawing a box over it and the click from creating a text on top.
        m_target = Target::OtherText;
        view.SetToolCursor(StageCursor::Refused);
        return;
    }
    // The click need not leave the text selected, depending on how it selects. GetEditedText would
    // not return such a text, so no editing begins.
    if (!text.GetParent()->IsChildSelected(&text)) {
        EndTextEditing();
        return;
    }
    m_target = Target::EditedText;
    m_editing = true;
    text.GetParent()->MakeCurrentChild(&text);
    m_caretTimer.StopTimer();
    // Shift extends a selection only in a text that was already being edited; in a freshly opened
    // one there is no earlier caret to extend from.
    text.SetCaretFromPoint(mouse.point, mouse.Shift() && text.IsEditing());
    RestartCaret();
    RefreshTextPanels();
}

// Finishes a press that did not become a drag. On the empty stage the first click only closes the
// text in progress: with a text open, it is ended and m_editing becomes false, so that a second
// click finds neither and creates a new text.
void CTextTool::OnOwnClick(ToolView& view, const MouseInput& mouse)
{
    CTextObj* text = GetEditedText();
    const bool wasEditing = std::exchange(m_editing, text || m_target == Target::Handle);
    // Taken out whatever the click hits, so one double click allows a single try at a triple
    // click.
    const std::optional<QRect> area = std::exchange(m_tripleClickArea, std::nullopt);
    if (m_target == Target::EditedText && text && area) {
        if (area->contains(mouse.point)) {
            text->HideCaret();
            text->SelectParagraphAtCaret();
            RefreshTextPanels();
        }
        RestartCaret();
        if (ToolView* shown = FindView())
            shown->UpdateOverlay();
    } else if (m_target == Target::EmptyStage && (text || wasEditing)) {
        CDocObj& movie = *view.GetDocObj();
        const CDocUpdateBatch batch(&movie);
        EndTextEditing();
        // Also a group that was opened to reach the text is left.
        movie.GetEditingTimeline()->DeselectAll();
    } else if (m_target == Target::EmptyStage) {
        CreateText(view, mouse);
    } else if (area && text) {
        // The wait for a third click is over: the caret blinks at its own pace again.
        m_caretTimer.StartTimer(kCaretBlinkMs);
    }
}

void CTextTool::OnOwnDoubleClick(ToolView& view, const MouseInput& mouse)
{
    CTextObj* text = GetEditedText();
    if (!text)
        return;
    if (!CanEdit(*text)) {
        // The keys would not reach it, so it shows no caret either.
        EndTextEditing();
        view.SetToolCursor(StageCursor::Refused);
        return;
    }
    m_caretTimer.StopTimer();
    text->SetCaretFromPoint(mouse.point, false);
    text->SelectWordAtCaret();
    const int reach = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    // A square around the double click in which a third one selects the paragraph. With a distance
    // of 5 it is 11 pixels wide and high, the pressed pixel in its middle.
    m_tripleClickArea = QRect(mouse.point - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
    // Runs for the double-click interval instead of the blink time; the next tick of OnCaretTimer
    // ends the wait.
    m_caretTimer.StartTimer(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    RefreshTextPanels();
}

void CTextTool::OnOwnBeginDrag(ToolView& view, const MouseInput& mouse)
{
    // A drag after the double click rules out a third click.
    m_tripleClickArea.reset();
    const CSymbolObj* owner = GetTimelineOwner(*view.GetDocObj());
    if (m_target == Target::Handle) {
        CSelectTool::OnBeginDrag(view, mouse);
    } else if (CTextObj* text = m_target == Target::EditedText ? GetEditedText() : nullptr) {
        // The selection alone shows where it ends while it is being dragged out.
        m_caretTimer.StopTimer();
        text->HideCaret();
        view.UpdateOverlay();
    } else if (m_target == Target::EmptyStage && owner) {
        EndTextEditing();
        // From here on the presence of m_box tells the drag handlers that a new text is being
        // drawn. Without an owner it stays empty and the drag does nothing.
        m_box.emplace(MapAndSnap(*owner, mouse).Round());
        ShowPosition(m_box->start);
        GetWorkspace().ShowStatus(IDS_TEXT_DRAG_HINT);
    }
}

void CTextTool::OnOwnDrag(ToolView& view, const MouseInput& mouse)
{
    if (m_box) {
        DragBox(view, mouse);
    } else if (m_target == Target::Handle) {
        CSelectTool::OnDrag(view, mouse);
    } else if (m_target == Target::EditedText && ExtendSelection() && !m_selectionTimer.IsTimerRunning()) {
        // The condition has already extended the selection to the pointer, and must do so on every
        // move, also when the timer is running. The timer is for a pointer resting beside the
        // text, which sends no moves.
        m_selectionTimer.StartTimer(kSelectionRepeatMs);
    }
}

// Moves the free end of the selection to the pointer's present position, which it reads from the
// view and not from an event. The result is true while the pointer is inside the view but outside
// the text's bounds, where the selection should go on growing by itself.
bool CTextTool::ExtendSelection()
{
    ToolView* view = FindView();
    CTextObj* text = GetEditedText();
    if (!view || !text || !IsToolCapturing() || m_target != Target::EditedText || IsToolOverrideActive())
        return false;
    const QPoint point = view->GetPointer().point;
    const TextPosition before = text->GetCaret();
    // With the second argument true the caret moves and the other end of the selection stays,
    // unlike the plain placement in OnOwnDoubleClick.
    text->SetCaretFromPoint(point, true);
    text->HideCaret();
    // Resting beside a text that can scroll no further changes nothing, and the panels stay as they are.
    if (text->GetCaret() != before) {
        RefreshTextPanels();
        GetWorkspace().RedrawStage(false);
    }
    const QRect onView =
        (text->GetStageMatrix().TransformRect(text->GetBounds()) / kTwipsPerPixel).RoundedToInt().ToQRect();
    return view->GetClientRect().contains(point) && !onView.contains(point);
}

void CTextTool::OnOwnEndDrag(ToolView& view, const MouseInput& mouse)
{
    if (m_box) {
        CreateText(view, mouse);
    } else if (m_target == Target::Handle) {
        CSelectTool::OnEndDrag(view, mouse);
    } else if (m_target == Target::EditedText) {
        m_selectionTimer.StopTimer();
        RestartCaret();
        view.UpdateOverlay();
    }
}

bool CTextTool::IsEditedTextVisible(const ToolView& view)
{
    const CTextObj* text = GetEditedText();
    // Each corner is transformed on its own, so a rotated text is judged by its real outline; one
    // corner out of sight is enough for false.
    return text && std::ranges::all_of(text->GetBounds().GetCorners(), [&](const CDoublePoint& corner) {
               return view.GetClientRect().contains(ToPixel(text->GetStageMatrix().TransformPoint(corner)));
           });
}

bool CTextTool::AllowsAutoScroll(ToolView& view) const
{
    // A selection dragged beside a text that is wholly in sight grows by the selection timer instead.
    if (m_target == Target::EditedText && !IsToolOverrideActive() && GetEditedText())
        return !IsEditedTextVisible(view);
    return OverridableTool::AllowsAutoScroll(view);
}

void CTextTool::OnHover(ToolView& view, const MouseInput& mouse)
{
    if (!IsToolOverrideActive()) {
        if (const CSymbolObj* owner = GetTimelineOwner(*view.GetDocObj()))
            ShowPosition(MapAndSnap(*owner, mouse));
        // While a box is being dragged, the hint for dragging stays in the status line.
        if (!m_box)
            GetWorkspace().ShowStatus(IDS_TEXT_HOVER_HINT);
    }
    CSelectTool::OnHover(view, mouse);
}

StageCursor CTextTool::OnOwnSetCursor(ToolView& view, const MouseInput& mouse)
{
    // A box handle has its own cursor; any other handle the select tool's.
    if (const PressHit hit = HitTestTextHandles(*view.GetDocObj(), mouse); hit.object)
        return hit.IsPart() ? StageCursor::SpecialHandle : CSelectTool::OnSetCursor(view, mouse);
    const CTextObj* text = FindTextAt(*view.GetDocObj(), mouse);
    if (!text)
        return StageCursor::TextBox;
    return IsVerticalFlow(text->GetEffectiveTextFlow()) ? StageCursor::VerticalTextCaret : StageCursor::TextCaret;
}

// Offers the editing commands for a text in progress; otherwise the select tool answers with its
// own right click.
bool CTextTool::OnRightClick(ToolView& view, const MouseInput& mouse)
{
    if (IsToolOverrideActive() || !GetEditedText()) {
        EndTextEditing();
        return CSelectTool::OnRightClick(view, mouse);
    }
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    m_typingRun.reset();
    ShowContextMenu({ID_EDIT_UNDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR, kSeparator,
                     ID_EDIT_SELECT_ALL},
                    view.GetCanvas()->mapToGlobal(mouse.point), view.GetCanvas());
    // This and the next call look the text up again, so a command such as Undo that has removed it
    // leaves them nothing to touch.
    RestartCaret();
    RefreshTextPanels();
    movie.UpdateAllViews();
    return true;
}

void CTextTool::DrawObjectSelection(QPainter& painter, CSymbolObj& object)
{
    if (object.IsTextObj() && !IsToolOverrideActive()) {
        // An empty text would vanish under its handles.
        const bool sizable = GetHandleMode() != HandleMode::Disabled && object.HasContent();
        DrawHandles(painter, object.GetStageHandles(kHandleCount, false), GetHandleColor(object),
                    sizable ? GetTextHandles(object) : HandleSet::None);
    }
    OverridableTool::DrawObjectSelection(painter, object);
}

void CTextTool::DrawDragFeedback(QPainter& painter, CDocObj& movie)
{
    OverridableTool::DrawDragFeedback(painter, movie);
    if (const CSymbolObj* owner = m_box ? GetTimelineOwner(movie) : nullptr) {
        // The pixels that the box covers, its right and bottom edges included.
        const CDoubleRect onView = owner->GetStageMatrix().TransformRect(CDoubleRect(m_box->start, m_box->end));
        SetOverlayPen(painter, OptionColor(GetOptionHighlightColor()));
        painter.drawRect((onView / kTwipsPerPixel).RoundedToInt().ToQRect());
    }
    if (const CTextObj* text = GetEditedText()) {
        text->DrawSelection(painter);
        // GetCaretRect has a value here, because it depends on the same edited text that was just
        // found.
        if (!m_composed.isEmpty())
            DrawComposedText(painter, m_composed, *GetCaretRect());
    }
}

} // namespace zanvo
