/*
 * Reads and writes the matrix and colour of a placed object, either as its base placement or as it
 * stands on the frame the stage shows. The base is copied into the accumulated and at-frame
 * states, and effects then build on it frame by frame. A write at the current frame goes to the
 * effect that has settled there, and to the base if there is none. The rest carries points and
 * matrices up through the parents to the stage, and shifts the effects along when the object
 * moves.
 */
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"

#include <QScopedValueRollback>

namespace zanvo {
namespace {

// The timeline that holds the object directly, rather than through a group.
const CSceneObj* GetParentTimeline(const CSymbolObj& object)
{
    const CZanvoObj* parent = object.GetParent();
    return parent && parent->IsTimelineObj() ? static_cast<const CSceneObj*>(parent) : nullptr;
}

// An inverse transform can leave a tiny residue where the answer is zero; this turns it into an
// exact 0.
double SweepDust(double value)
{
    return IsAlmostZero(value) ? 0 : value;
}

} // namespace

// Every change of the base has to reach the two derived matrices, drop the cached frame matrix and
// tell the parent that its bounds may have changed. The written state is not touched here, which
// is why ApplyOffset moves it by itself.
void CSymbolObj::SetMatrix(const CMatrix3& matrix)
{
    m_base.matrix = matrix;
    SyncPlaceInfoMatrices();
    InvalidateFrameMatrix();
    if (const CSymbolObj* parent = GetParentSymbol())
        parent->InvalidateBounds();
}

void CSymbolObj::SetColorTransform(const CColorTransform& color)
{
    m_base.color = m_placeInfo.accumulated.color = m_placeInfo.atFrame.color = color;
}

// The base placement stays. SyncPlaceInfoMatrices can then bring back the two matrices, but not
// the colours.
void CSymbolObj::ResetStateTransforms()
{
    m_placeInfo.accumulated = m_placeInfo.written = m_placeInfo.atFrame = {};
}

void CSymbolObj::SyncPlaceInfoMatrices() const
{
    m_placeInfo.accumulated.matrix = m_placeInfo.atFrame.matrix = m_base.matrix;
}

void CSymbolObj::SetPosition(const CDoublePoint& position)
{
    // An undefined position leaves the object where it is.
    if (position.IsUndefined())
        return;
    CMatrix3 matrix = GetMatrix();
    matrix.SetTranslation(position);
    SetMatrix(matrix);
}

bool CSymbolObj::IsStageShowingFrames() const
{
    const CDocObj* movie = IsMatrixRaw() ? nullptr : GetDocObj();
    return movie && movie->IsEditingInsideSymbol();
}

// There are three sources: the base when the stage shows no frames, a matrix computed for the
// playhead when a timeline holds the object directly, and otherwise the matrix last left in the
// at-frame state, as for an object inside a group.
CMatrix3 CSymbolObj::GetMatrixAtCurrentFrame() const
{
    if (!IsStageShowingFrames())
        return GetMatrix();
    const CSceneObj* timeline = GetParentTimeline(*this);
    return timeline ? GetMatrixAtFrame(timeline->GetCurrentFrame()) : m_placeInfo.atFrame.matrix;
}

CColorTransform CSymbolObj::GetColorTransformAtCurrentFrame() const
{
    if (!IsStageShowingFrames())
        return GetColorTransform();
    const CSceneObj* timeline = GetParentTimeline(*this);
    return timeline ? GetColorTransformAtFrame(timeline->GetCurrentFrame()) : m_placeInfo.atFrame.color;
}

// Unlike GetParentTimeline, this looks past groups to the nearest timeline above. kNoPosition
// tells the setters to write the base.
int CSymbolObj::FindSettledEffect() const
{
    const CSceneObj* timeline = GetParent() ? GetParent()->FindTimelineAncestor() : nullptr;
    return timeline && IsStageShowingFrames() ? FindEffectSettledAt(timeline->GetCurrentFrame()) : kNoPosition;
}

// An effect owns its settled frame and the gap up to the next effect's start. If one settles at 10
// and the next starts at 20, frames 10 to 19 belong to the first. The last effect has no next one,
// so it matches on its settled frame alone.
int CSymbolObj::FindEffectSettledAt(int frame) const
{
    for (int position = 0; position < m_effects.GetChildCount(); ++position) {
        const int settled = GetEffectAt(position)->GetSettledFrame();
        const CEffectObj* next = GetEffectAt(position + 1);
        if (settled == frame ||
            (settled != CEffectObj::kNeverSettles && settled < frame && next && frame < next->GetStartFrame()))
            return position;
    }
    return kNoPosition;
}

// The state an effect starts from is the one a frame earlier: for an effect starting at frame 5,
// that of frame 4.
Placement CSymbolObj::GetPlacementBefore(const CEffectObj& effect) const
{
    const int frame = effect.GetStartFrame() - 1;
    return {GetMatrixAtFrame(frame), GetColorTransformAtFrame(frame)};
}

void CSymbolObj::SetMatrixAtCurrentFrame(const CMatrix3& matrix)
{
    const int position = FindSettledEffect();
    CEffectObj* effect = GetEffectAt(position);
    if (!effect) {
        SetMatrix(matrix);
        return;
    }
    const CBoundsCacheLock lock;
    // The effect compares the matrix with its end state, which builds on what the earlier effects left.
    const Placement saved = std::exchange(m_placeInfo.accumulated, GetPlacementBefore(*effect));
    // The effect is applied whatever its position, because the call stands before the test. Only
    // the first effect may pass the change on to the base, since later ones build on the effect
    // before them.
    const bool movesBase = effect->ApplyLastingMatrix(matrix, GetEffectAt(position - 1)) && position == 0;
    m_placeInfo.accumulated = saved;
    // The output state is left as the frame computation made it.
    if (movesBase) {
        // SetMatrix would also overwrite the at-frame matrix, so the base is assigned directly and
        // the parent's bounds are invalidated by hand.
        m_base.matrix = matrix;
        if (const CSymbolObj* parent = GetParentSymbol())
            parent->InvalidateBounds();
    }
    // The effect stores rounded values; a running drag should read back exactly what it wrote.
    m_frameMatrix = matrix;
    // The cache is keyed by the settled frame, not the playhead: with an effect settled at 10 and
    // the playhead at 15, the key is 10.
    m_frameMatrixFrame = effect->GetSettledFrame();
}

void CSymbolObj::SetColorTransformAtCurrentFrame(const CColorTransform& color)
{
    const int position = FindSettledEffect();
    CEffectObj* effect = GetEffectAt(position);
    if (!effect)
        SetColorTransform(color);
    else if (effect->ApplyLastingColorTransform(color, GetEffectAt(position - 1)) && position == 0)
        m_base.color = color; // the output state is left as the frame computation made it
}

CDoublePoint CSymbolObj::TransformPointByBaseMatrix(const CDoublePoint& point) const
{
    return m_base.matrix.TransformPoint(point);
}

CDoublePoint CSymbolObj::TransformPointByCurrentMatrix(const CDoublePoint& point) const
{
    return GetMatrixAtCurrentFrame().TransformPoint(point);
}

// Multiplies matrices from this object outwards, so the nearest parent is applied first. The
// root's matrix joins only when the view is asked for. Starting at the edited clip itself gives
// the identity, or the view alone.
CMatrix3 CSymbolObj::AccumulateMatrix(bool includeView, bool stopAtEditedClip, bool useDragMatrix) const
{
    const CDocObj* movie = GetDocObj();
    const CZanvoObj* edited = movie && stopAtEditedClip ? movie->GetEditingTimelineWithFrames() : nullptr;
    // Only a sprite can stop the walk; for any other edited timeline it runs on to the root.
    if (edited && !edited->IsSpriteObj())
        edited = nullptr;

    CMatrix3 product;
    for (const CZanvoObj* object = this;;) {
        if (object == edited)
            return includeView ? product.Concatenated(movie->GetMatrixAtCurrentFrame()) : product;
        const CSymbolObj* symbol = object->AsSymbol();
        if (useDragMatrix && symbol && symbol->HasDragMatrix()) {
            product.Concatenate(symbol->m_dragMatrix);
            // Just the first drag matrix met on the way up is used; the parents above it
            // contribute their current placement.
            useDragMatrix = false;
        } else {
            product.Concatenate(object->GetMatrixAtCurrentFrame());
        }
        const CZanvoObj* parent = object->GetParent();
        if (!parent)
            return product;
        // The root of the tree is the document, whose matrix is the view; a tree outside any document is read
        // the same way.
        if (!parent->GetParent())
            return includeView ? product.Concatenated(parent->GetMatrixAtCurrentFrame()) : product;
        object = parent;
    }
}

CMatrix3 CSymbolObj::GetParentStageMatrix() const
{
    if (const CSymbolObj* parent = GetParentSymbol())
        return parent->GetStageMatrix(false);
    const CDocObj* movie = GetDocObj();
    return movie ? movie->GetMatrixAtCurrentFrame() : CMatrix3();
}

CDoublePoint CSymbolObj::GetOriginInScenePixels() const
{
    return GetSceneMatrix(true).GetTranslation() / kTwipsPerPixel;
}

CDoublePoint CSymbolObj::StagePointToLocal(std::optional<CDoublePoint> point) const
{
    // Without a point, a timeline object falls back on the document's insertion point; other
    // objects get the local origin.
    if (const CDocObj* movie = GetDocObj(); !point && movie && IsTimelineObj())
        point = movie->GetInsertionPoint();
    if (!point)
        return {};
    const CDoublePoint local = GetStageMatrix().InverseTransformPoint(*point);
    return {SweepDust(local.x), SweepDust(local.y)};
}

void CSymbolObj::OffsetEffects(const CDoublePoint& offset)
{
    for (CEffectObj* effect : Effects()) {
        // Only the axes that are set outright are written, and those do not depend on what comes in.
        const EffectSettings& settings = effect->GetSettings();
        // Applying the settings to a zero point yields the effect's own position on an axis that
        // is set outright: a start x of 100 and an offset of 10 give 110.
        const CDoublePoint start = settings.start.ApplyToPosition({}) + offset;
        const CDoublePoint end = settings.end.ApplyToPosition({}) + offset;
        effect->SetStartPosition(start, true);
        effect->SetEndPosition(end, true);
    }
}

void CSymbolObj::MoveEffectsToOrigin(const CDoublePoint& localPoint)
{
    // Each end of an effect has a scale and angles of its own, so each moves by another amount.
    const QScopedValueRollback incoming(m_placeInfo.accumulated.matrix, GetMatrix());
    // All positions are worked out before any is written, so that the whole chain is measured on
    // the effects as they were.
    std::vector<std::pair<CDoublePoint, CDoublePoint>> positions;
    for (const CEffectObj* effect : Effects()) {
        const CDoublePoint start = effect->GetStartMatrix().TransformPoint(localPoint);
        // The end of this effect is what the next one starts from, so it becomes the incoming
        // matrix for the next round.
        m_placeInfo.accumulated.matrix = effect->GetEndMatrix();
        positions.emplace_back(start, m_placeInfo.accumulated.matrix.TransformPoint(localPoint));
    }
    for (int index = 0; index < std::ssize(positions); ++index) {
        GetEffectAt(index)->SetStartPosition(positions[index].first, true);
        GetEffectAt(index)->SetEndPosition(positions[index].second, true);
    }
}

void CSymbolObj::ApplyOffset(const CDoublePoint& offset)
{
    // Moving the base matrix brings the accumulated and current-frame placements along with it.
    if (offset != CDoublePoint()) {
        // SetPosition does not reach the written state, so it is moved separately by the same
        // offset.
        m_placeInfo.written.matrix.Translate(offset);
        SetPosition(GetPosition() + offset);
    }
    OffsetEffects(offset);
}

} // namespace zanvo
