/*
 * Puts symbols on the display list, changes them there and takes them off. WritePlacement chooses
 * between placing the elements one by one, a state sprite and the object's single character; the
 * last two use WriteFirstPlacement or WriteChangedPlacement, and placements reach the movie
 * through WritePlacement2 and WritePlaceObject. All of them share m_placeInfo, where a
 * currentDepth of 0 means that the object itself is not on the display list, assignedDepth is
 * where it will go and written is its last placement. Depths have to be counted before the first
 * placement, and PushPlacement and PopPlacement bracket the inside of a sprite.
 */
#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/symbol/SceneObj.h"
#include "platform/Prompts.h"
#include "platform/names/ReservedWords.h"
#include "script/ScriptStrings.h"

#include <algorithm>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_CLIP_AS_MASK_NEEDS_6, 6177,
           "Warning: Using movie clip/group '%1' as a mask is only allowed in Flash Player 6 or later");

constexpr int kFirstClipMaskVersion = 6;
constexpr int kLastSharedNameVersion = 5;
// Moving the elements for longer than this costs more than a sprite that holds them.
constexpr int kMostFlattenedFrames = 2;

// Old players keep instances and variables in one name space, so a field must not be named like its variable.
bool NeedsFieldSuffix(const CSwf& swf, const QString& name, const QString& variable)
{
    // Version 4 always needs the suffix and version 6 never does. In version 5 a field "score"
    // with the variable "score" or none needs it, but not with the variable "total".
    return swf.GetVersion() < kLastSharedNameVersion ||
           (swf.GetVersion() == kLastSharedNameVersion && (variable.isEmpty() || variable == name));
}

QString ChooseInstanceName(const CSymbolObj& object, const CSwf& swf, QString name)
{
    if (name.isEmpty())
        return name;
    const bool hasScope = object.HasScriptScope(&swf);
    const std::optional<QString> variable = object.GetFieldVariable();
    if (!hasScope && variable && NeedsFieldSuffix(swf, name, *variable))
        name += "_txt";
    // Checked after the suffix is added, so the warning is about the name that is really written.
    if (IsExport(&swf) && (hasScope || (variable && variable->isEmpty())) && IsScriptReservedWord(name))
        ReportWarning(IDS_SCRIPT_RESERVED_OBJECT_NAME(name));
    return name;
}

bool IsDueForReplacing(const CSymbolObj& object, CSwf& swf)
{
    return !swf.GetReplaceList().empty() && swf.GetReplaceList().front() == &object;
}

} // namespace

// True when the children may be placed one by one instead of as a single sprite.
bool CSymbolObj::IsExportable(const CSwf* swf) const
{
    // With nothing inside to place one by one, the object would be written as nothing.
    if (!HasChildren())
        return false;
    // Asked before the script test below, so a sprite object that has a character is opened up
    // here even if it has a script scope.
    if (swf && swf->GetPreviewMode() == PreviewMode::InsideSymbol && IsSpriteObj() && m_placeInfo.placementId > 0)
        return true;
    // Scripts address the object as one instance, so it must not be broken up.
    if ((swf && swf->GetPreviewMode() == PreviewMode::Stage) || HasScriptScope(swf))
        return false;
    // PrepareExport stores the answer for the run. Outside of generating, the effects may have
    // changed since, so it is worked out again.
    return m_output.hasComplexEffects && IsBeingWritten() ? *m_output.hasComplexEffects : HasComplexEffects();
}

bool CSymbolObj::HasScriptFor(const CSwf* swf) const
{
    return IsExport(swf) && HasScriptScope(swf);
}

bool CSymbolObj::NeedsStateSprite(const CSwf* swf) const
{
    // A stateId counts like button events, so an object that already has its state sprite goes on
    // using it.
    return IsExport(swf) && (HasButtonEvents() || m_placeInfo.stateId > 0) &&
           (!IsButtonLike(swf) || (!IsGroupObj() && !HasScriptFor(swf)));
}

bool CSymbolObj::IsPlacedWithPendingRemove() const
{
    return IsPlaced() && (m_placeInfo.framePlaced || m_placeInfo.statePlaced);
}

bool CSymbolObj::HasPendingPlacement() const
{
    return m_placeInfo.statePlaced && m_placeInfo.stateId > 0 && m_placeInfo.currentDepth > 0;
}

// Passing no movie leaves the preview mode out of the answer. Children without content are
// skipped, since they never get a character and would block the rest.
bool CSymbolObj::CanFlatten() const
{
    return IsExportable(nullptr) && !HasScriptScope() && std::ranges::all_of(Symbols(), [](const CSymbolObj* child) {
               return !child->HasContent() || child->IsPlaced();
           });
}

// Unlike CanFlatten, this needs at least one element to be on the display list now, so it is false
// before the first placement and after the last removal.
bool CSymbolObj::IsFlattened() const
{
    return CanFlatten() && std::ranges::any_of(Symbols(), [](const CSymbolObj* child) {
               return child->m_placeInfo.placementId != CPlaceInfo::kNoCharacter &&
                      child->m_placeInfo.currentDepth != 0;
           });
}

bool CSymbolObj::NeedsOwnSprite(const CSwf* swf) const
{
    if (!IsExportable(swf))
        return true;
    if (swf && swf->GetPreviewMode() == PreviewMode::InsideSymbol)
        return false;
    int frames = 0;
    for (const CEffectObj* effect : Effects()) {
        // Durations add up only for plain effects that show the object. Two of one frame each make
        // 2 and need no sprite; a third makes 3 and does.
        if (!effect->RemovesTarget() && !effect->IsComplex() &&
            (frames += effect->GetDuration()) > kMostFlattenedFrames)
            return true;
    }
    return false;
}

bool CSymbolObj::NeedsOutput(bool onlyInsideMovieArea) const
{
    if (IsFlattened()) {
        // Inside a sprite inView is off, and the elements must not be tested against the stage
        // either.
        const bool strict = onlyInsideMovieArea && m_output.inView;
        return std::ranges::any_of(Symbols(), [strict](const CSymbolObj* child) { return child->NeedsOutput(strict); });
    }
    // Scripts and handlers need the instance even when it shows nothing or lies off the stage.
    if (HasScriptScope() || HasEvents())
        return true;
    if (!IsPlacedWithPendingRemove() && !HasPendingPlacement())
        return false;
    return HasContent() && (!onlyInsideMovieArea || IsWithinStage());
}

// Judges by m_placeInfo.written, so callers must store the new placement there before they ask.
bool CSymbolObj::IsWithinStage() const
{
    const CDocObj* movie = GetDocObj();
    if (!movie || !m_output.inView || HasScriptScope())
        return true;
    for (const CSymbolObj* outer = GetParentSymbol(); outer; outer = outer->GetParentSymbol()) {
        // Within a sprite the stage position depends on where that sprite goes, so the object
        // counts as visible.
        if (outer->IsSpriteObj() || !outer->m_output.inView || outer->m_placeInfo.spriteId > 0)
            return true;
    }
    const CDoubleRect bounds = m_placeInfo.written.matrix.TransformRect(GetBounds());
    const CDoublePoint size = movie->GetMovieSize().Scaled(kTwipsPerPixel);
    // Touching the edge counts as inside. A movie of 550 by 400 pixels is 11000 by 8000 twips; an
    // object whose right edge is at 0 stays, and at -1 it is out.
    return bounds.Right() >= 0 && bounds.Bottom() >= 0 && bounds.Left() <= size.x && bounds.Top() <= size.y;
}

int CSymbolObj::CountDepths(const CSwf* swf) const
{
    if (!IsExportable(swf))
        return GetOwnDepthCount();
    const auto takesDepth = [this](const CSymbolObj* child) { return TakesElementDepth(*child); };
    return GetOwnDepthCount() + static_cast<int>(std::ranges::count_if(Symbols(), takesDepth));
}

// A blank letter is never placed, so it takes no depth between the letters around it.
bool CSymbolObj::TakesElementDepth(const CSymbolObj& child) const
{
    return !IsTextObj() || child.HasContent();
}

// Hands out depths from count upwards and returns the first free one. From 1, with one depth of
// its own and three elements of one each, the object gets 1, the elements 2 to 4 and the result is
// 5, if effects add none.
int CSymbolObj::CountChildrenDepths(const CSwf& swf, int count)
{
    count += std::max(GetEffectDepthsBefore(&swf), 0);
    m_placeInfo.assignedDepth = count;
    count += GetOwnDepthCount();
    if (IsExportable(&swf)) {
        for (CSymbolObj* child : Symbols().Reversed()) {
            if (TakesElementDepth(*child) && !IsLeftOut(*child, swf))
                count = WriteChildPlacement(swf, *child, count);
        }
    }
    // An element that is not counted here, as one that an effect adds, goes above those that are.
    m_placeInfo.childDepthCounter = count;
    return count + GetEffectDepthsAfter(&swf);
}

// Only assigns depths and writes no tag. On export an instance's media player is placed instead of
// it, so the player gets the depths.
int CSymbolObj::WriteChildPlacement(const CSwf& swf, CSymbolObj& child, int count)
{
    CSymbolObj* player = child.GetMediaPlayer();
    return (IsExport(&swf) && child.IsVideoClipWithEffects() && player ? *player : child)
        .CountChildrenDepths(swf, count);
}

// Each element takes exactly one depth here, whatever its effects would need: three elements from
// 1 get 1, 2 and 3, and 4 is returned.
int CSymbolObj::AssignElementDepths(int depth)
{
    for (CSymbolObj* child : Symbols().Reversed()) {
        if (TakesElementDepth(*child))
            child->m_placeInfo.assignedDepth = depth++;
    }
    return m_placeInfo.childDepthCounter = depth;
}

int CSymbolObj::WriteChildrenPlacements(const CSwf& swf, int depth)
{
    for (CSymbolObj* child : Symbols().Reversed()) {
        if (!IsLeftOut(*child, swf))
            depth = WriteChildPlacement(swf, *child, depth);
    }
    return depth;
}

void CSymbolObj::PushPlacement(bool recurse)
{
    m_output.savedPlaceInfos.push_back(m_placeInfo);
    if (!recurse)
        return;
    // With the depth and flags cleared, the next placement is written as a new one. A move would
    // refer to a depth that is empty in the new sprite.
    const auto takeOff = [](CPlaceInfo& info) {
        info.currentDepth = 0;
        info.framePlaced = info.statePlaced = info.copiesPlaced = false;
    };
    takeOff(m_placeInfo);
    m_placeInfo.childDepthCounter = 1;
    for (CSymbolObj* child : Symbols()) {
        // The children save only themselves, so the state is kept for the object and one level
        // below it.
        child->PushPlacement(false);
        takeOff(child->m_placeInfo);
    }
}

// Must be called with the same recurse value as the matching PushPlacement, or the stacks of the
// children get out of step.
void CSymbolObj::PopPlacement(bool recurse)
{
    if (recurse) {
        for (CSymbolObj* child : Symbols())
            child->PopPlacement(false);
    }
    // A text may have laid out new letters in between.
    if (m_output.savedPlaceInfos.empty())
        return;
    m_placeInfo.Assign(m_output.savedPlaceInfos.back());
    m_output.savedPlaceInfos.pop_back();
}

void CSymbolObj::WritePlacement(CSwf& swf, const Placement& placement, bool noFlatten)
{
    if (!IsDefinedInline() && !Define(swf))
        return;
    // The children of a mask would each hide nothing; it works only in one piece. Once the object stands as a whole,
    // as after an effect group, it goes on so; the stage picture replays the export here and does the same.
    if (!noFlatten && !IsMask() && IsExportable(&swf) && CanFlatten() && (!NeedsRemove() || IsFlattened()))
        return WriteFlattened(swf, placement);
    if (!IsPlaced() && !WriteSwfAsset(swf, 0))
        return;
    if (NeedsStateSprite(&swf))
        WriteFrameState(swf, placement, false);
    else
        WriteFrame(swf, placement);
}

void CSymbolObj::WriteFrameState(CSwf& swf, const Placement& placement, bool asFrame)
{
    // WritePlacement calls back here only when a state sprite is needed, so the two cannot call
    // each other endlessly.
    if (!NeedsStateSprite(&swf))
        return asFrame ? WriteFrame(swf, placement) : WritePlacement(swf, placement);
    // Otherwise WriteEffectFrame would find the flag still set and take the state sprite off again
    // at once.
    m_output.outputPending = false;
    // The state sprite stands for the whole object, so elements placed singly must go first or
    // they would show twice.
    RemoveChildrenFromFrame(swf);
    if (m_placeInfo.stateId < 1) {
        WriteStateSprite(swf);
        m_placeInfo.placementId = m_placeInfo.stateId;
    }
    if (m_placeInfo.currentDepth == 0 || !m_placeInfo.statePlaced) {
        // A depth takes one character: the object as a whole makes room for its button.
        if (m_placeInfo.framePlaced)
            RemoveFromDisplayList(swf);
        WriteFirstPlacement(swf, m_placeInfo.stateId, m_placeInfo.statePlaced, placement, false);
    } else {
        WriteChangedPlacement(swf, m_placeInfo.stateId, m_placeInfo.statePlaced, placement, false);
    }
}

void CSymbolObj::WriteFrame(CSwf& swf, const Placement& placement)
{
    if (!swf.IsOutputEnabled()) {
        // The placement is noted even while output is off, so that later changes are compared with
        // the right one.
        m_placeInfo.written = placement;
        return;
    }
    if (!IsPlaced() && !WriteSwfAsset(swf, 0))
        return;
    // A depth takes one character: the button that stood for the object makes room for it.
    if (m_placeInfo.statePlaced)
        RemoveFromDisplayList(swf);
    // A removal just above has set the depth to 0, so the object comes back as a first placement
    // and not as a move.
    if (m_placeInfo.currentDepth == 0) {
        if (!m_placeInfo.framePlaced)
            WriteFirstPlacement(swf, m_placeInfo.placementId, m_placeInfo.framePlaced, placement, true);
    } else if (m_placeInfo.framePlaced) {
        WriteChangedPlacement(swf, m_placeInfo.placementId, m_placeInfo.framePlaced, placement, true);
    }
}

// Puts the object on the display list at its depth, unless it lies where the movie does not show it.
void CSymbolObj::WriteFirstPlacement(CSwf& swf, int id, bool& placed, const Placement& placement, bool asFrame)
{
    // NeedsOutput reads the depth, the flag and the written placement, so they are set before it
    // is asked and the first two are taken back if it says no.
    m_placeInfo.currentDepth = m_placeInfo.assignedDepth;
    placed = true;
    m_placeInfo.written = placement;
    if (!NeedsOutput(swf.GetOptions().removeOffStage) && swf.GetPreviewMode() != PreviewMode::Stage) {
        m_placeInfo.currentDepth = 0;
        placed = false;
        return;
    }
    const bool isSprite = IsSpriteObj() || m_placeInfo.spriteId == m_placeInfo.placementId;
    if (asFrame && IsMask() && isSprite && IsExport(&swf) && swf.GetVersion() < kFirstClipMaskVersion)
        ReportWarning(IDS_CLIP_AS_MASK_NEEDS_6(GetPathName()));
    WritePlacement2(swf, id, &placement.matrix, &placement.color, m_placeInfo.currentDepth, false);
}

// Writes what has changed since the last placement, and takes the object away when it has left the movie area.
void CSymbolObj::WriteChangedPlacement(CSwf& swf, int id, bool& placed, const Placement& placement, bool mayBeReplaced)
{
    const bool moved = placement.matrix != m_placeInfo.written.matrix;
    const bool tinted = placement.color != m_placeInfo.written.color;
    if (!moved && !tinted && !(mayBeReplaced && IsDueForReplacing(*this, swf)) && !HasNewVideoFrame())
        return;
    const bool strict = swf.GetOptions().removeOffStage;
    // Visibility is asked on both sides of the assignment because the answer depends on the
    // written placement.
    const bool wasVisible = NeedsOutput(strict);
    m_placeInfo.written = placement;
    const bool isVisible = NeedsOutput(strict);
    if (wasVisible && !isVisible) {
        swf.WriteRemoveObject2(m_placeInfo.currentDepth);
        placed = false;
        m_placeInfo.currentDepth = 0;
    } else if (isVisible) {
        // A null field leaves the player's value as it is. An object that was only moved sends its
        // matrix and no colour; one that was not visible before sends both.
        WritePlacement2(swf, id, wasVisible && !moved ? nullptr : &placement.matrix,
                        wasVisible && !tinted ? nullptr : &placement.color, m_placeInfo.currentDepth, true);
    }
}

void CSymbolObj::RefreshPlacement(CSwf& swf)
{
    if (IsFlattened()) {
        for (CSymbolObj* child : Symbols().Reversed())
            child->RefreshPlacement(swf);
    } else if (m_placeInfo.currentDepth != 0) {
        const int id = m_placeInfo.statePlaced ? m_placeInfo.stateId : m_placeInfo.placementId;
        // Repeats the character at its depth without matrix or colour, which brings in a new video
        // frame or a replaced character and leaves the position alone.
        WritePlacement2(swf, id, nullptr, nullptr, m_placeInfo.currentDepth, true);
    }
}

void CSymbolObj::WriteFlattened(CSwf& swf, const Placement& whole)
{
    for (CSymbolObj* child : Symbols().Reversed()) {
        // Once a complex effect has moved the elements, their own placement is in flattenedOwn;
        // until then it is the one they were drawn with.
        if (!IsLeftOut(*child, swf) && child->HasContent())
            WriteElement(swf, *child, m_output.elementsPosed ? child->m_placeInfo.flattenedOwn : child->m_base, whole);
    }
    m_placeInfo.atFrame = whole;
}

void CSymbolObj::WriteElement(CSwf& swf, CSymbolObj& element, const Placement& own, const Placement& whole)
{
    CPlaceInfo& info = element.m_placeInfo;
    if (info.placementId == CPlaceInfo::kNoCharacter || IsLeftOut(element, swf))
        return;
    info.flattenedOwn = own;
    info.flattenedParent = whole;
    // A counter of 0 means that no depths were counted for this object yet, so new elements start
    // above all it takes itself.
    if (m_placeInfo.childDepthCounter == 0)
        m_placeInfo.childDepthCounter = m_placeInfo.assignedDepth + CountDepths(&swf);
    if (info.currentDepth == 0 && info.assignedDepth == 0) {
        const int before = element.GetEffectDepthsBefore(&swf);
        // With the counter at 5, one depth before and one of its own, the element gets depth 6 and
        // the counter goes to 7.
        info.assignedDepth = m_placeInfo.childDepthCounter + before;
        m_placeInfo.childDepthCounter += before + element.GetOwnDepthCount() + element.GetEffectDepthsInside(&swf);
    } else if (info.currentDepth == 0 && GetChildPosition(&element) == kNoPosition) {
        // What an effect adds to the elements goes on top of them.
        info.assignedDepth = m_placeInfo.childDepthCounter;
    }

    Placement combined = own.Within(whole);
    const bool drawnAsPixels = swf.GetPreviewMode() == PreviewMode::Stage || IsWrittenAsShapes(&swf);
    if (IsTextObj() && HasAnyOverride() && drawnAsPixels)
        SnapElementToPixels(combined.matrix, whole.matrix);
    // The last argument keeps the element in one piece; it is not flattened again.
    element.WritePlacement(swf, combined, true);
}

// Players draw fields at whole pixels; the letters that stand for one do likewise.
void CSymbolObj::SnapElementToPixels(CMatrix3& combined, const CMatrix3& whole) const
{
    const CSymbolObj* parent = GetParentSymbol();
    const CSymbolObj* firstLetter = GetSymbolAtPosition(GetChildCount() - 1);
    // A singular matrix has no inverse, so the pixel could not be brought back into the parent's
    // space.
    if (!parent || !firstLetter || parent->GetMatrix().IsSingular())
        return;
    const CDoublePoint anchor = whole.TransformPoint(firstLetter->GetPosition());
    // Under an identity parent an anchor at 1013 twips is pixel 50.65, which rounds to 51 or 1020
    // twips, so the letters move by 7.
    const CDoublePoint pixel = (parent->GetMatrix().TransformPoint(anchor) / kTwipsPerPixel).Round();
    combined.Translate(parent->GetMatrix().InverseTransformPoint(pixel.Scaled(kTwipsPerPixel)) - anchor);
}

// Each step that writes a removal also sets the depth to 0, so a later step cannot remove the same
// depth twice.
void CSymbolObj::RemoveFromFrame(CSwf& swf)
{
    // The player of an instance's media stands on the timeline in its place.
    if (CSymbolObj* player = GetMediaPlayer())
        player->RemoveFromFrame(swf);
    if (HasPendingPlacement())
        WritePendingRemove(swf);
    if (IsFlattened())
        RemoveChildrenFromFrame(swf);
    if (NeedsRemove())
        RemoveFromDisplayList(swf);
}

void CSymbolObj::WritePendingRemove(CSwf& swf)
{
    if (!HasPendingPlacement())
        return;
    swf.WriteRemoveObject2(std::exchange(m_placeInfo.currentDepth, 0));
    m_placeInfo.statePlaced = false;
}

void CSymbolObj::RemoveChildrenFromFrame(CSwf& swf)
{
    for (CSymbolObj* child : Symbols()) {
        if (child->m_placeInfo.currentDepth != 0)
            child->RemoveFromFrame(swf);
    }
}

void CSymbolObj::RemoveFromDisplayList(CSwf& swf)
{
    // The exchange writes at most one tag for a depth. The flags are cleared even if there was
    // none.
    if (const int depth = std::exchange(m_placeInfo.currentDepth, 0))
        swf.WriteRemoveObject2(depth);
    m_placeInfo.framePlaced = m_placeInfo.statePlaced = false;
}

bool CSymbolObj::HasNewVideoFrame() const
{
    return m_output.videoFrame != m_placeInfo.lastRatio;
}

void CSymbolObj::WritePlacement2(CSwf& swf, int id, const CMatrix3* matrix, const CColorTransform* color, int depth,
                                 bool isMove)
{
    if (id <= 0)
        return;
    // A mask clips everything above it up to kMaxDepth. The ratio picks the video frame: a first
    // placement always carries it, a move only when it has changed.
    WritePlaceObject(swf, {.characterId = static_cast<CharacterId>(id),
                           .depth = depth,
                           .matrix = matrix,
                           .colorTransform = color,
                           .isMove = isMove,
                           .name = GetIdentifierName(),
                           .clipDepth = IsMask() ? kMaxDepth : 0,
                           .ratio = !isMove || HasNewVideoFrame() ? m_output.videoFrame : 0,
                           .forceRatio = isMove && HasNewVideoFrame()});
    // Stored after the tag is written, so HasNewVideoFrame stays false until the video moves on.
    m_placeInfo.lastRatio = static_cast<quint16>(m_output.videoFrame);
}

void CSymbolObj::WritePlaceObject(CSwf& swf, PlaceObjectFields fields)
{
    if (fields.characterId == 0)
        return;
    fields.name = ChooseInstanceName(*this, swf, fields.name);
    const CDoublePoint outerOffset = swf.GetOriginOffset();
    // The shift holds for this one tag and is undone below. With an outer offset of 0 and an
    // origin of (200, 100) it is (-200, -100).
    swf.SetOriginOffset(outerOffset - GetCharacterOrigin(fields.characterId));
    swf.WritePlaceObject2(fields);
    swf.SetOriginOffset(outerOffset);
}

CDoublePoint CSymbolObj::GetCharacterOrigin(int id) const
{
    // Has to come first: WriteOwnSprite gives wrapperId and spriteId the same id, and the test
    // below would lose the wrapper's origin.
    if (id == m_placeInfo.wrapperId)
        return m_placeInfo.wrapperOrigin;
    if (id == m_placeInfo.spriteId || id == m_placeInfo.stateId)
        return {};
    // A video stream begins at its top left corner.
    return IsVideoObj() ? GetBounds().GetTopLeft() : GetBoundsOffset().Negated();
}

} // namespace zanvo
