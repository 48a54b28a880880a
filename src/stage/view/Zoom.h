#pragma once

namespace zanvo {

constexpr double kZoomStep = 1.5;
constexpr double kMinZoom = 0.001;
constexpr double kMaxZoom = 999.99;
constexpr double kMaxPreviewZoom = 10;

// How a movie is shown when it is opened: any value other than 100 % fits the stage.
enum class InitialZoom { FitStage = 1, ActualSize = 2 };
InitialZoom GetInitialZoomSetting();
void SetInitialZoomSetting(InitialZoom value);

} // namespace zanvo
