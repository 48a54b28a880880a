#pragma once

#include "model/ZanvoObj.h"
#include "model/document/OwnClipboard.h"

namespace zanvo {

// Objects, effects or scenes on their way between movies.
struct ClipboardObjects {
    // The library symbols of which they show instances; each comes before those that use it.
    CZanvoObj::ChildList symbols;
    CZanvoObj::ChildList objects;
    // They come from the very movie into which they have been read.
    bool isFromThisMovie = false;
};

// The readers throw CArchiveException for damaged data. What they make has new ids.
QByteArray WriteClipboardObjects(CDocObj& movie, const CZanvoObj::SelectionList& objects);
ClipboardObjects ReadClipboardObjects(CDocObj& movie, const QByteArray& data);
QByteArray WriteClipboardScript(const QString& script);
QString ReadClipboardScript(const QByteArray& data);

} // namespace zanvo
