#pragma once

#include "model/symbol/StageFixture.h"
#include "stage/WorkspaceFixture.h"
#include "stage/view/ViewWnd.h"

#include <QMouseEvent>

namespace zanvo {

// The stage view, shown at 100 % with the select tool, and real events for it. Points are pixels of the stage.
class ViewFixture : public WorkspaceFixture {
protected:
    using Keys = Qt::KeyboardModifiers;
    static constexpr Keys kShift = Qt::ShiftModifier;
    static constexpr Keys kCtrl = Qt::ControlModifier;
    static constexpr Keys kAlt = Qt::AltModifier;

    ViewFixture()
    {
        OpenPanel(PanelId::Layout, {800, 600});
        workspace.SetSelectMode(SelectMode::Selection);
        ShowAt(1);
    }

    CViewWnd& View() { return *workspace.GetViewWnd(); }
    // The corner of the stage comes to lie at (50, 50) of the view.
    void ShowAt(double zoom)
    {
        View().SetZoomKeepingCentre(zoom);
        View().ScrollTo({50 * kTwipsPerPixel, 50 * kTwipsPerPixel});
    }
    QPoint InView(QPointF point)
    {
        return ToPixel(View().GetViewMatrix().TransformPoint(CDoublePoint(point).Scaled(kTwipsPerPixel)));
    }

    // To the view, or to a ruler.
    void SendMouse(QEvent::Type type, QPointF point, Qt::MouseButton button, Keys keys = {}, QWidget* target = nullptr)
    {
        if (type != QEvent::MouseMove)
            m_buttons.setFlag(button, type != QEvent::MouseButtonRelease);
        target = target ? target : View().viewport();
        const QPoint global = View().viewport()->mapToGlobal(InView(point));
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, m_buttons, keys);
        QApplication::sendEvent(target, &event);
    }
    void Press(QPointF point, Keys keys = {}) { SendMouse(QEvent::MouseButtonPress, point, Qt::LeftButton, keys); }
    void MoveTo(QPointF point, Keys keys = {}) { SendMouse(QEvent::MouseMove, point, Qt::NoButton, keys); }
    void Release(QPointF point, Keys keys = {}) { SendMouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, keys); }
    void Click(QPointF point, Keys keys = {})
    {
        Press(point, keys);
        Release(point, keys);
    }
    void DoubleClick(QPointF point, Keys keys = {})
    {
        Click(point, keys);
        SendMouse(QEvent::MouseButtonDblClick, point, Qt::LeftButton, keys);
        Release(point, keys);
    }
    void RightClick(QPointF point)
    {
        SendMouse(QEvent::MouseButtonPress, point, Qt::RightButton);
        SendMouse(QEvent::MouseButtonRelease, point, Qt::RightButton);
    }
    // Paints on the way, as the screen would.
    void Drag(QPointF from, QPointF to, Keys keys = {})
    {
        Press(from, keys);
        MoveTo((from + to) / 2, keys);
        MoveTo(to, keys);
        Paint();
        Release(to, keys);
    }
    void KeyDown(Qt::Key key, Keys keys = {}) { QTest::keyPress(&View(), key, keys); }
    void KeyUp(Qt::Key key, Keys keys = {}) { QTest::keyRelease(&View(), key, keys); }
    void TypeKey(Qt::Key key, Keys keys = {}) { QTest::keyClick(&View(), key, keys); }

    QImage Paint() { return View().viewport()->grab().toImage(); }
    QColor ColorAt(QPointF point) { return Paint().pixelColor(InView(point)); }

    // A red rectangle at the bottom of the scene, or of another parent.
    CGraphicObj* AddBoxAt(const QRect& pixels, CZanvoObj* parent = nullptr)
    {
        const CDocUpdateBatch batch(&document);
        const int halfWidth = pixels.width() * kTwipsPerPixel / 2;
        const int halfHeight = pixels.height() * kTwipsPerPixel / 2;
        CGraphicObj* box = AddBox(parent ? *parent : Scene(), {-halfWidth, -halfHeight, halfWidth, halfHeight});
        box->SetPosition(CDoublePoint(QRectF(pixels).center()).Scaled(kTwipsPerPixel));
        Movie().InvalidateStageView();
        return box;
    }
    CSymbolObj& Child(int position) { return *Scene().GetSymbolAtPosition(position); }
    // In whole pixels of the stage.
    static QRect BoundsOf(const CSymbolObj& object)
    {
        return (object.GetSceneMatrix(true).TransformRect(object.GetBounds()) / kTwipsPerPixel)
            .RoundedToInt()
            .ToQRect();
    }

    // What the mouse events report as held.
    Qt::MouseButtons m_buttons;
};

} // namespace zanvo
