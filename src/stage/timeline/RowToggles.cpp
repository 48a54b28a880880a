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

void DrawRowToggle(QPainter& painter, const QRect& square, const CSymbolObj& object, RowFlag flag, const QColor& mark)
{
    if (!GetRowFlag(&object, flag)) {
        const QRect dot(square.center(), QSize(2, 2));
        painter.fillRect(dot.adjusted(-1, 0, 1, 0), mark);
        painter.fillRect(dot.adjusted(0, -1, 0, 1), mark);
    } else if (flag == RowFlag::Outline) {
        painter.save();
        painter.setPen(
            QPen(CColor(object.GetOutlineColor(), 255).ToQColor(), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(square.adjusted(4, 4, -4, -4));
        painter.restore();
    } else {
        (flag == RowFlag::Hide ? Icon("view-hidden") : RowFlagIcon(flag)).paint(&painter, square);
    }
}

} // namespace zanvo
