#pragma once

#include "framework/window/Pointer.h"

namespace zanvo {

class CViewWnd;

// One of the two rulers beside the stage, marked in stage pixels.
class StageRuler : public QWidget {
public:
    // In twips of the stage.
    struct Ticks {
        int minor;
        int medium;
        int label;
    };
    // The extents are those of the ruler in the twips of the stage, along it and across it.
    static Ticks TicksFor(int along, int across);

    // The step of the smallest ticks that the ruler shows now, which Shift snaps guides to.
    int MinorStep() const;
    StageRuler(CViewWnd& view, Qt::Orientation orientation);

    // Four pixels more than a scroll bar of the view, across the ruler.
    int Thickness() const;

    void MoveMarker(int position) { m_marker->Move(position); }
    void HideMarker() { m_marker->hide(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ticks CurrentTicks() const;

    CViewWnd& m_view;
    Qt::Orientation m_orientation;
    CRulerMarker* m_marker;
};

} // namespace zanvo
