#pragma once

#include "geometry/ColorTransform.h"

namespace zanvo {

// A colour transform with the two modes in which an editor shows it.
struct TintValues {
    enum class AlphaMode { Unchanged, Transparent, Custom, Advanced };
    enum class ColorMode { Unchanged, Black, White, Custom, Advanced };

    static int PercentOf(int multiplyTerm);
    static int TermOf(int percent);

    // Takes the simplest modes that can show the terms, but never leaves Custom or Advanced for a simpler one.
    void FitModes();
    // Each brings the terms into the form that the mode can show.
    void ApplyAlphaMode();
    void ApplyColorMode();
    // The colour that is mixed in; its alpha is the strength.
    CColor GetTintColor() const;
    void SetTintColor(const CColor& color);

    bool operator==(const TintValues&) const = default;

    CColorTransform terms;
    AlphaMode alphaMode = AlphaMode::Unchanged;
    ColorMode colorMode = ColorMode::Unchanged;
};

} // namespace zanvo
