/*
 * Turns a symbol into the characters that placement tags refer to later. Define and WriteSwfAsset
 * go through DefineInScope, which tries an imported asset first and then WriteDefinition, where
 * the children are written before the sprite that holds them. The sprite writers here open with
 * BeginSwfDefinition and close with EndSwfDefinition, which save and put back the placement state
 * of the object and its children. Ids stored while the body is written are lost at the close, so
 * each writer stores its final id in m_placeInfo afterwards.
 */
#include "images/BitsCore.h"
#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/output/WrapperClasses.h"
#include "model/symbol/SpriteObj.h"

#include <QScopedValueRollback>

namespace zanvo {
namespace {

// Caps the object's own name only. The brackets and suffix come on top, so a name of 200
// characters gives a label of 1 + 80 + 11 = 92.
constexpr int kMostNameCharacters = 80;
constexpr int kFirstLinkageVersion = 5;

} // namespace

// Calling this again once IsPlaced holds writes nothing and still returns true. An object defined
// inline counts as done too, unless a sprite is asked for.
bool CSymbolObj::Define(CSwf& swf, bool asSprite, int frame)
{
    if (IsPlaced() || (!asSprite && IsDefinedInline()))
        return true;
    return DefineInScope(swf, asSprite, frame);
}

bool CSymbolObj::DefineInScope(CSwf& swf, bool asSprite, int frame)
{
    const DefinitionScope scope(swf, *this);
    // The import short-circuits: an object whose asset is imported gets its linkage and none of
    // its children are written.
    const bool written = WriteImportedDefinition(swf) || WriteDefinition(swf, asSprite, frame);
    m_placeInfo.defined = written;
    return written;
}

bool CSymbolObj::WriteSwfAsset(CSwf& swf, int frame)
{
    bool written = true;
    if (!IsDefinedInline()) {
        written = DefineInScope(swf, true, frame);
        // The result is not enough to go by: WriteDefinition returns true for a childless object
        // on export without giving it a character. IsPlaced decides whether the second, non-sprite
        // pass is needed.
        if (!IsPlaced())
            written = DefineInScope(swf, false, frame);
    }
    if (IsPlaced())
        return true;
    // The children are written by now but the object has no character of its own, so they are
    // gathered into one sprite.
    if (CanFlatten()) {
        RedefineAsSprite(swf);
        return true;
    }
    return written;
}

int CSymbolObj::BeginSwfDefinition(CSwf& swf, int frameCount)
{
    swf.BeginNestedDefinition();
    // A sprite has a display list of its own that starts empty, so the object and its children
    // must count as not yet placed inside it.
    PushPlacement(true);
    const CharacterId id = swf.NextCharacterId();
    swf.BeginDefineSprite(id, frameCount);
    return id;
}

// Callers must use the returned id, not the one they passed: on export FindDuplicateSprite decides
// which sprite stands for this one.
int CSymbolObj::EndSwfDefinition(CSwf& swf, int id, bool showFrame)
{
    swf.EndDefineSprite(showFrame);
    PopPlacement(true);
    if (IsExport(&swf))
        id = swf.FindDuplicateSprite();
    swf.EndNestedDefinition();
    return id;
}

void CSymbolObj::WriteAsSprite(CSwf& swf)
{
    const DefinitionScope scope(swf, *this);
    int id = BeginSwfDefinition(swf, 1);
    // With inView off, IsWithinStage answers true, so nothing is dropped for its place on the
    // stage while coordinates are the sprite's own.
    const QScopedValueRollback inView(m_output.inView, false);
    // What it holds must not mask the inside of the sprite.
    const QScopedValueRollback mask(m_mask, false);
    // Only a character of its own placed as a whole goes into the sprite; else its elements do. The ids come back
    // when the definition ends.
    m_placeInfo.stateId = m_placeInfo.spriteId = 0;
    if (IsPlaced()) {
        WriteFrame(swf, {});
    } else {
        // PushPlacement clears the current depths but not the assigned ones, which still belong to
        // the outer timeline. Inside the sprite they start again at 1.
        AssignElementDepths(1);
        WriteFlattened(swf, {});
    }
    id = EndSwfDefinition(swf, id, true);
    swf.SetCharacterName(id, u'[' + GetIdentifierName().left(kMostNameCharacters) + " as sprite]");
    m_placeInfo.spriteId = id;
}

int CSymbolObj::RedefineAsSprite(CSwf& swf)
{
    if (NeedsRemove())
        RemoveFromFrame(swf);
    // WriteAsSprite overwrites spriteId. The new sprite becomes the placed character and the
    // wrapper, and the former spriteId is put back below.
    const int spriteId = m_placeInfo.spriteId;
    WriteAsSprite(swf);
    // The sprite has its origin on the object's own.
    m_placeInfo.placementId = m_placeInfo.wrapperId = m_placeInfo.spriteId;
    m_placeInfo.wrapperOrigin = {};
    m_placeInfo.currentDepth = 0;
    m_placeInfo.spriteId = spriteId;
    return m_placeInfo.placementId;
}

bool CSymbolObj::WriteImportedDefinition(CSwf& swf)
{
    if (!IsExport(&swf) || !IsImportedAsset())
        return false;
    m_placeInfo.placementId = swf.WriteLinkage(swf.NextCharacterId(), this);
    WriteExportLinkage(swf, m_placeInfo.placementId);
    return true;
}

// A sprite object goes by its export flag, the others by a non-empty linkage identifier. An id of
// 0 means there is no character to export.
void CSymbolObj::WriteExportLinkage(CSwf& swf, int id) const
{
    const bool wanted = IsSpriteObj() ? IsExportedAsset() : SupportsLinkage() && !GetLinkageIdentifier().isEmpty();
    if (wanted && id > 0 && swf.GetVersion() >= kFirstLinkageVersion)
        swf.WriteExportAssets(id, GetLinkageIdentifier(), GetLinkageClassName());
}

// The movie's placeholder picture, stretched over the bounds.
void CSymbolObj::WritePlaceholder(CSwf& swf)
{
    CDocObj* movie = GetDocObj();
    if (!movie)
        return;
    const CDoubleRect bounds = GetBounds();
    // Null bounds leave the id at 0, for which WritePlacement2 writes no tag.
    m_placeInfo.placementId =
        bounds.IsNull() ? 0 : swf.WriteBitmapShape(movie->GetPlaceholderBitmap(), bounds.ToRect(), kAutomaticId);
}

// WriteDefinition and WriteOwnSprite both ask this, so that a child is placed only if it was
// defined. In a clip that shows its first frame, a child whose first effect starts at frame 5 is
// left out and one that starts at 0 stays.
bool CSymbolObj::IsChildWritten(const CSymbolObj& child, const CSwf& swf) const
{
    const auto* clip = dynamic_cast<const CSpriteObj*>(this);
    const bool showsFirstFrame = clip && !IsExpanded() && clip->GetShowFirstFrame();
    return !IsLeftOut(child, swf) && !(showsFirstFrame && child.GetFirstEffectStart() > 0);
}

bool CSymbolObj::WriteDefinition(CSwf& swf, bool asSprite, int frame)
{
    const bool exporting = IsExport(&swf);
    asSprite = asSprite || swf.GetPreviewMode() == PreviewMode::Stage || !IsExportable(&swf);
    if (!HasChildren() && (exporting || !HasScriptScope())) {
        if (!exporting && IsVisual())
            WritePlaceholder(swf);
        return true;
    }
    if (IsDefinedInline() && (!asSprite || IsPlaced()))
        return true;
    const bool events = exporting && NeedsScriptSprite(&swf);
    // A state button already carries the handlers of an object that stands on the timeline as one.
    const bool buttonLike = IsButtonLike(&swf) && !NeedsStateSprite(&swf);
    if (exporting) {
        if (events)
            WriteEventsSprite(swf);
        if (buttonLike)
            WriteAsButton(swf, 0);
    }
    // Children come before the parent's sprite because a DefineSprite tag cannot hold other
    // definitions.
    for (CSymbolObj* child : Symbols().Reversed()) {
        if (!IsChildWritten(*child, swf))
            continue;
        child->WriteSwfAsset(swf, frame);
        if (child->NeedsStateSprite(&swf) && !child->m_placeInfo.statePlaced)
            child->WriteStateSprite(swf);
    }
    // An object that can be flattened stops here without a sprite, and its children are placed one
    // by one.
    if (asSprite || (exporting && HasScriptFor(&swf)))
        WriteOwnSprite(swf, events, buttonLike);
    return true;
}

void CSymbolObj::WriteOwnSprite(CSwf& swf, bool events, bool buttonLike)
{
    const bool exporting = IsExport(&swf);
    const QScopedValueRollback inView(m_output.inView, false);
    // Scripts see the reference point as the object's position, and turn and scale it about that.
    const CDoublePoint origin = HasScriptFor(&swf) ? GetRefPoint() : CDoublePoint();
    const CMatrix3 toSprite = CMatrix3::Translation(origin.Negated());

    int id = BeginSwfDefinition(swf, 1);
    m_placeInfo.placementId = m_placeInfo.spriteId = id;
    int depth = 1;
    if (exporting && events)
        WriteEvents(swf, depth);
    if (exporting && buttonLike)
        WriteButtonChild(swf, depth, 0, &toSprite);
    // A hotspot shows nothing of its own; its elements only take up their depths.
    const bool showsChildren = !(exporting && buttonLike && GetMakeHotspot());
    // The list runs from front to back, so the reversed walk gives the last child the lowest
    // depth.
    for (CSymbolObj* child : Symbols().Reversed()) {
        if (!IsChildWritten(*child, swf))
            continue;
        CPlaceInfo& info = child->m_placeInfo;
        // Starting at 1, a child with 2 depths before, 1 of its own and 3 inside gets depth 3 and
        // counter 4, and the next child starts at 7.
        depth = info.assignedDepth = depth + child->GetEffectDepthsBefore(&swf);
        depth = info.childDepthCounter = depth + child->GetOwnDepthCount();
        depth += child->GetEffectDepthsInside(&swf);
        if (!showsChildren)
            continue;
        const Placement own = child->m_base.Within({toSprite, {}});
        if (!child->NeedsStateSprite(&swf)) {
            child->WriteFrame(swf, own);
            continue;
        }
        info.written = own;
        info.currentDepth = info.assignedDepth;
        info.statePlaced = info.stateId > 0 && child->NeedsOutput(false);
        if (info.statePlaced)
            child->WritePlacement2(swf, info.stateId, &own.matrix, &own.color, info.currentDepth, false);
        else
            info.currentDepth = 0;
    }
    id = EndSwfDefinition(swf, id, true);

    // Closing the sprite has put the old ids back and may have changed the id, so all four are set
    // again.
    m_placeInfo.placementId = m_placeInfo.spriteId = m_placeInfo.innerId = m_placeInfo.wrapperId = id;
    m_placeInfo.wrapperOrigin = origin;
    RegisterSprite(swf, id);
}

void CSymbolObj::WriteWrapperSprite(CSwf& swf, const WrapperContent& content)
{
    WriteWrapperSprite(swf, content, [&](int depth, const CMatrix3& toSprite) {
        const CMatrix3 matrix = content.matrix.Concatenated(toSprite);
        // Handlers and the button child have taken the lowest depths. If they end at 3 and the
        // content asks for 1, it goes to 3.
        if (content.characterId > 0)
            PlaceCharacter(swf, content.characterId, std::max(depth, content.depth), content.instanceName, &matrix);
    });
    m_placeInfo.innerId = content.characterId;
}

void CSymbolObj::WriteWrapperSprite(CSwf& swf, const WrapperContent& content,
                                    const std::function<void(int, const CMatrix3&)>& placeContent)
{
    // Scripts see the reference point as the object's position, and turn and scale it about that.
    const CDoublePoint origin = HasScriptFor(&swf) ? GetRefPoint() : CDoublePoint();
    const CMatrix3 toSprite = CMatrix3::Translation(origin.Negated());
    // These are definitions of their own and must be written before the sprite is opened.
    WriteScriptDefinitions(swf, content.characterId, content.matrix);

    int id = BeginSwfDefinition(swf, content.frameCount);
    int depth = 1;
    if (WriteScriptChildren(swf, depth, toSprite))
        placeContent(depth, toSprite);
    if (content.writeFrames)
        content.writeFrames();
    id = EndSwfDefinition(swf, id, true);

    m_placeInfo.placementId = m_placeInfo.spriteId = m_placeInfo.wrapperId = id;
    m_placeInfo.wrapperOrigin = origin;
    if (HasName())
        swf.SetCharacterName(id, GetName());
    RegisterSprite(swf, id, content.registerClass);
}

void CSymbolObj::RegisterSprite(CSwf& swf, int id, const std::function<void(int)>& registerClass) const
{
    if (ExposesNativeProperties(swf, *this)) {
        // A caller's own registration takes the place of the button wrapper class. The linkage
        // below is written in either case.
        if (registerClass) {
            registerClass(id);
        } else if (GetCharacterId() != 0 || IsButtonObj()) {
            WriteButtonWrapperClass(swf);
            swf.ExportButtonWrapper(id);
        }
    }
    WriteExportLinkage(swf, id);
}

void CSymbolObj::WriteScriptDefinitions(CSwf& swf, int contentId, const CMatrix3& contentMatrix)
{
    if (!IsExport(&swf))
        return;
    WriteEventsSprite(swf);
    if (!NeedsStateSprite(&swf) && !IsButtonObj())
        WriteAsButton(swf, contentId, contentMatrix);
}

// False when the object is a hotspot, whose content is not shown.
bool CSymbolObj::WriteScriptChildren(CSwf& swf, int& depth, const CMatrix3& toSprite)
{
    if (!IsExport(&swf))
        return true;
    WriteEvents(swf, depth);
    if (GetCharacterId() != 0)
        WriteButtonChild(swf, depth, 0, &toSprite);
    return GetCharacterId() == 0 || !GetMakeHotspot();
}

// Reductions multiply rather than add up: 80 under a timeline with 25 percent and a document with
// 50 percent gives 80 * 0.75 * 0.5 = 30.
double CSymbolObj::GetEffectiveShapeQuality(double own) const
{
    double quality = own;
    const auto reduce = [&](double percent) { quality *= (100 - percent) * 0.01; };
    for (const CZanvoObj* outer = GetParent(); outer; outer = outer->GetParent()) {
        if (outer->IsTimelineObj())
            reduce(static_cast<const CSceneObj*>(outer)->GetOptions().shapeQualityOffset);
        else if (outer->IsDocObj())
            reduce(static_cast<const CDocObj*>(outer)->GetSwfSettings().shapeQualityReduction);
    }
    return quality;
}

} // namespace zanvo
