#pragma once

#include "framework/window/MouseAnchor.h"
#include "stage/tools/ToolView.h"
#include "stage/view/GuideDrag.h"
#include "stage/view/StagePicture.h"
#include "stage/workspace/Observers.h"
#include "stage/workspace/Views.h"

#include <QAbstractScrollArea>
#include <QPointer>

class QScrollBar;

namespace zanvo {

class CSwf;
class CZanvoTool;
class StagePreview;
class StageRuler;

// Shows the stage of the active movie and hands the mouse and the keys to the current tool.
// Zoom and scroll belong to the movie, or to the movie clip that is being edited.
class CViewWnd : public QAbstractScrollArea, public StageView, public ToolView, private ActiveMovieObserver {
public:
    explicit CViewWnd(QWidget* parent = nullptr);
    ~CViewWnd() override;

    CViewWnd* AsViewWnd() override { return this; }
    QWidget* StageWidget() override { return this; }
    bool IsPreviewing() const override { return m_preview != nullptr; }
    bool HasMouseCapture() const override;
    bool IsPressUndecided() const override;
    bool IsOn(Switch which) const override;
    void SetShowRuler(bool show) override;
    void SetAntiAlias(bool on) override;
    void ToggleAutoAdjustZoomPan() override;

    CDocObj* GetDocObj() const override;
    QWidget* GetCanvas() const override { return viewport(); }
    QRect GetClientRect() const override { return viewport()->rect(); }
    bool ContainsScreenPoint(QPoint screenPoint) const;
    bool HasKeyboard() const override { return hasFocus(); }
    bool IsFocusInWindow() const override { return window()->focusWidget() == this; }
    const MouseInput& GetPointer() const override { return m_pointer; }
    Qt::KeyboardModifiers GetHeldModifiers() const override;
    void SendHeldKey(int key, bool down) override;
    void SetToolCursor(StageCursor cursor) override;
    StageCursor GetToolCursor() const override { return m_cursor; }

    // Painting (ViewPainting.cpp).
    void RedrawStage(std::optional<QRect> area, bool immediate) override;
    void UpdateOverlay() override { viewport()->update(); }
    void RefreshRulers() override;
    const StagePicture& GetPicture() const { return m_picture; }

    // Geometry, in twips (ViewZoom.cpp).
    CDoublePoint GetClientSizeTwips() const;
    // Of 2048 x 2048 pixels without a movie.
    CDoublePoint GetMovieSizeTwips() const;
    // A movie clip is edited with its origin in the middle of the stage.
    CDoublePoint GetStageTopLeft() const;
    CDoublePoint GetStageBottomRight() const;
    CDoublePoint GetStageCentre() const;
    CDoubleRect GetStageRect() const { return {GetStageTopLeft(), GetStageBottomRight()}; }
    // The same, times the scale of the view: in the twips of the view, before its translation.
    CDoublePoint GetZoomedMovieSize() const;
    CDoublePoint GetZoomedStageTopLeft() const;
    CDoublePoint GetZoomedStageBottomRight() const;
    // How much of the stage the view has room for.
    CDoublePoint GetVisibleStageSize() const;
    CDoubleRect GetVisibleStageRect() const;
    // The movie's own object matrix; the identity without a movie.
    CMatrix3 GetDocumentMatrix() const;

    // Zoom and scroll (ViewZoom.cpp).
    CMatrix3 GetViewMatrix() const override;
    double GetZoomFactor() const override { return GetZoom(); }
    void SetZoomKeepingCentre(double zoom) override { SetZoomAt(zoom, GetCentreStagePoint()); }
    bool CanZoomIn() const override;
    bool CanZoomOut() const override;
    void SetZoomAt(double zoom, const CDoublePoint& stageCenter) override;
    void ZoomActualSize() override { SetZoomAt(1, GetStageCentre()); }
    void ZoomToRect(const CDoubleRect& stageRect) override;
    void ZoomToStage() override { ZoomToRect(GetStageRect()); }
    void ZoomToObjects() override;
    void ResetPointerHistory() override;
    void ApplyInitialZoom() override;
    void ScrollTo(const CDoublePoint& translation) override;
    // Where a scroll request of the bar (a slider action) takes the view from `position` (pixels), in twips. A line
    // is 5 pixels; steps back go on past the start of the range, steps forward stop at the last page.
    static double ComputeScrollPosition(const QScrollBar& bar, int code, double position);
    // The desktop's wheel turns more lines a notch than the bar shows: a notch is a page.
    static bool ScrollsPagePerNotch(const QScrollBar& bar);
    void EnableScrollBarUpdates(bool enable) override;

    // Guides (ViewGuides.cpp).
    std::optional<GuideRef> HitTestGuides(QPoint point, bool force) const override;
    void BeginGuideDrag(GuideRef guide) override;
    bool IsDraggingGuide() const override { return m_guideDrag.has_value(); }
    StageRuler& GetRuler(Qt::Orientation orientation) const;

    // Playing (Playback.cpp). The movie ends a preview, through EndDirectEditing.
    void StartPreview(CSwf& swf);
    // On, the view makes a new player; off, it ends the one there is.
    void SetPreviewMode(bool on);
    void RestartPreview() override;
    void KeepFocusForRestart(QWidget* focused) override;
    StagePreview* GetPreview() const { return m_preview; }
    // The movie's own settings for the player; the menu shows unless the movie turns it off.
    bool GetMovieMenuProperty() const;
    QString GetMovieQualityProperty() const;
    QString GetMovieWModeProperty() const;

    // The context menu (ViewMenu.cpp).
    // The guide under the stage menu's last click (-1 none), and that click.
    int GetMenuGuideIndex() const { return m_menuPlace.guide ? m_menuPlace.guide->index : -1; }
    bool IsMenuGuideDocumentLevel() const { return m_menuPlace.guide && m_menuPlace.guide->documentLevel; }
    QPoint GetMenuGuidePoint() const { return m_menuPlace.point; }
    // Set while Paste Here runs.
    const std::optional<QPoint>& GetPasteHerePoint() const { return m_pasteHerePoint; }

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Content dragged from the library.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void OnSelectionChanged(CZanvoObj&) override { UpdateOverlay(); }
    void OnMovieReplacing() override;
    void OnEndPreview() override;

    // Null while there is no timeline to edit, or the movie is being read or written.
    CDocObj* GetEditableMovie() const;
    // Null also during a preview.
    CZanvoTool* GetTool() const;
    void TrackPointer(const QMouseEvent& event);
    // Other buttons are held back while the left one is down.
    bool WaitsForLeftButton(const QMouseEvent& event);
    KeyInput TrackKey(const QKeyEvent& event, bool down);
    void MoveRulerMarkers();
    void ShowPointerStatus();
    void LoseCapture();
    // The keyboard has gone elsewhere: what it held is no longer known.
    void ForgetHeldKeys();

    void LayOutRulers();
    void PaintRulerFrame();
    void OnRulerMouse(Qt::Orientation ruler, const QMouseEvent& event);
    // What the pointer does to a guide while the button is down, and when it is let go.
    void DragGuide();
    void DropGuide();
    // Of the guide that the drag holds, or is about to make.
    void CreateGuideAt(bool horizontal);
    void EndGuideDrag();
    void MoveDraggedGuide();
    void DeleteDraggedGuide();

    void DrawRegistrationMark(QPainter& painter, const CDocObj& movie) const;
    void DrawGuides(QPainter& painter, const CDocObj& movie) const;

    // In twips of the view: half its size, in whole pixels.
    CDoublePoint GetClientCentre() const;
    CDoublePoint GetCentreStagePoint() const;
    CMatrix3 CenteredMatrix(double zoom, const CDoublePoint& stageCenter) const;
    // A playing movie is shown at no more than 1000 %.
    double LimitZoom(double zoom) const;
    double FittingZoom(const CDoubleRect& stageRect) const;
    void SetViewMatrix(const CMatrix3& matrix);
    // With `save` the movie keeps what the view shows, for a later fit to the layout.
    void SetZoom(double zoom, const CDoublePoint& stageCentre, bool save);
    void CentreOnStagePoint(const CDoublePoint& point, bool save);
    void CentreOnWindowPoint(const CDoublePoint& windowTwips);
    void SaveVisibleRect();
    bool AutoAdjustZoomPan();
    void RefitAfterResize();
    void KeepCentreOnResize();
    void UpdateScrollBars();
    // In pixels: Qt's bar ends where the last page of the range starts.
    void SetScrollBarInfo(QScrollBar& bar, int min, int max, int page, int position);
    void OnScrollAction(QScrollBar& bar, int action);
    void FitPlayerControl();
    void CreatePlayerControl();
    // Ends the movie at once.
    void ResetPlayerControl();
    // The edge of a running preview; the rulers, or the shaded line that stands for them, lie inside it.
    void SetPreviewEdge(bool on);

    void SelectForMenu();
    void ShowStageMenu(bool overObject);

    // Where the stage's menu was last opened, in the pixels of the view.
    struct MenuPlace {
        QPoint point;
        std::optional<GuideRef> guide;
    };

    StagePicture m_picture;
    StagePreview* m_preview = nullptr;
    StageRuler* m_topRuler;
    StageRuler* m_leftRuler;
    CMouseAnchorHolder m_mouseAnchor{*this};

    MouseInput m_pointer;
    StageCursor m_cursor = StageCursor::Arrow;
    bool m_showsGuideStatus = false;
    std::optional<GuideDrag> m_guideDrag;
    MenuPlace m_menuPlace;
    std::optional<QPoint> m_pasteHerePoint;
    // Given the keys when the next preview starts, in place of the player.
    QPointer<QWidget> m_refocus;

    // Set from the first resize until the view has been fitted to its new size.
    bool m_resizePending = false;
    // The keyboard went elsewhere while a tool dragged, which went on.
    bool m_keysLostInDrag = false;
    // Where the pointer was at the last press or move; none after a release.
    std::optional<QPoint> m_lastMouse;
    // Until its first paint a new movie's view may still be getting its size.
    bool m_initialZoomPending = false;
    bool m_scrollUpdatesEnabled = true;
    bool m_updatingScrollBars = false;
    const void* m_paintedTimeline = nullptr;
};

} // namespace zanvo
