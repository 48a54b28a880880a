#pragma once

#include "platform/StringTable.h"
#include "stage/select/OverridableTool.h"

namespace zanvo {

ZANVO_TEXT(IDS_UNDO_ADD_PATH, 0, "Add path to ");

// The base of the tools that draw new shapes in the movie's default line and fill.
class CShapeTool : public OverridableTool {
public:
    void OnActivateTool() override;
    // A fixed name for each kind of tool, the same in every language.
    virtual QString GetToolName() const = 0;

protected:
    // An open path has no fill, and a hairline when the default has no line.
    enum class Contour { Closed, Open };

    // A shape that its owner does not list yet, with one layer that has styles but no paths.
    struct NewShape {
        CShapeWithStyle& Layer() const { return *object->GetShapeCore().GetLayer(0); }

        std::unique_ptr<CGraphicObj> object;
        EdgeStyles styles;
    };

    void OnActionDone(ToolView& view) override;
    bool OnKeyUp(ToolView& view, const KeyInput& key) override { return OnKeyUpWhileLent(view, key); }
    // Takes over the styles of the shape under the pointer.
    void OnOwnClick(ToolView& view, const MouseInput& mouse) override;
    // While the pen drags the shape that it has hit, the shape is edited where it is placed, not at the frame shown.
    void OnOwnBeginDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnEndDrag(ToolView& view, const MouseInput& mouse) override;

    static NewShape MakeShape(CSymbolObj& owner, Contour contour);
    // Spreads the fill over the finished paths and puts the origin in their middle.
    static void FitToPaths(CGraphicObj& shape);
    // Records the undo step on `recorder`, with the text that the name of `named` completes, and selects the shape.
    static CGraphicObj& InsertShape(CZanvoObj& recorder, CSymbolObj& owner, std::unique_ptr<CGraphicObj> shape,
                                    const QString& undoText, const CZanvoObj& named);
    // The figures and strokes record their step there, and fall back on the owner outside any scene.
    static CZanvoObj& CurrentSceneOf(CSymbolObj& owner);
};

} // namespace zanvo
