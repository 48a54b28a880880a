/*
 * Splits the drawing of a figure into a drag sequence, kept in one base class, and small hooks
 * that each kind of figure fills in. The base owns the drag and passes it to the hooks as an
 * argument, so the derived tools hold no state of their own. DrawFigure serves the repaints during
 * the drag, and AddPaths serves the release. Texts, cursor and contour are handed over once,
 * through the constructor.
 */
#pragma once

#include "stage/tools/FigureDrag.h"
#include "stage/tools/drawing/ShapeTool.h"

namespace zanvo {

// Draws one figure between the two ends of a drag. Shift constrains it, and Space carries it along.
class FigureTool : public CShapeTool {
public:
    void OnActivateTool() override;
    void ResetTool() override;

protected:
    // Filled with braces by position, so the order of the fields matters. The contour comes last
    // because it has a default, which only the line tool overrides.
    struct Description {
        QString hoverHint;
        QString dragHint;
        QString undoText;
        StageCursor cursor;
        Contour contour = Contour::Closed;
    };

    explicit FigureTool(Description description) : m_description(std::move(description)) {}

    // Called before the shape is fitted to its paths. For a closed contour a flat drag arrives
    // thickened, so its ends can lie one twip outside the drawn ones.
    virtual void AddPaths(const NewShape& shape, const FigureDrag& drag) const = 0;
    virtual void DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const = 0;
    // Asked only while Shift is held in a drag that has begun. The result may hold fractions,
    // since GetDragPoint rounds it.
    virtual CDoublePoint Constrain(const CDoublePoint& point, const CDoublePoint& start) const;
    // The extent is end minus start, so it is negative along an axis that is dragged backwards.
    virtual void ShowExtent(const CDoublePoint& extent) const { ShowDragSize(extent); }

    void OnOwnHover(ToolView& view, const MouseInput& mouse) override;
    StageCursor OnOwnSetCursor(ToolView&, const MouseInput&) override { return m_description.cursor; }
    void OnOwnBeginDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnEndDrag(ToolView& view, const MouseInput& mouse) override;
    void DrawDragFeedback(QPainter& painter, CDocObj& movie) override;

private:
    CDoublePoint GetDragPoint(const CSymbolObj& owner, const MouseInput& mouse) const;
    void AddFigure(CSymbolObj& owner, const FigureDrag& drag) const;

    Description m_description;
    // Set from press to release, in the owner's coordinates, and empty at other times.
    std::optional<FigureDrag> m_drag;
};

// Draws rectangles and squares.
class CRectTool : public FigureTool {
public:
    CRectTool();
    QString GetToolName() const override { return QStringLiteral("RectTool"); }

protected:
    void AddPaths(const NewShape& shape, const FigureDrag& drag) const override;
    void DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const override;
};

// Draws ellipses and circles.
class CEllipseTool : public FigureTool {
public:
    CEllipseTool();
    QString GetToolName() const override { return QStringLiteral("EllipseTool"); }

protected:
    void AddPaths(const NewShape& shape, const FigureDrag& drag) const override;
    void DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const override;
};

// Draws straight lines.
class CLineTool : public FigureTool {
public:
    CLineTool();
    QString GetToolName() const override { return QStringLiteral("LineTool"); }

protected:
    void AddPaths(const NewShape& shape, const FigureDrag& drag) const override;
    void DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const override;
    CDoublePoint Constrain(const CDoublePoint& point, const CDoublePoint& start) const override;
    void ShowExtent(const CDoublePoint& extent) const override { ShowDragDistance(extent); }
};

// Draws the auto-shape that the workspace has chosen. It points the way of the drag.
class CAutoShapeTool : public FigureTool {
public:
    CAutoShapeTool();
    QString GetToolName() const override { return QStringLiteral("AutoShapeTool"); }

protected:
    void AddPaths(const NewShape& shape, const FigureDrag& drag) const override;
    void DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const override;
};

} // namespace zanvo
