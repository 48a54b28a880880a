#pragma once

#include "geometry/Color.h"
#include "player/fixed/FixedMatrix.h"
#include "player/render/QuadCurve.h"
#include "shapes/Outline.h"

#include <QPoint>

#include <memory>
#include <mutex>
#include <optional>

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

        bool operator==(const Letter&) const = default;
    };

    // The curves that the letters became on the screen with the matrix that they were last drawn with, in runs of
    // one colour. The copies of a text whose letters stay the same share them, so that the picture of the stage,
    // made again after another object changed, need not turn every letter of every text into curves again.
    struct Drawn {
        struct Run {
            CColor color;
            std::vector<QuadCurve> curves;
        };

        std::mutex mutex;
        std::optional<FixedMatrix> matrix;
        std::vector<Run> runs;
    };

    std::vector<Letter> letters;
    std::shared_ptr<Drawn> drawn = std::make_shared<Drawn>();
};

} // namespace zanvo
