#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/symbol/SceneObj.h"
#include "platform/Prompts.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_STREAM_WITHOUT_MEDIA, 6053, "Media stream in %1 has no media associated with it");

constexpr int kMostNameCharacters = 80;

// Effects are in order and do not overlap, so this is the only one that can cover the frame.
CEffectObj* FindLastBegun(const CSymbolObj& object, int frame)
{
    const auto& effects = object.GetEffectList().GetChildren();
    const auto after = std::ranges::partition_point(
        effects, [frame](const auto& effect) { return static_cast<CEffectObj&>(*effect).GetStartFrame() <= frame; });
    return object.GetEffectAt(static_cast<int>(after - effects.begin()) - 1);
}

// The frame at which the video that plays at the given one has started; nothing while the object is away.
std::optional<int> FindVideoStart(const CSymbolObj& object, int frame)
{
    if (!object.HasEffects())
        return 0;
    const CEffectObj* effect = FindLastBegun(object, frame);
    if (!effect || effect->RemovesTarget() || (frame > effect->GetLastFrame() && !effect->IsVisibleAtEnd()))
        return std::nullopt;
    int start = effect->GetStartFrame();
    for (; effect; effect = effect->GetPreviousEffect()) {
        if (effect->RemovesTarget())
            continue;
        start = effect->GetStartFrame();
        if (effect->RestartsMedia() || effect->PlacesTarget())
            break;
    }
    return start;
}

} // namespace

void CSymbolObj::PrepareExport(CSwf* swf)
{
    if ((IsExport(swf) && IsExcluded()) || IsKeptInPicture())
        return;
    for (CSymbolObj* child : Symbols())
        child->PrepareExport(swf);
    // A typewriter effect grows with what it types.
    if (!m_rearrangingEffects && std::ranges::any_of(Effects(), &CEffectObj::IsTextEffect))
        ChainEffects();
    const int exportCounter = m_output.exportCounter;
    m_output = {};
    m_output.exportCounter = exportCounter;
    if (swf)
        m_output.hasComplexEffects = HasComplexEffects();
    m_placeInfo.Reset();
    m_placeInfo.accumulated = m_placeInfo.atFrame = m_placeInfo.written = m_base;
    if (!IsExport(swf))
        return;
    OnBeforeExport();
    CheckScriptForExport();
    if (IsMediaClipWithEffects())
        MakeMediaPlayer(*swf);
}

bool CSymbolObj::IsBeingWritten() const
{
    const CDocObj* movie = GetDocObj();
    return movie && movie->GetActivity().generating;
}

// Effects change the pictures and the sound themselves, so the instance cannot share its library item's.
void CSymbolObj::MakeMediaPlayer(CSwf& swf)
{
    auto player = StaticCast<CSymbolObj>(GetMasterSymbol()->CloneObject());
    if (HasEffects()) {
        player->RemoveAllEffects();
        player->m_effects.CopyChildrenFrom(m_effects);
    }
    player->StoreName(GetName());
    player->m_base = m_base;
    player->SetParent(GetParent());
    player->SetDefinitionSource(this);
    player->SetExportCounter(1);
    player->PrepareExport(&swf);
    m_output.mediaPlayer = std::move(player);
}

bool CSymbolObj::ExportFrame(CSwf& swf, int frame)
{
    // The instance's player writes the video, effects included; without one there is nothing to write. An
    // excluded instance has none, and is no reason to stop.
    if (IsExport(&swf) && IsVideoClipWithEffects() && !IsExcluded()) {
        CSymbolObj* player = GetMediaPlayer();
        return player && player->ExportFrame(swf, frame);
    }
    return ExportFrameWith(swf, frame, m_placeInfo.accumulated);
}

bool CSymbolObj::ExportFrameWith(CSwf& swf, int frame, const Placement& placement)
{
    switch (swf.GetPreviewMode()) {
    case PreviewMode::Stage:
        if (!IsHiddenInEditor())
            WritePlacement(swf, placement);
        break;
    case PreviewMode::InsideSymbol:
        if (!IsHiddenInEditor())
            WriteStill(swf, frame);
        break;
    case PreviewMode::Off:
        if (!IsExcluded())
            PlaceAtFrame(swf, frame, placement);
        break;
    }
    return !ReportOutputError(swf, *this) && !IsOutputCancelled(swf, *this);
}

void CSymbolObj::PlaceAtFrame(CSwf& swf, int frame, const Placement& incoming)
{
    m_output.outputPending = false;
    if (m_output.exportCounter != 0 && m_placeInfo.sharedDefinitionId == 0 && WriteSwfAsset(swf, frame))
        m_placeInfo.sharedDefinitionId = m_placeInfo.placementId;
    if (IsExport(&swf) && frame >= 0)
        AdvanceVideo(swf, frame);

    const auto& replaced = swf.GetReplaceList();
    // Past the frame after the last one shown, only removals are left, and those have taken the object away.
    CEffectObj* effect = frame <= GetLastOutputFrame() + 1 ? FindLastBegun(*this, frame) : nullptr;
    if (frame < 0 || (frame == 0 && !HasEffects()))
        WritePlacement(swf, incoming);
    else if (effect && effect->CoversFrame(frame))
        WriteEffectFrame(swf, *effect, frame, incoming, frame == effect->GetStartFrame());
    else if (HasNewVideoFrame() || (NeedsRemove() && !replaced.empty() && replaced.front() == this))
        RefreshPlacement(swf);
}

// All that the export would write up to the frame goes into one, leaving out what the later frames overwrite.
void CSymbolObj::WriteStill(CSwf& swf, int frame)
{
    if (GetMediaPlayer() && IsVideoClip())
        return GetMediaPlayer()->WriteStill(swf, frame);
    if (frame < 0 || !HasEffects())
        return PlaceAtFrame(swf, HasEffects() ? kNoFrame : 0, m_base);
    for (CEffectObj* effect : Effects()) {
        const int start = effect->GetStartFrame();
        if (start > frame)
            break;
        const int last = std::min(frame, effect->GetLastFrame());
        const int first = effect->RepeatsFrames() || last < start ? start : last;
        for (int step = first; step <= last; ++step)
            WriteEffectFrame(swf, *effect, step, m_placeInfo.accumulated, step == first);
    }
}

void CSymbolObj::WriteEffectFrame(CSwf& swf, CEffectObj& effect, int frame, const Placement& incoming, bool begin)
{
    const Placement before = incoming;
    const CEffectObj* previous = effect.GetPreviousEffect();
    const bool continuing = previous && previous->IsVisibleAtEnd();
    if (begin)
        PrepareForEffect(swf, effect, frame);

    // What a letter effect has done to the object as a whole lasts through the plain effects after it.
    const bool carries = !effect.IsComplex() && !effect.IsTextEffect() && !effect.RepeatsFrames();
    const Placement carried = carries ? m_placeInfo.flattenedParent : Placement();
    const Placement start = carried.Within(before);
    m_placeInfo.accumulated = start;
    if (begin)
        effect.BeginEffect(&swf, continuing);

    const int index = frame - effect.GetStartFrame();
    const Placement now{effect.GetMatrixAtFrame(index, effect.ComputeParts(start.matrix)),
                        effect.GetColorTransformAtFrame(index, effect.ComputeColorParts(start.color))};
    m_placeInfo.atFrame = now;
    const bool ends = frame == effect.GetLastFrame();
    if (!IsPlacedWithPendingRemove() && NeedsRemoveBeforeEffect(swf, frame, effect)) {
        effect.RemoveTarget(swf);
        const bool grouped = IsExportable(&swf);
        if (grouped)
            WriteEffectGroup(swf, effect, index);
        WriteFrameState(swf, now, grouped);
    } else {
        effect.RenderFrame(swf, index, now);
    }
    if (std::exchange(m_output.outputPending, false))
        WritePendingRemove(swf);

    // The effects that are repeated move the object on by themselves.
    if (!effect.RepeatsFrames())
        m_placeInfo.accumulated = before;
    if (!ends)
        return;
    if (carried != Placement()) {
        const EffectColors colors = effect.ComputeColorParts(before.color);
        m_placeInfo.accumulated = {carried.matrix.IsSingular()
                                       ? effect.GetMatrixAtFrame(index, effect.ComputeParts(before.matrix))
                                       : carried.matrix.GetInverse().Concatenated(now.matrix),
                                   colors.end};
    } else if (!effect.RepeatsFrames()) {
        m_placeInfo.accumulated = now;
    }
    effect.EndEffect(swf);
}

void CSymbolObj::PrepareForEffect(CSwf& swf, const CEffectObj& effect, int frame)
{
    // An effect that asks to start afresh brings the elements back as they were drawn.
    if (effect.GetSettings().resetAtStart)
        ResetAtEffectStart(swf);
    m_output.outputPending = true;
    // The object is defined where its first effect begins; a later one finds it so.
    if (&effect == GetEffectAt(0)) {
        if (IsExportable(&swf))
            Define(swf, false, frame);
        else
            WriteSwfAsset(swf, frame);
    }

    if (effect.IsComplex() && !std::exchange(m_output.elementsPosed, true)) {
        for (CSymbolObj* child : Symbols())
            child->m_placeInfo.flattenedOwn = child->m_placeInfo.accumulated = child->m_base;
    }
}

// Puts the elements back where they were drawn. The sprite that stands for the object as a whole is written again
// when it shows an element elsewhere.
void CSymbolObj::ResetAtEffectStart(CSwf& swf)
{
    RemoveChildrenFromFrame(swf);
    bool changed = false;
    if (HasChildren() && IsExportable(&swf) && IsPlacedWithPendingRemove()) {
        for (CSymbolObj* child : Symbols()) {
            CPlaceInfo& info = child->m_placeInfo;
            changed = changed || (m_output.elementsPosed && info.flattenedOwn != child->m_base);
            info.flattenedOwn = info.written = child->m_base;
        }
    }
    ResetEffectState();
    m_output.elementsPosed = false;
    if (!changed)
        return;
    RemoveFromFrame(swf);
    ForgetCharacters();
    WriteSwfAsset(swf, 0);
}

void CSymbolObj::ForgetCharacters()
{
    m_placeInfo.placementId = m_placeInfo.spriteId = m_placeInfo.stateId = m_placeInfo.wrapperId = 0;
}

// Whether the object, as the effect leaves it, has to become one sprite: to be clicked, or moved as a whole.
bool CSymbolObj::NeedsRemoveBeforeEffect(const CSwf& swf, int frame, const CEffectObj& effect) const
{
    // A repeat plays earlier frames on the object where it stands; a sprite gathered at its end would not show them.
    if (frame != effect.GetLastFrame() || swf.GetPreviewMode() == PreviewMode::Stage || !effect.IsVisibleAtEnd() ||
        effect.RepeatsFrames())
        return false;
    const CEffectObj* next = effect.GetNextEffect();
    if (!next)
        return HasOwnMouseEvents();
    if (next->GetStartFrame() > frame + 1 && HasOwnMouseEvents())
        return true;
    return !next->IsComplex() && !next->GetSettings().resetAtStart;
}

void CSymbolObj::WriteEffectGroup(CSwf& swf, CEffectObj& effect, int index)
{
    m_placeInfo.stateId = m_placeInfo.spriteId = m_placeInfo.wrapperId = 0;
    const DefinitionScope scope(swf, *this);
    const QScopedValueRollback inView(m_output.inView, false);
    WriteScriptDefinitions(swf, 0, {});
    int id = BeginSwfDefinition(swf, 1);
    int depth = 1;
    if (WriteScriptChildren(swf, depth, {})) {
        // Inside the sprite the object and its elements take the depths above its handlers and its button.
        CountChildrenDepths(swf, depth);
        effect.RenderFrame(swf, index, {});
    }
    // Leaving the sprite puts back what the children were at before; what the effect has made of them holds.
    std::vector<std::pair<CSymbolObj*, Placement>> atFrame;
    for (CSymbolObj* child : Symbols())
        atFrame.emplace_back(child, child->m_placeInfo.atFrame);
    id = EndSwfDefinition(swf, id, true);
    for (const auto& [child, placement] : atFrame)
        child->m_placeInfo.atFrame = placement;
    swf.SetCharacterName(id, u'[' + GetName().left(kMostNameCharacters) + " as effect group]");
    m_placeInfo.spriteId = m_placeInfo.placementId = id;
}

void CSymbolObj::AdvanceVideo(CSwf& swf, int frame)
{
    const CSymbolObj& video = GetMediaSource();
    if (!video.IsVideoObj())
        return;
    if (!video.GetMediaHandle()) {
        if (frame == 0)
            ShowError(
                IDS_STREAM_WITHOUT_MEDIA((video.GetParentSymbol() ? video.GetParentSymbol() : &video)->GetPathName()));
        return;
    }
    const std::optional<int> start = FindVideoStart(*this, frame);
    if (!start || frame - *start >= GetMediaFrameCount() || !WriteSwfAsset(swf, frame))
        return;
    // A video with a timeline of its own is placed as a sprite, which has no exporter.
    if (VideoStreamExporter* exporter = swf.GetVideoExporter(m_placeInfo.placementId))
        m_output.videoFrame = exporter->WriteFrameAt(swf, (frame - *start) / GetDocObj()->GetFrameRate());
}

} // namespace zanvo
