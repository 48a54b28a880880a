/*
 * Draws the outline, lock and show toggles of a timeline row and supplies the icon and tip of
 * their columns. Each toggle function cuts a square off the caller's rectangle, asks
 * DrawsOwnToggle whether to go on, then paints the flag's state or the marker. As each call
 * shortens that rectangle, the order of calls decides where the columns stand.
 */
#include "stage/timeline/RowToggles.h"

#include "framework/look/Icons.h"
#include "model/symbol/SymbolObj.h"
#include "platform/StringTable.h"
#include "stage/timeline/TimelinePainter.h"

#include <QPainter>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ROW_TOGGLE_SHOW, 731, "Show/hide");
ZANVO_TEXT(IDS_ROW_TOGGLE_LOCK, 726, "Lock/unlock");
ZANVO_TEXT(IDS_ROW_TOGGLE_OUTLINE, 733, "Toggle outline view");

struct Column {
    const char* icon;
    const ResString& tip;
};

// In the order of RowFlag.
constexpr Column kColumns[] = {
    {"view-visible", IDS_ROW_TOGGLE_SHOW},
    {"object-locked", IDS_ROW_TOGGLE_LOCK},
    {"column-outline", IDS_ROW_TOGGLE_OUTLINE},
};

QRect Shrunk(const QRect& rect, int margin)
{
    return rect.adjusted(margin, margin, -margin, -margin);
}

bool IsOwnFlagOn(const CSymbolObj& object, RowFlag flag)
{
    // A flag set on an object without visual content counts as off, so the marker is painted for
    // it.
    return GetRowFlag(&object, flag) && object.HasVisualContent();
}

// A header shows the column's icon in the cell; an object that is open for editing shows nothing.
bool DrawsOwnToggle(QPainter& painter, QRect cell, RowFlag flag, const CSymbolObj& object, bool header)
{
    if (header)
        DrawIconInRect(painter, RowFlagIcon(flag), cell);
    return !header && !object.IsExpanded();
}

void DrawFlagIcon(QPainter& painter, QRect place, RowFlag flag, const CSymbolObj& object, const QIcon& on,
                  const QColor& marker)
{
    if (IsOwnFlagOn(object, flag))
        DrawIconInRect(painter, on, place);
    else
        DrawToggleMarker(painter, place, marker);
}

} // namespace

QIcon RowFlagIcon(RowFlag flag)
{
    return Icon(kColumns[static_cast<int>(flag)].icon);
}

QString RowFlagTip(RowFlag flag)
{
    return kColumns[static_cast<int>(flag)].tip;
}

void DrawToggleMarker(QPainter& painter, const QRect& rect, const QColor& color)
{
    // The centre is taken from the edges beyond the rectangle, so that an even side puts it right of and below the
    // middle line.
    const QPoint centre((rect.left() + rect.right() + 1) / 2, (rect.top() + rect.bottom() + 1) / 2);
    // For a 12 pixel square at 0 the edges are 0 and 11 and the centre is 6: the middle covers 6
    // and 7, and each bar runs from 5 to 8.
    const QRect middle(centre, QSize(2, 2));
    painter.fillRect(middle.adjusted(-1, 0, 1, 0), color);
    painter.fillRect(middle.adjusted(0, -1, 0, 1), color);
}

QRect DrawOutlineToggle(QPainter& painter, QRect& rect, const QColor& fill, const QColor& marker,
                        const CSymbolObj& object, bool header)
{
    const QRect cell = TrimTrailingSquare(rect);
    if (!DrawsOwnToggle(painter, cell, RowFlag::Outline, object, header))
        return cell;
    const QRect place = Shrunk(cell, 2);
    if (IsOwnFlagOn(object, RowFlag::Outline)) {
        // The fill goes on second and leaves a ring two pixels wide: a 16 pixel cell gives a place
        // of 12, an outline square of 10 and an inner one of 6.
        painter.fillRect(Shrunk(place, 1), CColor(object.GetOutlineColor(), 255).ToQColor());
        painter.fillRect(Shrunk(place, 3), fill);
    } else {
        DrawToggleMarker(painter, place, marker);
    }
    return cell;
}

QRect DrawLockToggle(QPainter& painter, QRect& rect, const QColor&, const QColor& marker, const CSymbolObj& object,
                     bool header)
{
    // The square is cut off and returned even when nothing is drawn in it, which keeps the columns
    // aligned from row to row.
    const QRect cell = TrimTrailingSquare(rect);
    if (DrawsOwnToggle(painter, cell, RowFlag::Lock, object, header))
        DrawFlagIcon(painter, Shrunk(cell, 1), RowFlag::Lock, object, RowFlagIcon(RowFlag::Lock), marker);
    return cell;
}

QRect DrawShowToggle(QPainter& painter, QRect& rect, const QColor&, const QColor& marker, const CSymbolObj& object,
                     bool header)
{
    const QRect cell = TrimTrailingSquare(rect);
    // The icon for a set flag differs here from RowFlagIcon, which gives the visible one for the
    // header.
    if (DrawsOwnToggle(painter, cell, RowFlag::Hide, object, header))
        DrawFlagIcon(painter, Shrunk(cell, 1), RowFlag::Hide, object, Icon("view-hidden"), marker);
    return cell;
}

} // namespace zanvo
