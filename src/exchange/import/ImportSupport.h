#pragma once

#include "exchange/import/Import.h"
#include "geometry/Color.h"
#include "geometry/DoubleRect.h"

#include <memory>

namespace zanvo {

class CSymbolObj;
class CZanvoObj;

// The options of one kind of movie import as the settings keep them, under a section of its own.
MovieImportOptions LoadMovieImportOptions(const QString& section);
// A library import leaves the remembered way of combining alone.
void SaveMovieImportOptions(const QString& section, const MovieImportOptions& options, bool toLibrary);

// A shape of the rectangle, in twips, at the bottom of the container, named as a background.
void AddBackgroundRect(CSymbolObj& container, const IntRect& rect, const CColor& color);
void AddMaskRect(CSymbolObj& container, const IntRect& rect);

// Puts a filled container where it goes: a group into the open timeline at once; a movie clip first gives way to
// its only child when that has no animation of its own. Null, after destroying it, for an empty container.
CSymbolObj* PlaceImportedContainer(CDocObj& movie, std::unique_ptr<CSymbolObj> container, bool toLibrary);

// Every frame, for a run without dialog.
std::vector<int> AllIndexes(int count);

} // namespace zanvo
