#pragma once

#include "geometry/DoubleRect.h"

#include <vector>

namespace zanvo {

class CDocObj;
class CGraphicObj;
class CMatrix3;
class CShapeRecord;
class CSymbolObj;
class CZanvoObj;

enum class SelectHow { Replace, Add, Toggle };

// Adding or toggling among the children of another parent than the selection's starts a new selection.
void SelectByClick(CZanvoObj& object, SelectHow how);
// The selected objects of the owner as placed objects, the current one first.
std::vector<CSymbolObj*> GetSelectedSymbols(const CZanvoObj& owner);
// Those of the movie's selected objects that are shapes and are not locked.
std::vector<CGraphicObj*> GetSelectedShapes(const CDocObj& movie);

// The point selection is the marks on the records of the selected shapes. Both records at the seam of a closed path
// are always marked together, and the handles of an auto-shape never are.
bool HasSelectedPoints(const CGraphicObj& shape);
bool HasSelectedPoints(const CDocObj& movie);
std::vector<CShapeRecord*> GetSelectedPoints(const CDocObj& movie);
void ClearPointSelection(CDocObj& movie);
void SelectPoint(CDocObj& movie, CShapeRecord& record, SelectHow how);
void DeselectPoint(CShapeRecord& record);
// Both ends of the edge.
void SelectEdge(CDocObj& movie, CShapeRecord& edge, SelectHow how);
void SelectAllPointsOf(CGraphicObj& shape);
void DeselectPointsOf(CGraphicObj& shape);
// The rectangle is in the twips of the view.
void SelectPointsInRect(CDocObj& movie, const CDoubleRect& rect, SelectHow how);

// The step is in each shape's own space. The preview sets drag matrices, which the end of the drag applies.
void MoveSelectedPoints(CDocObj& movie, const CDoublePoint& step);
void PreviewMoveSelectedPoints(CDocObj& movie, const CDoublePoint& step);
// Transforms the marked points in the shape's own space; its custom reference points stay where they are.
void TransformSelectedPoints(CGraphicObj& shape, const CMatrix3& change);

// Gives a star or polygon more or fewer points, within its limits, and records that for undo.
// `center` is the record that holds the count. False when nothing changes.
bool ChangePointCount(CGraphicObj& shape, CShapeRecord& center, int change);

} // namespace zanvo
