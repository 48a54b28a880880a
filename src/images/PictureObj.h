#pragma once

#include "model/symbol/SymbolObj.h"
#include "shapes/ShapeCore.h"

namespace zanvo {

class CDocObj;

// The placed picture of older project files, which showed the library image of its name. It lives only between
// reading such a file and ConvertPictureObjects, which turns each into a drawn shape filled with that image.
class CPictureObj : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;

    bool IsSelectableOnStage() const override { return false; }
    void Serialize(CArchive& ar) override;

private:
    CShapeCore m_shape; // never stored or used
};

// Replaces every picture in the movie, in its place among its siblings.
void ConvertPictureObjects(CDocObj& movie);

} // namespace zanvo
