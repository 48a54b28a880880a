#pragma once

#include "exchange/import/Import.h"
#include "platform/SmartHandle.h"

#include <memory>

namespace zanvo {

class CBitsJPEG;
class CGraphicObj;
class CZanvoObj;

// A shape of the picture's size with the picture as its fill, inserted on top of the open timeline.
CGraphicObj* PlaceImageAsShape(CDocObj& movie, const CSmartHandle<CBitsJPEG>& bitmap, const QString& name, bool noUndo);
// The same shape, not yet placed: the picture over a rectangle of its size, centred on the origin.
std::unique_ptr<CGraphicObj> MakeImageShape(const CSmartHandle<CBitsJPEG>& bitmap, const QString& name,
                                            CZanvoObj* parent);
// The report of a GIF's structure that its options dialog shows.
QString DescribeGif(const QString& path, const QByteArray& bytes);

} // namespace zanvo
