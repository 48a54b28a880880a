#pragma once

namespace zanvo {

class CDocObj;
class CSymbolObj;
class CZanvoObj;

// What the Edit commands act on. The values are the numbers of the texts that name them.
enum class SelectionKind { None = 0, Effect = 7169, Script = 7208, Object = 7329, Scene = 7392 };

SelectionKind GetSelectionKind(const CDocObj& movie);
// The list in which that selection lies: the scenes, an object's children, or its effects or events.
CZanvoObj* GetSelectionList(const CDocObj& movie);
// The object whose selected children the Modify commands change; null unless there are some and they may be changed.
CSymbolObj* GetEditableSelectionOwner(const CDocObj& movie);
// The current object, unless that is the edited timeline itself.
CSymbolObj* GetObjectOffTimeline(const CDocObj& movie);

bool CanCopySelection(const CDocObj& movie);
bool CanDeleteSelection(const CDocObj& movie);
// Asks before a scene or a handler goes. False when nothing was deleted.
bool DeleteSelection(CDocObj& movie);
bool AskDeleteScene();
// The movie is never left without a scene: a new one takes the place of the last. The caller records the step.
void DeleteScene(CDocObj& movie, CZanvoObj& scene);
// The selected points of the selected shapes; a shape that is left without an edge goes too.
void DeleteSelectedPoints(CDocObj& movie);

// The list that Select All fills, and of what kind its entries are.
CZanvoObj* GetSelectAllList(const CDocObj& movie);
SelectionKind GetSelectAllKind(const CDocObj& movie);
bool CanSelectAll(const CDocObj& movie);
// With `statements`, a selection in the script becomes the whole script rather than all of its handlers.
void SelectAll(CDocObj& movie, bool statements = false);
bool CanDeselectAll(const CDocObj& movie);
void DeselectAll(CDocObj& movie);

enum class Arrangement { Forward, ToFront, Backward, ToBack };
// What changes its order: with nothing selected on the stage, it is the scenes.
CZanvoObj* GetArrangedList(const CDocObj& movie);
bool CanArrangeSelection(const CDocObj& movie, Arrangement how);
void ArrangeSelection(CDocObj& movie, Arrangement how);

} // namespace zanvo
