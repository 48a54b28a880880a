/*
 * Converts the box of a text object between its stored form and pixels, and resizes it by handle
 * or by transform. The width is stored in twips, the height both in pixels and as a count of
 * lines, and each height setter derives the other value. DragBoxHandle and ApplyTransformToBox
 * resize through ResizeBox, which lays the text out anew. They note a reference point first and
 * move it back afterwards, so that the text keeps its place.
 */
#include "model/DocObj.h"
#include "text/TextObj.h"
#include "text/fonts/GlyphCache.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

constexpr int kBoxHandleReach = 60;
constexpr int kGuttersInPixels = 2 * kFieldGutter / kTwipsPerPixel;
// Keeps every sum of lengths within an int.
constexpr int kMaxBoxPixels = 1 << 20;

// The height of one line and what lies between two, in twips.
struct LinePitch {
    double line;
    // Negative under a negative line spacing, so line + gap may be zero or less.
    double gap;
};

LinePitch GetLinePitch(const CTextObj& text, const FontMetrics& metrics)
{
    const int size = text.GetContent().fonts.First().size;
    const double selected = text.GetSelectionLineSpacing();
    const double lineSpacing =
        selected == kMixedSpacing ? text.GetContent().GetParagraphs().front().lineSpacing : selected;
    // Line spacing is a percentage of the font size: 50 at size 12 is 6 pixels, given in twips.
    const double spacing = lineSpacing * size * kTwipsPerPixel / 100;
    if (text.IsDeviceText())
        return {double(metrics.Height()) * kTwipsPerPixel, spacing + metrics.leading * kTwipsPerPixel};
    const double scale = GlyphScale(size);
    // Each part is made whole on its own: an ascent of 200.6 and a descent of 50.6 give 250, not
    // 251.
    return {std::trunc(metrics.ascent * scale) + std::trunc(metrics.descent * scale),
            double(RoundToInt(spacing)) + RoundToInt(metrics.leading * scale)};
}

} // namespace

void CTextObj::SetFieldWidth(double pixels)
{
    const int indent = std::ranges::max(m_content.GetParagraphs(), {}, &ParagraphStyle::indent).indent;
    // The cap comes before the multiplication, so that a huge width can't overflow the int. The
    // box is never narrower than the largest paragraph indent.
    SetOption(&TextOptions::boxWidth,
              std::max({RoundToInt(std::min<double>(pixels, kMaxBoxPixels) * kTwipsPerPixel), indent, 0}));
}

double CTextObj::GetStageBoxWidth() const
{
    double width = double(m_options.boxWidth) / kTwipsPerPixel;
    // A centred field gets an odd number of pixels: 100.4 becomes 101, and 102.4 becomes 103. The
    // matrix scale comes after the snapping.
    if (SnapsToPixels())
        width = IsCentredField() ? RoundToInt((width + 1) / 2) * 2 - 1 : RoundToInt(width);
    return width * GetMatrix().GetScale().x;
}

void CTextObj::SetStageBoxWidth(double pixels)
{
    if (const double scale = GetMatrix().GetScale().x; !IsAlmostZero(scale))
        SetFieldWidth(pixels / scale);
}

LineBox CTextObj::GetRunLineMetrics(int run, bool withLeading, double lineSpacing) const
{
    const FontMetrics& metrics = GetRunFontMetrics(run);
    const int size = m_content.fonts[run].style.size;
    const double scale = IsDeviceText() ? kTwipsPerPixel : GlyphScale(size);
    // The gap goes into the ascent, so the extra space lies above the line. Nothing is rounded,
    // unlike in GetLinePitch.
    const double gap = withLeading ? metrics.leading * scale + size * lineSpacing * kTwipsPerPixel / 100 : 0;
    return {metrics.ascent * scale + gap, metrics.descent * scale};
}

double CTextObj::HeightForLines(int lines) const
{
    if (lines <= 0)
        return 0;
    const auto [line, gap] = GetLinePitch(*this, GetRunFontMetrics(0));
    // Three lines of 240 with a gap of 40 take 2 * 40 + 3 * 240 = 800.
    const double height = std::clamp<double>((lines - 1) * gap + lines * line, 0, kMaxBoxPixels * kTwipsPerPixel);
    return height + (IsEditText() ? 2 * kFieldGutter : 0);
}

int CTextObj::LinesForHeight(double height) const
{
    const auto [line, gap] = GetLinePitch(*this, GetRunFontMetrics(0));
    const double inside = height - (IsEditText() ? 2 * kFieldGutter : 0);
    // HeightForLines solved for the lines: (800 + 40) / (40 + 240) = 3. The result is at least 1,
    // also where the pitch isn't positive and can't be divided by.
    return gap + line > 0 ? std::max(RoundToInt((inside + gap) / (gap + line)), 1) : 1;
}

double CTextObj::GetFieldHeight() const
{
    EnsureLayout();
    if (GetKind() != TextKind::Static && m_options.heightInPixels)
        return m_options.fieldHeight;
    return HeightForLines(m_options.visibleLines) / kTwipsPerPixel;
}

void CTextObj::SetFieldHeight(int pixels, bool force)
{
    // With force the line count is derived again for the same height, as fonts or spacing may have
    // changed the pitch.
    if (pixels == m_options.fieldHeight && !force)
        return;
    m_options.fieldHeight = std::clamp(pixels, 0, kMaxBoxPixels);
    m_options.visibleLines = LinesForHeight(double(m_options.fieldHeight) * kTwipsPerPixel);
    InvalidateLayout();
}

void CTextObj::SetVisibleLineCount(int lines, bool force)
{
    if (lines == m_options.visibleLines && !force)
        return;
    m_options.visibleLines = lines;
    // The fraction of a pixel is cut off, while the line count is kept just as given.
    m_options.fieldHeight = int(HeightForLines(lines) / kTwipsPerPixel);
    InvalidateLayout();
}

double CTextObj::GetStageFieldHeight() const
{
    const double natural = GetFieldHeight();
    const double height = GetKind() == TextKind::Static ? natural : m_options.fieldHeight;
    return (IsPixelText() ? RoundToInt(height) : height) * GetMatrix().GetScale().y;
}

void CTextObj::SetStageFieldHeight(double pixels, bool force)
{
    if (const double scale = GetMatrix().GetScale().y; !IsAlmostZero(scale))
        SetFieldHeight(RoundToInt(pixels / scale), force);
}

std::optional<CDoublePoint> CTextObj::GetResizableSize() const
{
    const double height = GetFieldHeight();
    // The gutters are added to the width only, because for edit text HeightForLines has already
    // put them into the height.
    return CDoublePoint(double(m_options.boxWidth) / kTwipsPerPixel + (IsEditText() ? kGuttersInPixels : 0), height);
}

CDoublePoint CTextObj::GetBoxHandlePoint(int handle) const
{
    const CDoubleRect box = GetLayout().bounds;
    const CDoublePoint centre = box.GetCenter();
    if (handle < 0 || handle >= kBoxHandleCount)
        return centre;
    const int indent = GetSelectionIndent() == kMixedIndent ? 0 : GetSelectionIndent();
    const bool sizes = handle == kBoxSizeHandle;
    // One signed indent feeds two handles. At -200 the hanging handle stands 200 from the edge and
    // the first-line handle at the edge; at 200 it is the other way round.
    const double distance = sizes ? m_options.boxWidth + (IsEditText() ? 2 * kFieldGutter : 0)
                                  : std::max(handle == kFirstLineHandle ? indent : -indent, 0);
    const TextFlow flow = GetEffectiveTextFlow();
    if (IsVerticalFlow(flow))
        return {sizes ? centre.x : flow == kFlowColumnsLeftwards ? box.Right() : box.Left(), box.Top() + distance};
    const bool fixedHeight = GetKind() != TextKind::Static && !m_options.autoHeight;
    return {flow == kFlowRightToLeft ? box.Right() - distance : box.Left() + distance,
            handle == kFirstLineHandle ? box.Top()
            : sizes && !fixedHeight    ? centre.y
                                       : box.Bottom()};
}

CDoublePointArray CTextObj::GetBoxHandles() const
{
    // HitTestBoxHandle returns a place in this list and may drop the last entry, so the size
    // handle has to stay last. Edit text repeats its first handle to keep the places.
    return {GetBoxHandlePoint(kFirstLineHandle),
            GetBoxHandlePoint(IsEditText() ? kFirstLineHandle : kHangingIndentHandle),
            GetBoxHandlePoint(kBoxSizeHandle)};
}

int CTextObj::HitTestBoxHandle(const CDoublePoint& stagePoint) const
{
    CDoublePointArray handles = GetBoxHandles();
    GetStageMatrix().MapPoints(handles);
    // In this mode the object's own handles size the box.
    if (const CDocObj* movie = GetDocObj(); movie && movie->GetSelectToolMode() == SelectToolMode::Selection)
        handles.pop_back();
    // The handle covers the twip at its point and the reach around that.
    const auto hit = std::ranges::find_if(handles, [&](const CDoublePoint& handle) {
        const CDoublePoint away = stagePoint - handle.Round();
        const auto within = [](double distance) {
            return distance >= -kBoxHandleReach && distance < kBoxHandleReach + 1;
        };
        return within(away.x) && within(away.y);
    });
    return hit == handles.end() ? kNoHandle : static_cast<int>(hit - handles.begin());
}

// To a size in pixels that includes the gutter. The caller puts the text back in its place.
void CTextObj::ResizeBox(double width, double height)
{
    // Stays set through the layout at the end, then goes back to its earlier value, even on an
    // early exit.
    const QScopedValueRollback resizing(m_resizing, true);
    SetFieldWidth(width - (IsEditText() ? kGuttersInPixels : 0));
    if (GetKind() != TextKind::Static && !m_options.autoHeight)
        SetFieldHeight(RoundToInt(std::max(height, 0.0)), false);
    EnsureLayout();
}

void CTextObj::DragBoxHandle(int handle, const CDoublePoint& localPoint)
{
    if (handle < 0 || handle >= kBoxHandleCount)
        return;
    const CDoubleRect box = GetLayout().bounds;
    const TextFlow flow = GetEffectiveTextFlow();
    const int fixedCorner = flow == kFlowColumnsLeftwards || flow == kFlowRightToLeft ? kRefTopRight : kRefTopLeft;
    const CDoublePoint away = (localPoint - PointOfRect(fixedCorner, box)) / kTwipsPerPixel;
    const double distance = std::max(IsVerticalFlow(flow) ? away.y : flow == kFlowRightToLeft ? -away.x : away.x, 0.0);

    const int refPointType = GetRefPointType();
    // The corner where the lines start becomes the reference point for the time of the change. Its
    // place is read before the resize and restored after the layout, and only then does the object
    // get its own reference point back.
    SetRefPointType(fixedCorner, false);
    const CDoublePoint corner = GetRefPointTransformed();
    SetUseMargins(true);
    if (handle == kBoxSizeHandle)
        ResizeBox(distance, away.y);
    else
        SetSelectionIndent(handle == kFirstLineHandle ? distance : -distance);
    EnsureLayout();
    MoveRefPointTo(corner);
    SetRefPointType(refPointType, false);
}

void CTextObj::ApplyTransformToBox(const CMatrix3& before, const CMatrix3& after, bool movesAlong)
{
    const CDoublePoint size = *GetResizableSize();
    const CMatrix3 own = GetMatrixAtCurrentFrame();
    // The new matrix is set just long enough to read where it takes the reference point; the
    // object's own matrix is then put back.
    if (movesAlong)
        SetMatrixAtCurrentFrame(after);
    const CDoublePoint refPoint = GetRefPointTransformed();
    if (movesAlong)
        SetMatrixAtCurrentFrame(own);

    // Only the change between the matrices counts: from a scale of 1.5 to 3 the box doubles. The
    // matrix before must have an inverse.
    CDoublePoint scale = after.Concatenated(before.GetInverse()).GetScale();
    const bool vertical = IsVerticalFlow(GetEffectiveTextFlow());
    if (vertical)
        std::swap(scale.x, scale.y);
    ResizeBox(size.x * scale.x, size.y * scale.y);

    // Measured from the size the box really took, since an indent or automatic height can hold it
    // back. The custom points must follow that, not the scale asked for.
    CDoublePoint growth = GetResizableSize()->DivideByPoint(size);
    if (vertical)
        std::swap(growth.x, growth.y);
    SetCustomReshapeRefPoint(GetCustomReshapeRefPoint() * growth);
    SetCustomRefPoint(GetCustomRefPoint() * growth, false);
    MoveRefPointTo(refPoint);
}

// The last flag decides whether the reference point moves along; the two unnamed ones have no
// effect.
void CTextObj::ApplyMatrixToShape(const CMatrix3& source, const CMatrix3& target, bool, bool, bool withFills)
{
    if (HasBox())
        ApplyTransformToBox(source, target, withFills);
}

} // namespace zanvo
