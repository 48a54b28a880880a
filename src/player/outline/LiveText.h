#pragma once

#include "geometry/Color.h"
#include "player/fixed/FixedMatrix.h"
#include "player/render/QuadCurve.h"
#include "shapes/Outline.h"

#include <QPoint>

#include <memory>
#include <mutex>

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

    // The curves that the letters became on the screen, in runs of one colour, for the last few places that the text
    // was drawn at. The copies of a text whose letters stay the same share them, so that the picture of the stage,
    // made again after another object changed, need not turn every letter of every copy into curves again. Only the
    // letters that reach the area where curves count are kept.
    struct Drawn {
        struct Run {
            CColor color;
            std::vector<QuadCurve> curves;
        };
        struct Place {
            FixedMatrix matrix;
            // The area, in output units, beyond which letters were left out.
            TwipRect nearby;
            std::vector<Run> runs;
        };
        // Enough for the copies that a movie clip usually holds; each keeps only what was on the screen. Beyond the
        // number of curves, about a hundred megabytes of them, only the place drawn last is kept.
        static constexpr size_t kKeptPlaces = 16;
        static constexpr size_t kKeptCurves = size_t(1) << 22;

        std::mutex mutex;
        // The most recently drawn first.
        std::vector<Place> places;
    };

    std::vector<Letter> letters;
    std::shared_ptr<Drawn> drawn = std::make_shared<Drawn>();
};

} // namespace zanvo
