#pragma once

#include "model/ZanvoObj.h"

namespace zanvo {

// The editor flags (hidden, locked, outline only) of the selected objects. Each change is one undo step.
bool HasLayoutSelection(const CDocObj& movie);
bool AllSelectedHave(const CDocObj& movie, ObjAttribute flag);
void SetSelectionFlag(CDocObj& movie, ObjAttribute flag, bool on);
// Sets the flag of the objects beside the selection, and clears that of the selected ones.
void SetFlagOfAllExceptSelection(CDocObj& movie, ObjAttribute flag);

// Of the buttons that are selected, or hold what is.
bool HasSelectedButtons(const CDocObj& movie);
bool AreAllStatesShown(const CDocObj& movie);
void ToggleShowAllStates(CDocObj& movie);

// Opening and closing. Each answers the object that it has opened or closed, or null.
bool IsClipOpenInPlace(const CSymbolObj* object);
bool CanExpandCurrent(const CDocObj& movie);
CSymbolObj* ExpandCurrent(CDocObj& movie);
bool CanContractCurrent(const CDocObj& movie);
CSymbolObj* ContractCurrent(CDocObj& movie);
bool CanOpenCurrentInLayout(const CDocObj& movie);
CSymbolObj* OpenCurrentInLayout(CDocObj& movie);
bool IsEditingClipInPlace(const CDocObj& movie);
CSymbolObj* CloseEditedClip(CDocObj& movie);

} // namespace zanvo
