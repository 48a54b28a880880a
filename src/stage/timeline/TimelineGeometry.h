#pragma once

#include "model/editing/RowFlags.h"

#include <QRect>

#include <optional>

namespace zanvo {

constexpr RowFlag kRowFlags[] = {RowFlag::Hide, RowFlag::Lock, RowFlag::Outline};

// Where everything lies in the timeline control, in pixels of its viewport.
// Row 0 is the timeline itself and never scrolls; row n is its child n - 1.
struct TimelineGeometry {
    QSize size;
    int rowHeight = 17;
    // Also the width of the gap between the names and the frames.
    int frameWidth = 8;
    int framesLeft = 0;
    int firstFrame = 0;
    int firstRow = 0;
    bool sceneOverlaps = false;
    // Only a scene has neighbours to overlap, so only a scene's rows make room for them.
    bool showsScene = false;

    int GetMinimumFramesLeft() const;
    int GetNamesRight() const { return framesLeft - frameWidth; }
    int GetOverlapRowHeight() const { return sceneOverlaps ? rowHeight : 0; }
    int GetRowsTop() const;
    // These two include a partly visible column or row; the counts do not.
    int GetFramesRight() const;
    int GetRowsBottom() const;
    int GetVisibleFrameCount() const;
    int GetVisibleRowCount() const;
    // The first frame that lies wholly beyond the right edge.
    int GetEndFrame() const { return FrameFromX(GetFramesRight()); }

    QRect GetFramesArea() const;
    QRect GetNamesArea() const;
    QRect GetSplitterRect() const;
    QRect GetCornerRect() const;
    // The two halves of the corner stand for the previous and the next scene.
    QRect GetCornerHalf(bool next) const;
    QRect GetHeaderBand() const;
    QRect GetRulerRect() const;
    QRect GetOverlapRowRect() const;
    QRect GetNameCellRect(int row) const;
    QRect GetToggleRect(int row, RowFlag flag) const;
    QRect GetRowFramesRect(int row) const;
    // The frames area cut to the frame's column.
    QRect GetFrameColumnRect(int frame) const;
    // Not cut to the frames area.
    QRect GetSpanRect(int row, int frame, int count) const;
    // Cut to the frames area, so that a cell out of view is empty.
    QRect GetFrameCellRect(int row, int frame) const;

    int FrameFromX(int x) const;
    int XFromFrame(int frame) const;
    // Negative above the rows.
    int RowFromY(int y) const;
    int YFromRow(int row) const;
    std::optional<RowFlag> ToggleFromX(int x) const;
};

} // namespace zanvo
