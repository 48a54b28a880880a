#pragma once

#include "framework/window/Pointer.h"

namespace zanvo {

class CViewWnd;

// One of the two rulers beside the stage, marked in stage pixels.
class StageRuler : public QWidget {
public:
    static constexpr int kThickness = 21;

    // In twips of the stage.
    struct Ticks {
        int minor;
        int medium;
        int label;
    };
    static Ticks TicksFor(double zoom);

    StageRuler(CViewWnd& view, Qt::Orientation orientation);

    void MoveMarker(int position) { m_marker->Move(position); }
    void HideMarker() { m_marker->hide(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CViewWnd& m_view;
    Qt::Orientation m_orientation;
    CRulerMarker* m_marker;
};

} // namespace zanvo
