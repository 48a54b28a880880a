/*
 * Turns the placed pictures of older projects into ordinary shapes. ConvertPictureObjects gathers
 * them from the whole movie, has ShapeForPicture build a rectangle filled with the library image
 * of the same name, and swaps each one in place. It needs the library images loaded first, because
 * the lookup by name happens during conversion.
 */
#include "images/PictureObj.h"

#include "images/BitsCore.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/GraphicObj.h"
#include "platform/Archive.h"
#include "shapes/FillStyle.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CPictureObj, 1);

namespace {

std::unique_ptr<CGraphicObj> ShapeForPicture(const CPictureObj& picture, CDocObj& movie)
{
    auto shape = std::make_unique<CGraphicObj>(picture.GetParent());
    // Without a usable image the shape stays empty but still takes over the placement, name and
    // effects.
    if (const CSmartHandle<CBitsJPEG> bitmap = movie.FindLibraryImage(picture.GetName());
        bitmap && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0) {
        const int width = bitmap->GetWidth() * kTwipsPerPixel;
        const int height = bitmap->GetHeight() * kTwipsPerPixel;
        // Subtracting the half keeps the full width even when it is odd: 2021 gives -1010 to 1011.
        const IntRect box{-width / 2, -height / 2, width - width / 2, height - height / 2};
        auto fill = std::make_unique<CFillBitmap>(bitmap, BitmapRepeat::Clipped);
        fill->FitMatrixToRect(CDoubleRect(box.left, box.top, box.right, box.bottom));
        CShapeWithStyle& layer = shape->GetShapeCore().AddShape();
        layer.AddRectangle(box, {.fill1 = layer.Fills().Add(std::move(fill))});
    }
    shape->SetMatrix(picture.GetMatrix());
    shape->SetColorTransform(picture.GetColorTransform());
    shape->SetName(picture.GetName());
    for (const CZanvoObj* effect : picture.GetEffectList().ChildrenOf()) {
        // The picture keeps its own effects until it is removed, so the shape needs copies.
        if (std::unique_ptr<CZanvoObj> copy = effect->CloneObject())
            shape->GetEffectList().AppendChild(std::move(copy));
    }
    return shape;
}

} // namespace

void CPictureObj::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        Init(true);
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(1);
}

void ConvertPictureObjects(CDocObj& movie)
{
    // Collected first, because replacing children during the walk would change the lists being
    // walked.
    std::vector<CPictureObj*> pictures;
    movie.ForEachObject([&pictures](CZanvoObj& object) {
        if (auto* picture = dynamic_cast<CPictureObj*>(&object))
            pictures.push_back(picture);
    });
    for (CPictureObj* picture : pictures) {
        CZanvoObj* parent = picture->GetParent();
        if (!parent)
            continue;
        const int position = parent->GetChildPosition(picture);
        std::unique_ptr<CGraphicObj> shape = ShapeForPicture(*picture, movie);
        // The insertion pushes the picture one place on: a picture at 2 moves to 3, which is the
        // position removed next. The shape is built before that, as it reads from the picture.
        parent->InsertChildBefore(position, std::move(shape));
        parent->RemoveChildAt(position + 1);
    }
}

} // namespace zanvo
