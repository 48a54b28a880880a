/*
 * Writes a picture as a rectangle shape filled with it and returns the shape's character id.
 * Shapes are remembered per picture and rectangle, so placing the same picture again in the same
 * box reuses the first definition.
 */
#include "shapes/ShapeCore.h"
#include "swf/Swf.h"

namespace zanvo {

namespace {

// The shapes keep their pictures alive, so an address stands for one picture throughout the movie.
struct BitmapShapes {
    std::map<std::tuple<const FillImage*, int, int, int, int>, CShapeCore> shapes;
};

} // namespace

CharacterId CSwf::WriteBitmapShape(const std::shared_ptr<FillImage>& image, const std::optional<IntRect>& rect,
                                   CharacterId requestedId)
{
    // An id of 0 tells the caller that no shape was written.
    if (!IsOutputEnabled() || !image || image->GetNominalSize().isEmpty())
        return 0;
    auto fill = std::make_unique<CFillBitmap>(image, BitmapRepeat::Tiled);
    const IntRect box = rect.value_or(fill->GetNaturalBox().ToRect());
    const auto [entry, isNew] =
        State<BitmapShapes>().shapes.try_emplace({image.get(), box.left, box.top, box.right, box.bottom});
    CShapeCore& shape = entry->second;
    // For a known shape nothing is written and the requested id is ignored; the caller gets the id
    // of the first request.
    if (isNew) {
        // The picture is stretched to the box, whatever its own size. This must come before the
        // fill is moved into the layer.
        fill->FitMatrixToRect(CDoubleRect(box.left, box.top, box.right, box.bottom));
        CShapeWithStyle& layer = shape.AddShape();
        layer.AddRectangle(box, {.fill1 = layer.Fills().Add(std::move(fill))});
        WriteCharacter(&shape, requestedId);
    }
    return shape.GetCharacterId();
}

} // namespace zanvo
