#pragma once

#include "stage/view/Zoom.h"

#include <QRect>

#include <optional>

class QWidget;

namespace zanvo {

class CViewWnd;

// What the workspace and the view commands need of the stage view.
class StageView {
public:
    enum class Switch { Rulers, AntiAlias, AutoAdjustZoom };

    virtual ~StageView() = default;

    virtual CViewWnd* AsViewWnd() = 0;
    // The widget that takes the keys.
    virtual QWidget* StageWidget() = 0;
    virtual bool IsPreviewing() const = 0;
    virtual bool HasMouseCapture() const = 0;
    // A press on the stage that is not yet known to be a drag.
    virtual bool IsPressUndecided() const { return false; }

    // Brings the scroll bars up to date and repaints the area (window pixels), or everything without one.
    virtual void RedrawStage(std::optional<QRect> area, bool immediate) = 0;
    // Scroll bars hold still while this is off.
    virtual void EnableScrollBarUpdates(bool /*enable*/) {}
    virtual void RefreshRulers() {}
    // A movie is shown for the first time.
    virtual void ApplyInitialZoom() {}
    // An edit has ended a preview that asked to be started again.
    virtual void RestartPreview() {}
    // The widget that had the keys when an edit ended the preview gets them back when it starts again.
    virtual void KeepFocusForRestart(QWidget* /*focused*/) {}

    virtual bool IsOn(Switch which) const = 0;
    // Each keeps its switch in the settings.
    virtual void SetShowRuler(bool show) = 0;
    virtual void SetAntiAlias(bool on) = 0;
    // Fits the view to what it showed before the layout changed, when it is turned on.
    virtual void ToggleAutoAdjustZoomPan() = 0;
    virtual double GetZoomFactor() const = 0;
    // Keeps the stage point in the middle of the view in place.
    virtual void SetZoomKeepingCentre(double zoom) = 0;
    void ZoomIn() { SetZoomKeepingCentre(GetZoomFactor() * kZoomStep); }
    void ZoomOut() { SetZoomKeepingCentre(GetZoomFactor() * (1 / kZoomStep)); }
    virtual bool CanZoomIn() const = 0;
    virtual bool CanZoomOut() const = 0;
    // 100 %, with the middle of the stage in the middle of the view.
    virtual void ZoomActualSize() = 0;
    virtual void ZoomToStage() = 0;
    // The selected objects of what is edited, else all of them, else the stage.
    virtual void ZoomToObjects() = 0;
    // What the pointer did before no longer says where the user was looking.
    virtual void ResetPointerHistory() {}
};

// What the display commands need of the timeline control.
class TimelineDisplay {
public:
    enum class Switch { Seconds, Waveforms, SceneOverlaps, FrameLabels };

    virtual ~TimelineDisplay() = default;

    virtual bool IsOn(Switch which) const = 0;
    // Each keeps its switch in the settings and redraws the timeline.
    virtual void SetShowSeconds(bool on) = 0;
    virtual void SetShowWaveforms(bool on) = 0;
    virtual void SetShowSceneOverlaps(bool on) = 0;
    virtual void SetShowFrameLabels(bool on) = 0;
    struct Scale {
        double frameWidth = 1;
        double rowHeight = 1;
    };

    // Of the standard frame width and row height, as the whole pixels of a frame or row show it.
    virtual Scale GetScale() const = 0;
    // 0 leaves a scale as it is.
    virtual void SetScale(double frameWidth, double rowHeight) = 0;
    // The frame that a preview shows, counted from the start of what it plays; -1 when it has ended.
    virtual void SetPlayHeadFrame(int /*frame*/) {}
};

} // namespace zanvo
