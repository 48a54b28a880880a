#pragma once

#include "shapes/FillAssets.h"
#include "shapes/metafile/MetafilePicture.h"
#include "swf/records/Tag.h"

#include <QRegion>

#include <functional>

namespace zanvo {

// The part of a bitmap that the picture's clip region leaves visible: the region, in the picture's pixels, and the
// matrix from the bitmap's own pixels into them.
struct BitmapClip {
    QRegion region;
    CMatrix3 toRegion;
};

// What turning a metafile into shapes needs of the document that receives them.
struct MetafileImport {
    // Makes the picture of a bitmap; with a clip, the pixels that it hides become transparent. Without it, bitmaps
    // are left out.
    std::function<CSmartHandle<FillImage>(const QImage&, const std::optional<BitmapClip>&)> makeImage = {};
    // Makes a character that carries a text object; the text's matrix leads to twips. Without it, or when it
    // answers null, the text becomes a shape.
    std::function<std::unique_ptr<CCharacter>(const MetafileText&)> makeText = {};
};

// One character for each thing drawn, bottom first. The picture is scaled into the frame (twips) with its
// proportions kept; with an empty frame it keeps its own size.
std::vector<std::unique_ptr<CCharacter>> ConvertMetafile(const MetafilePicture& picture, const IntRect& frame,
                                                         const MetafileImport& import);

} // namespace zanvo
