#include "model/symbol/TransformGroup.h"

#include "media/ExternalObj.h"
#include "model/DocObj.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SymbolOptions.h"
#include "shapes/ShapeCore.h"

#include <QScopedValueRollback>

namespace zanvo {
namespace {

// Plain pointers, so that objects can ask about the group while it does not exist yet, or no longer.
thread_local const CZanvoObj* builtGroup = nullptr;
thread_local const CZanvoObj* builtOwner = nullptr;

} // namespace

CTransformGroup& CTransformGroup::Instance()
{
    thread_local CTransformGroup instance;
    return instance;
}

bool CTransformGroup::IsGroupObject(const CZanvoObj* object)
{
    return object && object == builtGroup;
}

bool CTransformGroup::BelongsTo(const CZanvoObj* owner)
{
    return owner && owner == builtOwner;
}

CTransformGroup::CTransformGroup() = default;

CTransformGroup::~CTransformGroup()
{
    Clear(false);
}

bool CTransformGroup::GetTransformAsGroup() const
{
    return kOptionTransformAsGroup.Get();
}

void CTransformGroup::SetTransformAsGroup(bool on)
{
    Clear(false);
    if (on != GetTransformAsGroup())
        kOptionTransformAsGroup.Set(on);
}

bool CTransformGroup::IsActive(const CDocObj* movie) const
{
    if (!GetTransformAsGroup())
        return false;
    const CSymbolObj* owner = movie ? movie->FindDeepestCurrentSymbol(false) : nullptr;
    return !movie || (owner && owner->HasMultipleSelection() && !movie->GetEditState().fillTransform);
}

CSymbolObj* CTransformGroup::Build(CDocObj& movie)
{
    using Mode = EditState::SelectMode;
    const EditState& state = movie.GetEditState();
    CSymbolObj* owner = movie.FindDeepestCurrentSymbol(false);
    if (movie.IsPerspectiveActive() || (state.selectMode == Mode::Subselection && !state.fillTransform) || !owner ||
        !owner->HasMultipleSelection()) {
        Clear(false);
        return nullptr;
    }
    if (!BelongsTo(owner)) {
        Clear(false);
        Gather(*owner);
    }
    return m_container.get();
}

void CTransformGroup::Gather(CSymbolObj& owner)
{
    if (!m_container)
        m_container = std::make_unique<CButtonObj>();
    CDoubleRect bounds = UnionChildrenBounds(owner.GetSelection(), 0, false, false);
    const CDoublePoint center = bounds.GetCenter().Round();
    bounds.Offset(center);

    // It is put together before it gets a parent, so that the movie hears nothing of it.
    auto rectangle = std::make_unique<CGraphicObj>(m_container.get());
    rectangle->GetShapeCore().AddShape().AddRectangle(bounds.ToRect(), {});
    m_container->SetRefPointType(kRefCenter, false);
    m_container->AppendChild(std::move(rectangle));
    m_container->SetExpanded(false);
    m_container->SetMatrix(CMatrix3::Translation(center));
    m_container->SetParent(&owner);
    builtGroup = m_container.get();
    builtOwner = &owner;

    m_savedMatrices.push_back(m_container->GetMatrix());
    for (const CZanvoObj* member : owner.GetSelection()) {
        m_savedMatrices.push_back(member->GetMatrixAtCurrentFrame());
        // A text without a box has a width of its own, but no size that a handle could change. An external object
        // keeps its size also while it shows nothing.
        const CSymbolObj& object = *member->AsSymbol();
        if (const auto* external = dynamic_cast<const CExternalObj*>(&object))
            m_savedSizes.emplace_back(external->GetWidth(), external->GetHeight());
        else if (const auto size = object.GetResizableSize(); size && (!object.IsTextObj() || object.HasBoxFlag()))
            m_savedSizes.push_back(*size);
    }
}

void CTransformGroup::Clear(bool endEdit)
{
    if (!m_container)
        return;
    builtGroup = builtOwner = nullptr;
    m_container->SetParent(nullptr);
    m_container->DetachAllChildren();
    m_container->SetDragMatrix(CMatrix3::Invalid());
    m_savedMatrices.clear();
    m_savedSizes.clear();
    if (endEdit)
        m_container->Init(true);
}

void CTransformGroup::RoundOrigin()
{
    if (m_savedMatrices.empty())
        return;
    CMatrix3& matrix = m_savedMatrices.front();
    const CDoublePoint origin = matrix.TransformPoint(m_container->GetRefPoint()).Round();
    if (origin != matrix.GetTranslation().Round())
        matrix.SetTranslation(origin);
}

void CTransformGroup::Serialize(CArchive& ar)
{
    // A group's record cannot hold another group.
    if (m_serializing)
        CArchive::Fail();
    const QScopedValueRollback serializing(m_serializing, true);
    if (!m_container)
        m_container = std::make_unique<CButtonObj>();
    if (ar.IsStoring()) {
        m_container->Serialize(ar);
        ar.WriteByte(GetTransformAsGroup());
        return;
    }
    auto loaded = std::make_unique<CButtonObj>();
    loaded->Serialize(ar);
    // The option belongs to the user, not to the movie that was stored while it was on.
    ar.ReadByte();
    Clear(false);
    m_container = std::move(loaded);
    Clear(false);
}

} // namespace zanvo
