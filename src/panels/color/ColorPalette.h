#pragma once

#include "panels/color/ColorButton.h"

#include <QWidget>

class QScrollArea;

namespace zanvo {

// A grid of colours to point at and click.
class ColorGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellSize = 14;
    static constexpr int kColumns = 19;

    // Cells of this colour are framed.
    void SetColor(const CColor& color);
    // Where the first cell of the colour is; null when there is none.
    QRect CellRectOf(const CColor& color) const;

signals:
    void Hovered(const CColor& color);
    void HoverEnded();
    void Picked(const CColor& color, Qt::KeyboardModifiers keys);
    void DoubleClicked();
    // A click between or beyond the cells.
    void Missed();

protected:
    struct Cell {
        QRect rect;
        CColor color;
        QString tip;
    };

    ColorGrid();
    void AddCell(int column, int row, const CColor& color, const QString& tip);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const Cell* CellAt(QPoint point) const;
    void Hover(const Cell* cell);

    std::vector<Cell> m_cells;
    const Cell* m_hovered = nullptr;
    CColor m_color = CColor::Undefined();
};

// The web-safe colours, beside a strip of greys and primaries.
class CColorPaletteButton : public ColorGrid {
public:
    CColorPaletteButton();
};

// The recent colours with their alpha, or for the interface the standard ones.
class MRUColorPaletteButton : public ColorGrid {
public:
    explicit MRUColorPaletteButton(ColorUse use);

    // A frame of two rows that takes the palette over and scrolls it.
    QScrollArea* InScrollArea();
};

} // namespace zanvo
