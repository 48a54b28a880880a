#pragma once

#include "geometry/Matrix3.h"

#include <memory>
#include <vector>

namespace zanvo {

class CArchive;
class CButtonObj;
class CDocObj;
class CSymbolObj;
class CZanvoObj;

// Stands for several selected objects while they are transformed as one, and remembers how they stood before.
class CTransformGroup {
public:
    // One for each thread, so that a movie loaded in the background leaves the editor's alone.
    static CTransformGroup& Instance();
    // Whether the object is the one that stands for the selection.
    static bool IsGroupObject(const CZanvoObj* object);
    // Whether the group is built for the object's selection.
    static bool BelongsTo(const CZanvoObj* owner);

    ~CTransformGroup();

    bool GetTransformAsGroup() const;
    void SetTransformAsGroup(bool on);
    bool IsActive(const CDocObj* movie) const;

    // The object that stands for the movie's selection, made when needed; null unless several objects are selected.
    CSymbolObj* Build(CDocObj& movie);
    // With `endEdit` the group also forgets where its reshape point was put.
    void Clear(bool endEdit);
    // Keeps the group's saved origin on its reference point in whole twips, as the reference points are rounded.
    void RoundOrigin();
    // The group's own matrix, then those of the selected objects in selection order.
    const std::vector<CMatrix3>& GetSavedMatrices() const { return m_savedMatrices; }
    // One for each selected object that has a size of its own.
    const std::vector<CDoublePoint>& GetSavedSizes() const { return m_savedSizes; }

    void Serialize(CArchive& ar);

private:
    CTransformGroup();
    void Gather(CSymbolObj& owner);

    std::unique_ptr<CButtonObj> m_container;
    std::vector<CMatrix3> m_savedMatrices;
    std::vector<CDoublePoint> m_savedSizes;
    bool m_serializing = false;
};

} // namespace zanvo
