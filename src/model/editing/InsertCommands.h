#pragma once

#include "geometry/DoublePoint.h"
#include "platform/StringTable.h"

#include <QString>

#include <optional>
#include <span>

namespace zanvo {

class CButtonObj;
class CDocObj;
class CExternalObj;
class CSceneObj;
class CSpriteObj;
class CSymbolObj;
class CTextObj;
class CZanvoObj;

ZANVO_TEXT(IDS_NO_INSTANCE_IN_ITSELF, 6236, "You cannot add an instance of an object to itself");

// Each of these is one undo step. New objects go on top of the open container, and are selected.
CSceneObj* InsertScene(CDocObj& movie);
CSpriteObj* InsertEmptyMovieClip(CDocObj& movie);
// A box for a video that the movie plays from outside.
CExternalObj* InsertExternalMedia(CDocObj& movie);
bool CanInsertButton(const CDocObj& movie);
CButtonObj* InsertButton(CDocObj& movie);
// The lines of the file run on without breaks. Null when it cannot be read, or there is nowhere to put it.
CTextObj* InsertTextFile(CDocObj& movie, const QString& path, bool toLibrary);
// An instance of each symbol; given a position in scene pixels, with its reference point there.
void InsertLibrarySymbols(CDocObj& movie, std::span<CZanvoObj* const> items, std::optional<CDoublePoint> position = {});
// Places into the container, with its reference point at the position in the container's pixels, an instance of
// the library symbol or of what the placed object links to, or else a copy of the placed object. Null when the
// container cannot take it, or would then hold itself.
CSymbolObj* InsertItemInto(CSymbolObj& container, const CZanvoObj& item, CDoublePoint position);

// The commands of the script menus, for the current object.
bool CanAddEventById(const CDocObj& movie, int command);
bool AddEventById(CDocObj& movie, int command);
bool CanAddStatementById(const CDocObj& movie, int command);
bool AddStatementById(CDocObj& movie, int command);

} // namespace zanvo
