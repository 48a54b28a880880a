#pragma once

#include "framework/commands/Menus.h"
#include "framework/window/MouseAnchor.h"
#include "model/symbol/SceneObj.h"
#include "stage/timeline/TimelinePainter.h"
#include "stage/workspace/Observers.h"
#include "stage/workspace/Views.h"

#include <QAbstractScrollArea>
#include <QTimer>

namespace zanvo {

// Shows the scene or movie clip being edited: a row for each object, a column for each frame.
// It keeps no timeline of its own; the scroll position and the current frame belong to the one that it shows.
class CTimelineCtrl : public QAbstractScrollArea, public TimelineDisplay, private ActiveMovieObserver {
public:
    explicit CTimelineCtrl(QWidget* parent = nullptr);
    ~CTimelineCtrl() override;

    static CSceneObj* GetShownTimeline();
    TimelineGeometry GetGeometry() const;
    // Reads the movie again.
    void RefreshOwnerKind();
    void SetNamesWidth(int x);
    void ScrollFramesBy(int frames);
    // Plain text; empty where there is nothing to say.
    QString GetToolTipAt(QPoint point) const;
    int GetPlayHeadFrame() const { return m_playHeadFrame; }

    bool IsOn(Switch which) const override;
    void SetShowSeconds(bool on) override { SetSwitch(Switch::Seconds, on); }
    void SetShowWaveforms(bool on) override { SetSwitch(Switch::Waveforms, on); }
    void SetShowSceneOverlaps(bool on) override { SetSwitch(Switch::SceneOverlaps, on); }
    void SetShowFrameLabels(bool on) override { SetSwitch(Switch::FrameLabels, on); }
    Scale GetScale() const override;
    void SetScale(double frameWidth, double rowHeight) override;
    void SetPlayHeadFrame(int frame) override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Scroll, Splitter, Scrub, Effects, Events, Overlap, Rearrange, FrameRange };
    // The part of an effect's bar that is held.
    enum class Grip { Whole, Start, End, SettleMark };

    struct DraggedItem {
        WeakPtr<CZanvoObj> object;
        // From the pressed frame to the frame of the item that follows the pointer.
        int offset = 0;
    };

    // Everything from a press to its release.
    struct Gesture {
        WeakPtr<CSceneObj> timeline = {};
        Qt::MouseButton button = Qt::NoButton;
        Qt::KeyboardModifiers keys = {};
        QPoint press = {};
        QPoint pointer = {};
        // What the press becomes when the pointer moves away, and what it does when it is released first.
        Drag drag = Drag::None;
        bool started = false;
        std::function<void()> onClick = {};

        WeakPtr<CZanvoObj> pressedItem = {};
        Grip grip = Grip::Whole;
        std::vector<DraggedItem> items = {};
        // The top of the row from which the rows were last moved.
        int anchorY = 0;
        // The frame that was current when the ruler was pressed, for as long as it stays so.
        std::optional<int> scrubStart = {};
        // The scene whose overlap is dragged is the pressed item. The overlap follows the pointer from the anchor;
        // it grows to the right, or to the left for the bar of a later scene.
        int overlapStart = 0;
        int overlapAnchor = 0;
        int overlapDirection = 1;
        // An event drag holds back the rewriting of the script until the release.
        bool holdsScript = false;
        // Scrolling speeds up while the pointer stays at the edge of the screen, which spans these.
        int acceleration = 0;
        int screenLeft = 0;
        int screenRight = 0;

        bool IsRight() const { return button == Qt::RightButton; }
    };

    // What the last press toggled, which a double click takes back.
    struct Toggle {
        RowFlag flag = RowFlag::Hide;
        ToggledObjects objects = {};
    };

    const TimelineSummary& GetSummary(const CSceneObj& timeline) const;
    void Invalidate();
    void UpdateScrollBars();
    void SetSwitch(Switch which, bool on);
    void ApplyScale(double frameWidth, double rowHeight);

    // Presses (TimelineMouse.cpp).
    void OnButtonDown(CSceneObj& timeline);
    void OnCornerClick(CSceneObj& timeline);
    bool OnTogglePress(CSceneObj& timeline);
    void OnSplitterPress();
    void OnRulerPress(CSceneObj& timeline);
    void OnRulerScrub(CSceneObj& timeline, int x);
    void OnOverlapPress(CSceneObj& timeline);
    void OnRowsPress(CSceneObj& timeline);
    void OnNamePress(CSceneObj& timeline, CSymbolObj& object);
    void OnRearrangePress();
    // Returns the frame to go to.
    int OnEffectPress(CSymbolObj& object, int row, int frame);
    void OnEventPress(CSceneObj& timeline, int frame);
    void SelectPressedItem(CZanvoObj& item);
    // The object whose toggle in the column from left to right lies under the point, or null.
    CSymbolObj* HitTestNameColumn(int left, int right, QPoint point) const;
    CSymbolObj* HitTestShowColumn(QPoint point) const;
    CSymbolObj* HitTestLockColumn(QPoint point) const;
    CSymbolObj* HitTestOutlineColumn(QPoint point) const;
    void DoubleClickName(CSceneObj& timeline, QMouseEvent& event);
    void DoubleClickFrames(CSceneObj& timeline);
    // Only an effect that can change its length has edges to hold.
    Grip FindGrip(const CEffectObj& effect, int row, QPoint point) const;
    void SetEffectCursor(const CEffectObj& effect, int row, QPoint point);
    void UpdateHoverCursor(QPoint point);

    // Drags (TimelineDrags.cpp).
    void BeginDrag(CSceneObj& timeline);
    bool BeginEffectsDrag(CSceneObj& timeline);
    bool BeginEventsDrag(CSceneObj& timeline);
    void OnDragMove();
    void MoveEffectsDrag(CSceneObj& timeline, int frame);
    void MoveEventsDrag(CSceneObj& timeline, int frame);
    void MoveOverlapDrag();
    void MoveRearrangeDrag(CSceneObj& timeline);
    void OnRightDragMove(CSceneObj& timeline);
    int LimitToTimelineStart(int frame) const;
    void AutoScroll();
    void ScrollBeyondFrames();
    void StartAutoScroll();
    void OnAutoScrollTimer();
    void EndDrag();

    // Menus (TimelineMenus.cpp).
    void OnContextMenu(QPoint point);
    void ShowFramesMenu(const CSceneObj& timeline, QPoint screenPoint);
    void ShowNamesMenu(CSceneObj& timeline, QPoint screenPoint);
    void OnClearRightClickSelection();

    void OnObjectChanged(CZanvoObj&) override { Invalidate(); }
    void OnChildrenChanged(CZanvoObj&) override { Invalidate(); }
    void OnSelectionChanged(CZanvoObj&) override { viewport()->update(); }
    void OnExpandedChanged(CZanvoObj&) override { Invalidate(); }
    void OnScriptChanged(CSymbolObj&) override { Invalidate(); }
    void OnUpdateViews(ViewHint) override { Invalidate(); }
    void OnMovieReplacing() override;
    void OnMovieReplaced() override { Invalidate(); }

    TimelineGeometry m_metrics;
    // Every text of the control is in the first; the tips are in the second.
    QFont m_textFont;
    QFont m_tipFont;
    TimelineSwitches m_switches;
    mutable std::optional<TimelineSummary> m_summary;
    mutable const CSceneObj* m_summarised = nullptr;
    int m_playHeadFrame = kNoFrame;
    int m_wheelRemainder = 0;
    bool m_settingScrollBars = false;
    Gesture m_gesture;
    Toggle m_lastToggle;
    QTimer m_autoScroll;
    CMouseAnchorHolder m_mouseAnchor{*this};
};

// The current frame of the timeline being edited; a negative one is the start position, before the first frame.
void GoToFrame(CSceneObj& timeline, int frame);
void GoToFirstFrame();
void GoToLastFrame();
// By a frame or, with `second`, by a second. Stepping back from the first frame does nothing.
void StepBack(bool second);
void StepForward(bool second);
// The selected objects, effects or scripts; unlike the Delete command, never the characters of an edited text.
// What can be added to the shown timeline's current object: statements while nothing is selected, else effects.
MenuItems BuildObjectMenu(const CSceneObj& timeline);

} // namespace zanvo
