#pragma once

#include <QCursor>

namespace zanvo {

// Where a handle points, clockwise on the screen.
enum class HandleDirection { East, SouthEast, South, SouthWest, West, NorthWest, North, NorthEast };
constexpr int kHandleDirectionCount = 8;

enum class StageCursor {
    // The system's.
    Arrow,
    Cross,
    Move,
    SizeHorizontal,
    SizeFalling,
    SizeVertical,
    SizeRising,
    // Selecting.
    Select,
    SelectOther,
    EditedSymbol,
    Refused,
    Duplicate,
    FrameMark,
    BothRefPoints,
    ReshapePoint,
    HorizontalGuide,
    VerticalGuide,
    // Editing points.
    Subselect,
    SubselectCurrent,
    SubselectOther,
    SpecialHandle,
    PointCount,
    Anchor,
    ControlPoint,
    StraightEdge,
    CurvedEdge,
    // Moving the view.
    Hand,
    ZoomIn,
    ZoomOut,
    ZoomLimit,
    // Drawing.
    Rectangle,
    Ellipse,
    Line,
    Pencil,
    AutoShape,
    MotionPath,
    TextBox,
    TextCaret,
    VerticalTextCaret,
    Pen,
    PenStart,
    PenInsert,
    PenDelete,
    PenClose,
    PenCorner,
    PenContinue,
    PenJoin,
    // One for each direction follows each of these.
    Rotate,
    Skew = Rotate + kHandleDirectionCount,
};
constexpr int kStageCursorCount = static_cast<int>(StageCursor::Skew) + kHandleDirectionCount;

StageCursor ScaleCursor(HandleDirection direction);
StageCursor RotateCursor(HandleDirection direction);
StageCursor SkewCursor(HandleDirection direction);

QCursor ToQCursor(StageCursor cursor);

} // namespace zanvo
