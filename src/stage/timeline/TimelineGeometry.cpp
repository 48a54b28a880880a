/*
 * Works out where the parts of the timeline control lie, and converts pixels to frames and rows
 * and back. The results come straight from the size, the cell sizes and the scroll position, with
 * nothing cached, so a change to those fields shows at the next call. The areas build on
 * GetRowsTop, GetNamesRight and GetFramesRight, and the cells are mostly cut to these areas. Both
 * rowHeight and frameWidth are divisors and must be above zero.
 */
#include "stage/timeline/TimelineGeometry.h"

#include <algorithm>

namespace zanvo {

namespace {

constexpr int kRulerMargin = 2;
// In row heights.
constexpr int kMinimumNamesWidth = 7;
constexpr int kToggleCount = 3;
// Keeps the sums of far-off coordinates within an int.
constexpr qint64 kFarAway = 1 << 28;

int FloorDivide(int value, int step)
{
    // Plain division rounds towards zero and would put -1 into column 0. With a step of 8, -1 and
    // -8 give -1, and -9 gives -2.
    return (value < 0 ? value + 1 - step : value) / step;
}

// The room that the columns or rows of this size take from the start up to the end, the last one partly shown.
// Where there is no room at all the span is empty rather than negative.
int SpanTo(int room, int step)
{
    // A room of 20 with a step of 8 gives 19 / 8 + 1 = 3 columns, so 24 pixels; a room of 16 gives
    // exactly 16.
    return std::max((room - 1) / step + 1, 0) * step;
}

QRect Between(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive, while QRect's own right() and bottom() return one less.
    return {left, top, right - left, bottom - top};
}

} // namespace

int TimelineGeometry::GetMinimumFramesLeft() const
{
    return kMinimumNamesWidth * rowHeight + frameWidth;
}

int TimelineGeometry::GetRowsTop() const
{
    // With rows 17 high this is 21, or 38 once a scene shows its overlap row.
    return rowHeight + 2 * kRulerMargin + (showsScene ? GetOverlapRowHeight() : 0);
}

int TimelineGeometry::GetFramesRight() const
{
    return framesLeft + SpanTo(size.width() - framesLeft, frameWidth);
}

int TimelineGeometry::GetRowsBottom() const
{
    return GetRowsTop() + SpanTo(size.height() - GetRowsTop(), rowHeight);
}

int TimelineGeometry::GetVisibleFrameCount() const
{
    return std::max((size.width() - framesLeft) / frameWidth, 0);
}

int TimelineGeometry::GetVisibleRowCount() const
{
    return std::max((size.height() - GetRowsTop()) / rowHeight, 0);
}

QRect TimelineGeometry::GetFramesArea() const
{
    return Between(framesLeft, GetRowsTop(), GetFramesRight(), GetRowsBottom());
}

QRect TimelineGeometry::GetNamesArea() const
{
    return Between(0, GetRowsTop(), GetNamesRight(), GetRowsBottom());
}

QRect TimelineGeometry::GetSplitterRect() const
{
    return Between(GetNamesRight(), GetRowsTop(), framesLeft, GetRowsBottom());
}

QRect TimelineGeometry::GetCornerRect() const
{
    return {0, 0, GetNamesRight(), GetRowsTop()};
}

QRect TimelineGeometry::GetCornerHalf(bool next) const
{
    const QRect corner = GetCornerRect();
    // The overlap row makes the corner taller, so the halves lie one above the other; otherwise
    // they lie side by side. An odd pixel goes to the second half.
    if (sceneOverlaps)
        return next ? corner.adjusted(0, corner.height() / 2, 0, 0) : QRect(0, 0, corner.width(), corner.height() / 2);
    return next ? corner.adjusted(corner.width() / 2, 0, 0, 0) : QRect(0, 0, corner.width() / 2, corner.height());
}

QRect TimelineGeometry::GetHeaderBand() const
{
    return Between(GetNamesRight(), 0, GetFramesRight(), GetRowsTop());
}

QRect TimelineGeometry::GetRulerRect() const
{
    const int bottom = GetRowsTop() - kRulerMargin;
    return Between(framesLeft, bottom - rowHeight, GetFramesRight(), bottom);
}

QRect TimelineGeometry::GetOverlapRowRect() const
{
    return Between(GetNamesRight() + 1, 0, GetFramesRight(), GetOverlapRowHeight());
}

QRect TimelineGeometry::GetNameCellRect(int row) const
{
    return GetNamesArea() & QRect(0, YFromRow(row), GetNamesRight(), rowHeight);
}

QRect TimelineGeometry::GetToggleRect(int row, RowFlag flag) const
{
    // Counted back from the right edge of the names. With that edge at 119 and rows 17 high, value
    // 0 starts at 68 and value 2 at 102. ToggleFromX reverses this.
    return {GetNamesRight() - (kToggleCount - static_cast<int>(flag)) * rowHeight, YFromRow(row), rowHeight, rowHeight};
}

QRect TimelineGeometry::GetRowFramesRect(int row) const
{
    return GetFramesArea() & QRect(0, YFromRow(row), GetFramesRight(), rowHeight);
}

QRect TimelineGeometry::GetFrameColumnRect(int frame) const
{
    const QRect frames = GetFramesArea();
    // The + 1 turns QRect's inclusive bottom back into the exclusive one that Between takes.
    return frames & Between(XFromFrame(frame), frames.top(), XFromFrame(frame + 1), frames.bottom() + 1);
}

QRect TimelineGeometry::GetSpanRect(int row, int frame, int count) const
{
    return Between(XFromFrame(frame), YFromRow(row), XFromFrame(frame + count), YFromRow(row) + rowHeight);
}

QRect TimelineGeometry::GetFrameCellRect(int row, int frame) const
{
    return GetFramesArea() & GetSpanRect(row, frame, 1);
}

int TimelineGeometry::FrameFromX(int x) const
{
    return firstFrame + FloorDivide(x - framesLeft, frameWidth);
}

int TimelineGeometry::XFromFrame(int frame) const
{
    // Widened before the subtraction, so that distant frames can't overflow while being
    // multiplied.
    return framesLeft + static_cast<int>(std::clamp((qint64{frame} - firstFrame) * frameWidth, -kFarAway, kFarAway));
}

int TimelineGeometry::RowFromY(int y) const
{
    const int row = FloorDivide(y - GetRowsTop(), rowHeight);
    // Row 0 stays put, so only the rows below it add the scroll. With firstRow at 5, the place
    // just under row 0 is row 6.
    return row > 0 ? row + firstRow : row;
}

int TimelineGeometry::YFromRow(int row) const
{
    // A row that has scrolled out lies above row 0, never on it.
    if (row > 0)
        row -= row > firstRow ? firstRow : firstRow + 1;
    // With firstRow at 5, row 6 comes out as 1 and row 5 as -1.
    return GetRowsTop() + row * rowHeight;
}

std::optional<RowFlag> TimelineGeometry::ToggleFromX(int x) const
{
    const int column = kToggleCount + FloorDivide(x - GetNamesRight(), rowHeight);
    return column >= 0 && column < kToggleCount ? std::optional(kRowFlags[column]) : std::nullopt;
}

} // namespace zanvo
