#pragma once

#include "model/symbol/SymbolObj.h"

// What the operations that rebuild the tree of placed objects have in common.

namespace zanvo {

// From the top of the stage down.
std::vector<CSymbolObj*> GetSelectedSymbolsInOrder(const CZanvoObj& owner);
// Where the object stands in its parent's list; kNoPosition outside any.
int GetPositionInParent(const CZanvoObj& object);
// Both hand the object over. It must be in a child list.
std::unique_ptr<CSymbolObj> TakeFromParent(CSymbolObj& object);
std::unique_ptr<CSymbolObj> ReplaceInParent(CSymbolObj& object, std::unique_ptr<CSymbolObj> replacement);

// Hidden, locked and outline only.
void CopyEditorFlags(const CSymbolObj& from, CSymbolObj& to);
// A group whose origin stays put while it is filled, with the name and editor flags of the object that it is to
// replace.
std::unique_ptr<CSymbolObj> MakeGroupFor(const CSymbolObj& object);
// Gives that group, once it is full, the object's placement, effects, script and reference point.
void FinishGroupFor(const CSymbolObj& object, CSymbolObj& group);

// What Group as Shape leaves as it is: an object with effects or events, or with a tint, which one drawn shape could
// not show.
bool IsLeftOutOfShapes(const CSymbolObj& object);

// The rows that the timeline shows stay the same when the row of this child goes.
void NoteRowRemoved(CSymbolObj& owner, int position);

} // namespace zanvo
