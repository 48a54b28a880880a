/*
 * Draws grids of colour cells and turns mouse events into signals. The subclasses fill the cell
 * list in their constructors through AddCell, which also grows the widget to fit; painting, tips
 * and hit tests then work from that one list. The grid doesn't frame a picked cell by itself: the
 * owner answers Picked by calling SetColor.
 */
#include "panels/color/ColorPalette.h"

#include "framework/look/Drawing.h"
#include "geometry/WebSafe.h"
#include "panels/color/ColorStores.h"
#include "platform/StringTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_COLOR_PALETTE, 2100, "Shift click to keep color chooser open");
ZANVO_TEXT(IDS_TIP_RECENT_COLORS, 2025, "Recently-used colors");

constexpr QRgb kStripColours[] = {0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
                                  0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
constexpr int kLevels = GetWebSafeLevels().size();
// With six web-safe levels, three blocks of six columns plus the strip make 19 columns, which is
// kColumns, and two rows of blocks make 12 rows, the length of the strip.
constexpr int kBlocksAcross = 3;
// The scroll bar takes the place of one column.
constexpr int kRecentColumns = ColorGrid::kColumns - 1;
constexpr int kRecentRowsShown = 2;

} // namespace

ColorGrid::ColorGrid()
{
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFixedSize(0, 0);
}

// Cells are one pixel larger than their pitch, so neighbours share a border line: column 0 covers
// x 0 to 14 and column 1 covers 14 to 28. On a shared line CellAt returns the cell that was added
// first. Add cells before any hover, since m_hovered points into m_cells and growing the vector
// may move its elements.
void ColorGrid::AddCell(int column, int row, const CColor& color, const QString& tip)
{
    const QRect rect(column * kCellSize, row * kCellSize, kCellSize + 1, kCellSize + 1);
    m_cells.push_back({rect, color, tip});
    setFixedSize(size().expandedTo({rect.right() + 1, rect.bottom() + 1}));
}

void ColorGrid::SetColor(const CColor& color)
{
    m_color = color;
    update();
}

QRect ColorGrid::CellRectOf(const CColor& color) const
{
    const auto cell = std::ranges::find(m_cells, color, &Cell::color);
    return cell == m_cells.end() ? QRect() : cell->rect;
}

const ColorGrid::Cell* ColorGrid::CellAt(QPoint point) const
{
    const auto cell = std::ranges::find_if(m_cells, [point](const Cell& each) { return each.rect.contains(point); });
    return cell == m_cells.end() ? nullptr : &*cell;
}

void ColorGrid::Hover(const Cell* cell)
{
    // Moves within one cell stop here, so Hovered comes once per entry. Going straight from one
    // cell to another emits Hovered again without a HoverEnded between.
    if (std::exchange(m_hovered, cell) == cell)
        return;
    update();
    if (cell)
        emit Hovered(cell->color);
    else
        emit HoverEnded();
}

bool ColorGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const Cell* cell = CellAt(help->pos()))
        QToolTip::showText(help->globalPos(), cell->tip, this, cell->rect);
    return true;
}

void ColorGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const Cell& cell : m_cells) {
        const QRect inside = cell.rect.adjusted(1, 1, -1, -1);
        // The frame compares RGB alone, so cells that differ just in alpha are framed together.
        const bool framed =
            &cell == m_hovered || (!m_color.IsUndefined() && cell.color.GetColorRef() == m_color.GetColorRef());
        painter.fillRect(cell.rect, Qt::black);
        if (framed) {
            painter.fillRect(inside, Qt::white);
            painter.fillRect(inside.adjusted(1, 1, -1, -1), Qt::black);
        }
        // A framed cell is nested from the outside in: 15 pixels of black, 13 of white, 11 of
        // black and a swatch of 9. An unframed swatch fills the 13 pixels inside the border.
        DrawColourSwatch(painter, framed ? inside.adjusted(2, 2, -2, -2) : inside, cell.color.ToQColor());
    }
}

void ColorGrid::mouseMoveEvent(QMouseEvent* event)
{
    Hover(CellAt(event->position().toPoint()));
}

void ColorGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const Cell* cell = CellAt(event->position().toPoint()))
        emit Picked(cell->color, event->modifiers());
    else
        emit Missed();
}

// Qt delivers the first release before the double click, so Picked has already gone out for the
// cell when DoubleClicked follows. That is why the signal carries no colour.
void ColorGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (CellAt(event->position().toPoint()))
        emit DoubleClicked();
}

void ColorGrid::leaveEvent(QEvent*)
{
    Hover(nullptr);
}

CColorPaletteButton::CColorPaletteButton()
{
    const auto add = [this](int column, int row, const CColor& color) {
        AddCell(column, row, color, DescribeColour(color) + u'\n' + IDS_TIP_COLOR_PALETTE.Text());
    };
    for (int row = 0; const QRgb rgb : kStripColours)
        add(0, row++, CColor(QColor(rgb)));
    for (int green = 0; green < kLevels; ++green) {
        for (int blue = 0; blue < kLevels; ++blue) {
            for (int red = 0; red < kLevels; ++red) {
                // Each block holds one green level, with red running across and blue down. With
                // six levels, green 4, red 2 and blue 5 land in column 1 + 1 * 6 + 2 = 9 and row 1
                // * 6 + 5 = 11.
                add(1 + green % kBlocksAcross * kLevels + red, green / kBlocksAcross * kLevels + blue,
                    {GetWebSafeLevels()[red], GetWebSafeLevels()[green], GetWebSafeLevels()[blue]});
            }
        }
    }
}

MRUColorPaletteButton::MRUColorPaletteButton(ColorUse use)
{
    int count = 0;
    const auto add = [&](const CColor& color, const QString& tip) {
        // Cells fill row by row: with 18 columns, the cell with index 20 goes to column 2 of row
        // 1.
        AddCell(count % kRecentColumns, count / kRecentColumns, color, tip);
        ++count;
    };
    if (use == ColorUse::Interface) {
        for (const NamedColour& standard : StandardColours())
            add({standard.color, 255}, standard.name);
    } else {
        for (const CColor& color : RecentColours())
            add(color, DescribeColour(color) + u'\n' + IDS_TIP_RECENT_COLORS.Text());
    }
}

QScrollArea* MRUColorPaletteButton::InScrollArea()
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The 18 columns need 253 of the 267 pixels, which leaves 14 for the scroll bar. One scroll
    // step is one row.
    area->setFixedSize(kColumns * kCellSize + 1, kRecentRowsShown * kCellSize + 1);
    area->verticalScrollBar()->setSingleStep(kCellSize);
    // The scroll area now owns this grid and deletes it, so the caller has to place the returned
    // area in a layout and not the grid itself.
    area->setWidget(this);
    return area;
}

} // namespace zanvo
