#pragma once

#include "platform/Settings.h"

namespace zanvo {

constexpr double kZoomStep = 1.5;
constexpr double kMinZoom = 0.001;
constexpr double kMaxZoom = 999.99;
constexpr double kMaxPreviewZoom = 10;

enum class InitialZoom { FitStage = 1, ActualSize = 2 };
inline constexpr Option<InitialZoom> kOptionInitialZoom{u"Settings", u"InitialZoom", InitialZoom::FitStage};

} // namespace zanvo
