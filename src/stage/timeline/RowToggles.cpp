#include "stage/timeline/RowToggles.h"

#include "framework/look/Icons.h"
#include "model/symbol/SymbolObj.h"
#include "platform/StringTable.h"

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
    const QRect middle(centre, QSize(2, 2));
    painter.fillRect(middle.adjusted(-1, 0, 1, 0), color);
    painter.fillRect(middle.adjusted(0, -1, 0, 1), color);
}

void DrawRowToggle(QPainter& painter, const QRect& square, const CSymbolObj& object, RowFlag flag, const QColor& mark,
                   const QColor& background)
{
    const auto shrunk = [](const QRect& rect, int margin) { return rect.adjusted(margin, margin, -margin, -margin); };
    const QRect place = shrunk(square, flag == RowFlag::Outline ? 2 : 1);
    if (!GetRowFlag(&object, flag))
        DrawToggleMarker(painter, place, mark);
    else if (flag == RowFlag::Outline) {
        painter.fillRect(shrunk(place, 1), CColor(object.GetOutlineColor(), 255).ToQColor());
        painter.fillRect(shrunk(place, 3), background);
    } else {
        (flag == RowFlag::Hide ? Icon("view-hidden") : RowFlagIcon(flag)).paint(&painter, place);
    }
}

} // namespace zanvo
