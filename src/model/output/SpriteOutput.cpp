#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/symbol/SpriteObj.h"
#include "platform/Prompts.h"

#include <QScopedValueRollback>

namespace zanvo {
namespace {

QString GetClipPath(const CSpriteObj& clip)
{
    QString path = clip.GetName();
    for (const CZanvoObj* inner = &clip; inner->GetParent();) {
        const CSpriteObj* outer = inner->GetParent()->FindSpriteAncestor();
        if (!outer)
            break;
        path = path.isEmpty() ? outer->GetName() : outer->GetName() + u'/' + path;
        inner = outer;
    }
    return path;
}

} // namespace

bool CSpriteObj::WriteDefinition(CSwf& swf, bool asSprite, int frame)
{
    if (CSymbolObj* master = GetMasterSymbol())
        return WriteInstanceDefinition(swf, *master, frame);
    if (swf.IsPreviewMode() && (HasNoVisualContent() || (!IsExpanded() && GetShowAsIcon()))) {
        WritePlaceholder(swf);
        return true;
    }
    if (IsDefinedInline() && (!asSprite || IsPlaced()))
        return false;
    if (swf.IsPreviewMode())
        return WriteStageDefinition(swf);
    WriteTimelineSprite(swf, frame);
    return true;
}

bool CSpriteObj::WriteInstanceDefinition(CSwf& swf, CSymbolObj& master, int frame)
{
    // A symbol may hold an instance of itself: met again while the symbol is written for it, that instance stands in
    // as a picture.
    if (m_definitionGuard) {
        WritePlaceholder(swf);
        return false;
    }
    const QScopedValueRollback guard(m_definitionGuard, true);
    const CPlaceInfo& written = master.m_placeInfo;
    // A master that plays media has recorded the one definition that all its instances place.
    if (written.sharedDefinitionId != 0) {
        m_placeInfo.placementId = written.sharedDefinitionId;
        return true;
    }
    master.WriteSwfAsset(swf, frame);
    if (master.NeedsStateSprite(&swf) && written.stateId == 0)
        master.WriteStateSprite(swf);
    m_placeInfo.placementId = written.stateId > 0 ? written.stateId : written.placementId;
    return true;
}

void CSpriteObj::WritePlaceObject(CSwf& swf, PlaceObjectFields fields)
{
    CSymbolObj* master = GetMasterSymbol();
    const auto isMasters = [&](int id) { return id == fields.characterId; };
    if (master && (isMasters(master->m_placeInfo.placementId) || isMasters(master->m_placeInfo.stateId)))
        master->WritePlaceObject(swf, fields);
    else
        CSceneObj::WritePlaceObject(swf, fields);
}

// The stage shows what a mask would hide, and the clip's current frame only while it shows frames at all.
bool CSpriteObj::WriteStageDefinition(CSwf& swf)
{
    if (swf.GetPreviewMode() != PreviewMode::InsideSymbol || GetCurrentFrame() < 0)
        return CSymbolObj::WriteDefinition(swf, true, 0);
    const int id = BeginSwfDefinition(swf, 1);
    WriteFrames(swf, FrameRequest());
    m_placeInfo.placementId = m_placeInfo.spriteId = EndSwfDefinition(swf, id, true);
    return true;
}

void CSpriteObj::WriteTimelineSprite(CSwf& swf, int frame)
{
    m_placeInfo.placementId = 0;
    const MaskScope mask(*this, swf);
    WriteScriptDefinitions(swf, 0, {});
    for (CSymbolObj* child : Symbols().Reversed()) {
        if (child->IsAudioObj() || child->IsExcluded() || child->GetMediaPlayer())
            continue;
        if (child->IsMask())
            child->WriteSwfAsset(swf, frame);
        else
            child->Define(swf, false, frame);
    }

    const int frameCount = GetFrameCount();
    int id = BeginSwfDefinition(swf, frameCount);
    WriteChildrenPlacements(swf, WriteOwnLayers(swf, 1));
    for (int index = 0; index < frameCount; ++index) {
        WriteSoundStreamFrame(swf, *this, index);
        // The definition itself cannot fail, so what writes around the clip stops through the cancel flag; whatever
        // stopped it has told already.
        if (!WriteFrameContent(swf, index, index > 0 && index == frameCount - 1 && m_options.stopAtEnd)) {
            swf.SetCancelled(true);
            break;
        }
        swf.WriteShowFrame();
    }
    m_placeInfo.placementId = id = EndSwfDefinition(swf, id, false);
    swf.SetCharacterName(id, GetClipPath(*this));
    RegisterSprite(swf, id);
}

MaskScope::MaskScope(const CSceneObj& timeline, const CSwf& swf)
{
    const auto* clip = IsExport(&swf) ? dynamic_cast<const CSpriteObj*>(&timeline) : nullptr;
    if (!clip)
        return;
    if (clip->UsesMask()) {
        if ((m_mask = clip->GetBottomObject()))
            m_mask->SetMask(true);
    } else if (clip->IsMasked()) {
        ReportWarning(IDS_DEVICE_FONT_CANNOT_MASK(clip->GetPathName()));
    }
}

MaskScope::~MaskScope()
{
    if (m_mask)
        m_mask->SetMask(false);
}

} // namespace zanvo
