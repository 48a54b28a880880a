#pragma once

#include "effects/text/CameraSettings.h"

namespace zanvo {

// The page of a camera effect: its own settings, and the letters' appearance, of which the settings list what it uses.
template <class Settings, EffectPageId kId>
struct CameraEffectValues : Settings {
    static constexpr EffectPageId kPage = kId;

    LetterAppearance letters;

    void ListParameters(ParameterTable& table) { Settings::ListParameters(table, letters); }
    bool operator==(const CameraEffectValues&) const = default;
};

} // namespace zanvo
