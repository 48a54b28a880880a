/*
 * Creates texts from a click or from a dragged box. DragBox only updates the preview in m_box;
 * CreateText runs at the release, takes m_box away, maps the release point itself and builds the
 * text from the document's scratch text. The new text is sized, emptied and anchored while it is
 * still detached, and only then inserted, selected and opened for typing. Boxes are measured in
 * twips, while the text's own sizes and positions are set in pixels.
 */
#include "framework/look/Icons.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"
#include "stage/tools/text/TextTool.h"
#include "stage/workspace/Workspace.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_ADD_TEXT, 0, "Add text to ");

// One gutter on each side of the text, in twips.
constexpr int kGutters = 2 * kFieldGutter;

// Static text is one line thick; a field can be held to whole lines, one at least.
CDoublePoint FitToLines(const CTextObj& model, const CDoublePoint& start, CDoublePoint end, bool wholeLines)
{
    if (model.GetKind() == TextKind::Static) {
        const CDoublePoint oneLine = start + CDoublePoint(1, 1).Scaled(model.HeightForLines(1) + kGutters);
        IsVerticalFlow(model.GetEffectiveTextFlow()) ? end.x = oneLine.x : end.y = oneLine.y;
    } else if (wholeLines) {
        // A drag upwards gives a negative height, which the limit turns into one line below the
        // start.
        const int lines = std::max(model.LinesForHeight(end.y - start.y - kGutters), 1);
        end.y = start.y + model.HeightForLines(lines) + kGutters;
    }
    return end.Round();
}

// A static text hangs from the line of the press; a field spans the drag whichever way it went.
CDoubleRect TextBox(const CTextObj& model, const CDoublePoint& start, const CDoublePoint& end)
{
    // From (100, 200) to (40, 120) a field gets the box 40, 120, 100, 200, while a static text
    // keeps its top at 200 and so has a box without height.
    const bool fromPress = model.GetKind() == TextKind::Static;
    const double top = fromPress ? start.y : std::min(start.y, end.y);
    return {std::min(start.x, end.x), top, std::max(start.x, end.x), std::max(start.y, end.y)};
}

void SetBox(CTextObj& text, const CDoubleRect& box, bool wholeLines)
{
    const CDoublePoint size = box.GetBottomRight() - box.GetTopLeft();
    if (text.IsEditText()) {
        text.SetFieldWidth((size.x - kGutters) / kTwipsPerPixel);
        text.SetAutoHeight(false);
        text.SetFieldHeight(RoundToInt(size.y / kTwipsPerPixel), true);
        text.SetHeightInPixels(!wholeLines);
        text.SetMultiline(text.GetOptions().visibleLines > 1);
    } else {
        // Only the extent along the line is set: a horizontal box of 300 by 80 passes on the 300,
        // a vertical one the 80.
        text.SetFieldWidth((IsVerticalFlow(text.GetEffectiveTextFlow()) ? size.y : size.x) / kTwipsPerPixel);
    }
    text.SetUseMargins(true);
}

} // namespace

void CTextTool::DragBox(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    const CSymbolObj* owner = GetTimelineOwner(movie);
    if (!owner)
        return;
    CDoublePoint point = MapAndSnap(*owner, mouse).Round();
    if (mouse.Shift())
        point = ConstrainToSquare(point, m_box->start);
    m_box->MoveTo(point, mouse.space);
    // The fit comes after the Shift constraint, so the height of whole lines wins over the square.
    m_box->end = point = FitToLines(movie.GetScratchTextObj(), m_box->start, point, mouse.Ctrl());
    ShowPosition(point);
    ShowDragSize(point - m_box->start);
    view.UpdateOverlay();
}

void CTextTool::CreateText(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    const WaitCursor wait;
    // Emptied before the early return below, so that the drag is over even when there is no owner
    // to take a text.
    const std::optional<FigureDrag> dragged = std::exchange(m_box, std::nullopt);
    CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    CSymbolObj* owner = timeline ? GetTimelineOwner(movie) : nullptr;
    if (!owner) {
        movie.UpdateAllViews();
        return;
    }
    CDoublePoint end = MapAndSnap(*owner, mouse).Round();
    // After a click both points are equal, the box is empty and SetBox is skipped.
    const CDoublePoint start = dragged ? dragged->start : end;
    if (dragged && mouse.Shift())
        end = ConstrainToSquare(end, start);
    ShowPosition(end);
    const CTextObj& model = movie.GetScratchTextObj();
    const CDoubleRect box = TextBox(model, start, end);

    // Without a parent the text is placed in its owner's own space.
    auto text = std::make_unique<CTextObj>(model, nullptr);
    text->ResetPlacement();
    text->ResetStateTransforms();
    // A drag that comes back to where it began makes a self-sizing text, as a click does.
    if (end != start)
        SetBox(*text, box, mouse.Ctrl());
    text->EnsureLayout();
    text->SetText({});
    text->EnsureLayout();
    const TextFlow flow = text->GetEffectiveTextFlow();
    // The anchor is the corner from which the text grows. For a box from x 100 to x 300 that is
    // 100 when text or columns run to the right, else 300; after a click both corners are the
    // press point.
    const int corner = flow == kFlowLeftToRight || flow == kFlowColumnsRightwards ? kRefTopLeft : kRefTopRight;
    text->SetRefPointType(corner, false);
    text->MoveRefPointTo(PointOfRect(corner, box) / kTwipsPerPixel);

    timeline->RecordUndo(IDS_UNDO_ADD_TEXT.Text() + owner->GetDisplayName());
    CTextObj& added = *owner->InsertChildFirst(std::move(text));
    owner->SelectChildObject(&added);
    movie.ApplyDefaultTransformPoints();
    added.ResetCaret();
    // Makes the next click on the empty stage end this text instead of creating another one.
    m_editing = true;
    RestartCaret();
    RefreshTextPanels();
    movie.UpdateAllViews();
}

} // namespace zanvo
