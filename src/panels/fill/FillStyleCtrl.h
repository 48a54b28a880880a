#pragma once

#include "shapes/GradientValue.h"

#include <QWidget>

#include <optional>

namespace zanvo {

// The gradient editor: a band of colour with a marker for each stop. A click on the band adds a stop, a click on a
// marker recolours it, and a marker that is dragged beyond an end is removed.
class CFillStyleCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CFillStyleCtrl(QWidget* parent = nullptr);

    const GradientValue::Stops& Value() const { return m_stops; }
    void SetValue(const GradientValue::Stops& stops);

    // While Committed is being emitted: the change in words, and whether it carries on from the last one, as the
    // steps of a drag do. The text is empty at any other time.
    const QString& ChangeText() const { return m_changeText; }
    bool ContinuesChange() const { return m_continuesChange; }

    QPoint MarkerPoint(int ratio) const;
    QSize sizeHint() const override;

signals:
    void Committed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Press {
        QPoint point;
        GradientValue::Stop stop;
        int index = 0;
        // The gradient without that stop.
        GradientValue::Stops others;
        bool dragging = false;
        bool changed = false;
    };

    QRect Band() const;
    int RatioAt(int x, Qt::KeyboardModifiers keys = {}) const;
    QPolygon Marker(int ratio) const;
    int HitTest(QPoint point) const;
    bool IsFull() const;

    void Commit(GradientValue::Stops stops, const QString& text, bool continues = false);
    void DragTo(int x, Qt::KeyboardModifiers keys);
    void AddStop(int ratio);
    void EditStopColor(int index);
    void EditStopDetails(int index);

    GradientValue::Stops m_stops = GradientValue().stops;
    std::optional<Press> m_press;
    QString m_changeText;
    bool m_continuesChange = false;
};

} // namespace zanvo
