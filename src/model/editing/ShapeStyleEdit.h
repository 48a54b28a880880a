#pragma once

#include "model/symbol/GraphicObj.h"
#include "shapes/GradientValue.h"

namespace zanvo {

enum class FillKind { None, Solid, Gradient, Image };

// The line and the fill of a shape, as its page shows them. What the shape does not have just now, such as the
// colour of a missing line, is what it would get.
struct ShapeStyle {
    static constexpr double kMaxLineWidth = 3276.75;

    // Takes over what the shape's first line and first fill say.
    void ReadFrom(const CGraphicObj& shape);
    bool operator==(const ShapeStyle&) const = default;

    DashKind lineKind = DashKind::Solid;
    DashPattern customDashes{1, 1};
    CColor lineColor{0, 0, 0};
    // In pixels.
    double lineWidth = 0;

    FillKind fillKind = FillKind::Solid;
    CColor fillColor{0x7A, 0xBA, 0xFF};
    GradientValue gradient;
    CSmartHandle<FillImage> image;
    bool tiled = false;
    // The library item that the fill paints with.
    QString fillLink;
    CMatrix3 fillMatrix;
    bool fillOverlaps = false;
};

// Where the undo step of a change of style goes.
struct ShapeStyleUndo {
    // The shape after which the step is named, or after whose parent when several are selected. Null records none.
    CSymbolObj* current = nullptr;
    // Replaces the description that the first change would give.
    QString description = {};
};

// Makes in each unlocked shape the changes that lead from `before` to `style`, and leaves all else as the shape has it;
// a new line kind brings the whole line, colour and width as well, so that the shapes share one line.
// A change to a linked colour or gradient is a change to the library item. False when no shape has changed.
bool ApplyShapeStyle(std::span<CGraphicObj* const> shapes, const ShapeStyle& style, const ShapeStyle& before,
                     const ShapeStyleUndo& undo);

// Puts a copy of the shape's first fill into the library, as one undo step. With `link` the fill then paints with it.
bool AddFillToLibrary(CGraphicObj& shape, const QString& name, bool link, const QString& description);

// The fill matrix with which the first fill spans the shape; nothing for an empty shape or a solid fill.
std::optional<CMatrix3> FittedFillMatrix(const CGraphicObj& shape);

} // namespace zanvo
