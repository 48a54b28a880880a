#pragma once

#include "geometry/Color.h"
#include "shapes/Outline.h"

#include <QPoint>

#include <memory>

namespace zanvo {

// A text as the stage shows it: the entry of LiveObjects that a LiveText tag refers to.
struct LiveText {
    struct Letter {
        // On an em square of 1024 units, with the origin on the baseline. The edges' styles do not count.
        std::shared_ptr<const Outline> outline;
        // The outline's units are twentieths of those.
        bool inTwentieths = true;
        // In twips.
        QPoint position;
        // In points.
        double size = 0;
        CColor color;
    };

    std::vector<Letter> letters;
};

} // namespace zanvo
