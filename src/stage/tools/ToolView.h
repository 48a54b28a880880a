#pragma once

#include "geometry/Matrix3.h"
#include "stage/tools/Cursors.h"

#include <optional>

namespace zanvo {

class CDocObj;

// The pointer, in the pixels of the view, with what is held down.
struct MouseInput {
    QPoint point;
    Qt::MouseButtons buttons = {};
    Qt::KeyboardModifiers modifiers = {};
    bool space = false;

    bool Shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool Ctrl() const { return modifiers.testFlag(Qt::ControlModifier); }
    bool Alt() const { return modifiers.testFlag(Qt::AltModifier); }
    // In the twips of the view, where stage matrices lead.
    CDoublePoint Twips() const { return CDoublePoint(point).Scaled(kTwipsPerPixel); }
};

struct KeyInput {
    int key = 0;
    Qt::KeyboardModifiers modifiers = {};
    bool autoRepeat = false;
    int count = 1;

    bool Shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool Ctrl() const { return modifiers.testFlag(Qt::ControlModifier); }
    bool Alt() const { return modifiers.testFlag(Qt::AltModifier); }
};

// Names a guide of the movie or of the edited timeline.
struct GuideRef {
    int index = 0;
    bool documentLevel = false;

    bool operator==(const GuideRef&) const = default;
};

// What a tool needs of the stage view. Tools get events only while there is a movie with an edited timeline.
class ToolView {
public:
    virtual ~ToolView() = default;

    virtual CDocObj* GetDocObj() const = 0;
    // The parent of menus and dialogs; it has the coordinates of the mouse input.
    virtual QWidget* GetCanvas() const = 0;
    virtual QRect GetClientRect() const = 0;
    virtual bool HasKeyboard() const = 0;
    // Takes the keys whenever its window is active: nothing has moved them to another control since the press.
    virtual bool IsFocusInWindow() const = 0;
    // Where the pointer last was, with the keys that are down now.
    virtual const MouseInput& GetPointer() const = 0;
    // Asked of the keyboard itself, which may be giving its keys to another window.
    virtual Qt::KeyboardModifiers GetHeldModifiers() const = 0;
    // Tells the view of a key as its own event would have.
    virtual void SendHeldKey(int key, bool down) = 0;
    virtual void SetToolCursor(StageCursor cursor) = 0;
    virtual StageCursor GetToolCursor() const = 0;
    // Paints handles, feedback and guides again, over the picture that there is.
    virtual void UpdateOverlay() = 0;

    // From the twips of the stage to those of the view.
    virtual CMatrix3 GetViewMatrix() const = 0;
    double GetZoom() const { return GetViewMatrix().GetScale().x; }
    virtual bool CanZoomIn() const = 0;
    virtual bool CanZoomOut() const = 0;
    virtual void SetZoomAt(double zoom, const CDoublePoint& stageCenter) = 0;
    virtual void ZoomToRect(const CDoubleRect& stageRect) = 0;
    virtual void ScrollTo(const CDoublePoint& translation) = 0;

    // Locked guides are found only with `force`.
    virtual std::optional<GuideRef> HitTestGuides(QPoint point, bool force) const = 0;
    // From here on the view moves the guide with the pointer.
    virtual void BeginGuideDrag(GuideRef guide) = 0;
    virtual bool IsDraggingGuide() const = 0;
};

inline QPoint ToPixel(const CDoublePoint& twips)
{
    return (twips / kTwipsPerPixel).ToPoint();
}

} // namespace zanvo
