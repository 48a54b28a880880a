#pragma once

#include <QRect>

#include <optional>

class QWidget;

namespace zanvo {

class CViewWnd;

// What the workspace and the view commands need of the stage view.
class StageView {
public:
    enum class Switch { Rulers, AntiAlias, AutoAdjustZoom };
    enum class Fit { Stage, Selection };

    virtual ~StageView() = default;

    virtual CViewWnd* AsViewWnd() = 0;
    // The widget that takes the keys.
    virtual QWidget* StageWidget() = 0;
    virtual bool IsPreviewActive() const = 0;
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
    virtual void SetOn(Switch which, bool on) = 0;
    virtual double GetZoomFactor() const = 0;
    // Keeps the middle of the view in place.
    virtual void SetZoomFactor(double factor) = 0;
    virtual bool CanZoomIn() const = 0;
    virtual bool CanZoomOut() const = 0;
    // Without a selection all objects are fitted, and without objects the stage. `always` also forgets the pointer's
    // history.
    virtual void FitInWindow(Fit what, bool always) = 0;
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
