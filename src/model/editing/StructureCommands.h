#pragma once

namespace zanvo {

class CDocObj;
class CGraphicObj;
struct BreakSettings;

// The Modify commands that rebuild the selection. Each is one undo step, and none when it changes nothing.
bool CanGroupSelection(const CDocObj& movie);
// With `keepEffects`, objects that have effects go into movie clips first; without, they lose them.
bool GroupAsGroup(CDocObj& movie, bool keepEffects);
bool GroupAsMovieClip(CDocObj& movie);
bool CanMakeButtons(const CDocObj& movie);
bool GroupAsButton(CDocObj& movie);
bool CanGroupAsShape(const CDocObj& movie);
CGraphicObj* GroupSelectionAsShape(CDocObj& movie, bool emptyOverlaps);
bool CanUngroupSelection(const CDocObj& movie);
bool UngroupSelection(CDocObj& movie);

bool ConvertToButton(CDocObj& movie, bool keepEffects, bool keepEvents);
bool CanConvertToMovieClip(const CDocObj& movie);
bool ConvertToMovieClip(CDocObj& movie, bool keepEffects, bool keepEvents);

bool CanBreakIntoLetters(const CDocObj& movie);
bool BreakIntoLetters(CDocObj& movie);
bool CanBreakIntoShapes(const CDocObj& movie);
bool BreakIntoShapes(CDocObj& movie);
bool CanBreakIntoPieces(const CDocObj& movie);
bool BreakIntoPieces(CDocObj& movie, const BreakSettings& settings);

bool CanCloseShape(const CDocObj& movie);
void CloseShape(CDocObj& movie);

bool CanSplitScene(const CDocObj& movie);
bool SplitScene(CDocObj& movie);
bool CanMergeScenes(const CDocObj& movie);
bool MergeScenes(CDocObj& movie);

} // namespace zanvo
