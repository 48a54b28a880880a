/*
 * Turns a StageCursor value into the QCursor to show. The enum's order carries the whole mapping:
 * a value's distance from the first member of its group (Arrow, Select, Rotate or Skew) is the
 * index into that group's table. ScaleCursor, RotateCursor and SkewCursor go the other way, from a
 * handle's direction to an enum value, which ToQCursor then resolves to a system shape or a named
 * picture.
 */
#include "stage/tools/Cursors.h"

#include "framework/look/Icons.h"

namespace zanvo {

namespace {

// In the order of StageCursor, from Arrow to SizeRising.
constexpr Qt::CursorShape kSystemShapes[] = {Qt::ArrowCursor,    Qt::CrossCursor,     Qt::SizeAllCursor,
                                             Qt::SizeHorCursor,  Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor};

// In the order of StageCursor, from Select on.
constexpr const char* kPictures[] = {"select",
                                     "select-other",
                                     "edited-symbol",
                                     "refused",
                                     "duplicate",
                                     "frame-mark",
                                     "both-ref-points",
                                     "reshape-point",
                                     "guide-horizontal",
                                     "guide-vertical",
                                     "subselect",
                                     "subselect-current",
                                     "subselect-other",
                                     "special-handle",
                                     "point-count",
                                     "anchor",
                                     "control-point",
                                     "edge-straight",
                                     "edge-curved",
                                     "hand",
                                     "zoom-in",
                                     "zoom-out",
                                     "zoom-limit",
                                     "rectangle",
                                     "ellipse",
                                     "line",
                                     "pencil",
                                     "auto-shape",
                                     "motion-path",
                                     "text-box",
                                     "text-caret",
                                     "text-caret-vertical",
                                     "pen",
                                     "pen-start",
                                     "pen-insert",
                                     "pen-delete",
                                     "pen-close",
                                     "pen-corner",
                                     "pen-continue",
                                     "pen-join"};
// Guards the number of entries, 7 + 40 = 47, and not their order: two swapped names still compile
// and show the wrong picture.
static_assert(std::size(kSystemShapes) + std::size(kPictures) == static_cast<size_t>(StageCursor::Rotate));

// In the order of HandleDirection; the names complete "rotate-" and "skew-".
constexpr const char* kDirectionNames[kHandleDirectionCount] = {"e", "se", "s", "sw", "w", "nw", "n", "ne"};

StageCursor After(StageCursor first, int steps)
{
    return static_cast<StageCursor>(static_cast<int>(first) + steps);
}

} // namespace

// Opposite directions share a double arrow, so the direction counts modulo 4: West (4) gives
// SizeHorizontal as East does, and NorthEast (7) gives 3, SizeRising. This needs the four size
// cursors to stay adjacent and in clockwise order in the enum.
StageCursor ScaleCursor(HandleDirection direction)
{
    return After(StageCursor::SizeHorizontal, static_cast<int>(direction) % (kHandleDirectionCount / 2));
}

StageCursor RotateCursor(HandleDirection direction)
{
    return After(StageCursor::Rotate, static_cast<int>(direction));
}

StageCursor SkewCursor(HandleDirection direction)
{
    return After(StageCursor::Skew, static_cast<int>(direction));
}

QCursor ToQCursor(StageCursor cursor)
{
    const auto from = [cursor](StageCursor first) { return static_cast<int>(cursor) - static_cast<int>(first); };
    // Each test checks just the lower bound of its group, so the groups must be tried from the
    // last to the first. Skew starts at 55, so 56 is one step on and becomes "skew-se"; tested
    // against Rotate first, it would index past the eight direction names.
    if (cursor >= StageCursor::Skew)
        return Cursor(QStringLiteral("skew-") + kDirectionNames[from(StageCursor::Skew)]);
    if (cursor >= StageCursor::Rotate)
        return Cursor(QStringLiteral("rotate-") + kDirectionNames[from(StageCursor::Rotate)]);
    if (cursor >= StageCursor::Select)
        return Cursor(QString(kPictures[from(StageCursor::Select)]));
    return kSystemShapes[from(StageCursor::Arrow)];
}

} // namespace zanvo
