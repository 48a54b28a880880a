#pragma once

#include "geometry/DoublePoint.h"

namespace zanvo {

// The two ends of a figure that is being dragged out, in whole twips of the object that will hold it.
struct FigureDrag {
    explicit FigureDrag(const CDoublePoint& press) : start(press), end(press) {}

    // With `carries`, the whole figure goes along.
    void MoveTo(const CDoublePoint& point, bool carries)
    {
        if (carries)
            start += point - end;
        end = point;
        moved = true;
    }

    CDoublePoint start;
    CDoublePoint end;
    // A drag step has come since the press.
    bool moved = false;
};

} // namespace zanvo
