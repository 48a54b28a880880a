#pragma once

#include "shapes/FillAssets.h"

namespace zanvo {

// A gradient as a plain value, for editors that copy and compare it.
struct GradientValue {
    struct Stop {
        CColor color;
        int ratio = 0;

        bool operator==(const Stop&) const = default;
    };
    using Stops = std::vector<Stop>;

    static GradientValue Of(const CGradient& gradient);
    void StoreIn(CGradient& gradient) const;
    CSmartHandle<CGradient> MakeGradient() const;

    bool operator==(const GradientValue&) const = default;

    // In order of their ratios.
    Stops stops{{CColor(0, 0, 0), 0}, {CColor(255, 255, 255), 255}};
    bool radial = false;
};

} // namespace zanvo
