#pragma once

#include "stage/tools/ToolView.h"

namespace zanvo {

// The eight handles of the stage, in the twips of the view.
std::vector<CDoublePoint> GetBorderHandles(const CDocObj& movie);
StageCursor StageHandleCursor(int handle);

// The drag of a stage handle, which changes the movie's size. The content stays where it is on the screen.
class StageResize {
public:
    // Records the undo state of the resize.
    static StageResize BeginStageResize(ToolView& view, int handle);

    void ResizeStageStep(ToolView& view, const MouseInput& mouse);
    // A drag that changed nothing leaves no undo state behind.
    void EndStageResize(ToolView& view) const;

private:
    StageResize(ToolView& view, int handle);
    CDoublePoint ConstrainToStageDiagonal(const CDoublePoint& point, const CDocObj& movie) const;

    int m_handle;
    // The stage at the start, in twips.
    CDoubleRect m_start;
    // Of the view matrix, at the start.
    CDoublePoint m_startTranslation;
    // How far the content has been moved.
    CDoublePoint m_shift;
    bool m_aspectWasLocked;
};

} // namespace zanvo
