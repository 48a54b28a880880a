/*
 * Writes interactive objects as SWF button tags with their actions and sounds, and puts the button
 * in a sprite where the object has a script of its own. Callers hand WriteButton one callback for
 * the parts and one for the actions. The action writers share one position: it starts at the tag's
 * action offset field and moves to each record written, so the offset is patched before the first
 * record and cleared on the last. The resulting ids go to m_output or m_placeInfo, from which the
 * placing code takes them. Scenes add handlers made from their click options and frame labels.
 */
#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/output/WrapperClasses.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/ScriptEditBatch.h"
#include "statements/TimelineStatements.h"
#include "statements/UrlStatements.h"
#include "statements/events/EventObj.h"

namespace zanvo {
namespace {

// The transitions at which a button can start a sound, in the order of DefineButtonSound.
constexpr quint32 kSoundConditions[] = {0xC2, 0x101, 0x04, 0x08};

// WriteLabelButtonEvents goes through the rows in order and gives each row whose label exists a
// handler that jumps to that label. A label with two rows, such as _up, therefore gets two
// handlers.
struct LabelEvent {
    QStringView label;
    quint32 conditions;
};

// Frame labels that make a timeline behave like a button.
constexpr LabelEvent kLabelEvents[] = {
    {u"_up", kOnRelease},
    {u"_down", kOnPress | kOnDragOver},
    {u"_over", kOnRollOver},
    {u"_up", kOnRollOut | kOnRelease | kOnReleaseOutside},
    {u"_down", kOnPress | kOnDragOver},
    {u"_over", kOnRollOver | kOnDragOut},
    {u"_rollOver", kOnRollOver},
    {u"_rollOut", kOnRollOut},
    {u"_press", kOnPress},
    {u"_release", kOnRelease},
    {u"_dragOut", kOnDragOut},
    {u"_dragOver", kOnDragOver},
    {u"_releaseOutside", kOnReleaseOutside},
};

void WriteButtonRecord(CSwf& swf, const ButtonPart& record, int depth)
{
    // The states byte must not be zero here, since a zero byte in its place ends the record list;
    // WriteButton drops such parts beforehand.
    swf.WriteUI8(record.states);
    swf.WriteUI16(record.characterId);
    swf.WriteUI16(depth);
    const CDoublePoint outerOffset = swf.GetOriginOffset();
    // The offset applies to this record's matrix alone, so the outer one is put back before
    // anything else is written.
    swf.SetOriginOffset(outerOffset + record.originOffset);
    swf.WriteMatrix(&record.placement.matrix, true);
    swf.SetOriginOffset(outerOffset);
    if (record.takesCurrentColor) {
        swf.WriteCurrentCxform();
    } else {
        const CXform color = CXform::FromColorTransform(record.placement.color);
        swf.WriteCxformRecord(&color);
    }
}

// Whether a later scene of the movie plays after this one.
bool IsLastWrittenScene(const CSceneObj& scene, const CDocObj& movie)
{
    // Scenes that are excluded or have no frames do not count. With three scenes of which the
    // third is excluded, the second is the last: the loop looks at position 2 only, passes over it
    // and ends.
    for (int position = movie.GetChildPosition(&scene) + 1; position < movie.GetChildCount(); ++position) {
        const auto& next = static_cast<const CSceneObj&>(*movie.GetChildAt(position));
        if (!next.IsExcluded() && next.GetFrameCount() > 0)
            return false;
    }
    return true;
}

} // namespace

// The hit state is never drawn, so the colour is of no account, but the fill makes the whole area
// respond to the mouse.
int CSymbolObj::WriteHitRectangle(CSwf& swf) const
{
    return WriteFilledRectangle(swf, GetHitRectangle(), CColor(0, 0, 0));
}

// Returns the id to place, which in an export comes from the search for a duplicate and may differ
// from the one numbered here. Callers must keep the returned value.
int CSymbolObj::WriteButton(CSwf& swf, ButtonNumbering numbering,
                            const std::function<std::vector<ButtonPart>()>& makeRecords,
                            const std::function<void(int& position)>& writeActions)
{
    const CScriptEditBatch batch(this);
    const DefinitionScope scope(swf, *this);
    // BeforeParts takes the id ahead of the characters that makeRecords may define, AfterParts
    // takes it behind them.
    CharacterId id = numbering == ButtonNumbering::BeforeParts ? swf.NextCharacterId() : 0;
    const bool hasSounds = RegisterEvents(&swf);
    // The parts may define characters in tags of their own, and tags of that kind cannot stand
    // inside a button tag, so they are all made before it begins.
    const std::vector<ButtonPart> records = makeRecords();
    if (numbering == ButtonNumbering::AfterParts)
        id = swf.NextCharacterId();
    const int tagStart = swf.BeginTag(TagCode::DefineButton2);
    swf.WriteUI16(id);
    swf.WriteUI8(GetTrackAsMenu() ? 1 : 0);
    // Remembers where the 16-bit action offset stands; its value is known only once the records
    // are out. Left at zero, it says that the button has no actions.
    int position = swf.GetWritePosition();
    swf.WriteUI16(0);
    int depth = 1;
    for (const ButtonPart& record : records) {
        if (record.states == 0 || record.characterId <= 0)
            continue;
        // A part without a depth goes one above the part before it: depths 0, 5, 0 come out as 1,
        // 5, 6. Dropped parts use up no depth.
        const int at = record.depth > 0 ? record.depth : depth;
        WriteButtonRecord(swf, record, at);
        depth = at + 1;
    }
    // A zero byte where the next record's states would be ends the list.
    swf.WriteUI8(0);
    if (swf.WritesScripts())
        writeActions(position);
    swf.SetTagStart(tagStart);
    swf.EndTag();
    if (hasSounds)
        WriteButtonSounds(swf, id);
    if (!IsExport(&swf))
        return id;
    // The sound tag may have been written since, so the tag start is set back to the button before
    // the search.
    swf.SetTagStart(tagStart);
    return swf.FindDuplicateButton();
}

// The offset counts from the field itself: a field at 100 with the write position at 121 gets 21.
// Call it when the records before the actions are complete and the first action is about to be
// written.
void CSymbolObj::PatchActionOffset(CSwf& swf, int position)
{
    swf.PatchUI16(position, swf.GetWritePosition() - position);
}

// A zero offset marks the last action record. If no handler wrote anything, position is still the
// tag's own offset field, and zero there means no actions at all.
void CSymbolObj::ClearActionOffset(CSwf& swf, int position)
{
    swf.PatchUI16(position, 0);
}

// Leaves out WriteButtonExtras, which WriteAsButton and CButtonObj call between the conditions and
// the clearing.
void CSymbolObj::WriteButtonActions(CSwf& swf, int& position)
{
    PatchActionOffset(swf, position);
    WriteButtonConditions(swf, position, HasScriptFor(&swf));
    ClearActionOffset(swf, position);
}

void CSymbolObj::WriteButtonConditions(CSwf& swf, int& lastRecord, bool insideOwnSprite)
{
    // "on" handlers belong to the timeline that holds the object; from inside the object's own sprite they step out.
    const bool outside = !IsSceneObj() && (HasFrameTimeline() || insideOwnSprite);
    for (CEventObj* event : m_events.Items()) {
        if (!event->IsMouseEvent())
            continue;
        // A handler may write nothing. The position moves on only when bytes were added, or the
        // end mark would land where no record begins.
        const int start = swf.GetAlignedPosition();
        event->EmitAtFrame(swf, kNoFrame, outside && event->RunsInParentScope() ? 1 : 0);
        if (swf.GetWritePosition() != start)
            lastRecord = start;
    }
    WriteExtraButtonConditions(swf, lastRecord);
}

// The tag refers to the button by id and so follows it. It has a fixed slot for each of the four
// transitions, and a zero sound id fills the slot of one without a sound, which keeps the later
// slots in place.
void CSymbolObj::WriteButtonSounds(CSwf& swf, int buttonId)
{
    const int tagStart = swf.BeginTag(TagCode::DefineButtonSound);
    swf.WriteUI16(buttonId);
    for (const quint32 conditions : kSoundConditions) {
        const bool hasSound = std::ranges::any_of(m_events.Items(), [&](CEventObj* event) {
            return event->IsMouseEvent() && (event->GetFlags() & conditions) != 0 && event->ScanBodyPass2(&swf) > 0;
        });
        if (!hasSound)
            swf.WriteUI16(0);
    }
    swf.SetTagStart(tagStart);
    swf.EndTag();
}

void CSymbolObj::WriteAsButton(CSwf& swf, int contentId, const CMatrix3& contentMatrix)
{
    // Cleared before the test, so that an object that is no button leaves 0, which
    // WriteButtonChild takes as nothing to place.
    m_output.characterId = 0;
    if (!IsButtonLike(&swf))
        return;
    const DefinitionScope scope(swf, *this);
    if (ExposesNativeProperties(swf, *this))
        WriteButtonWrapperClass(swf);
    // Without content to stand for it, the hit area is the object's rectangle.
    const auto makeHit = [&] {
        // An open or unfilled shape would respond only on its lines, so it gets the rectangle even
        // when it has content. The rectangle is defined when WriteButton calls this, after the
        // button has its id.
        ButtonPart hit = contentId == 0 || IsOpenOrUnfilled()
                             ? ButtonPart{ButtonPart::kHit, WriteHitRectangle(swf)}
                             : ButtonPart{ButtonPart::kHit, contentId, {contentMatrix, {}}};
        hit.takesCurrentColor = true;
        return std::vector{hit};
    };
    m_output.characterId = WriteButton(swf, ButtonNumbering::BeforeParts, makeHit, [&](int& position) {
        PatchActionOffset(swf, position);
        WriteButtonConditions(swf, position, true);
        WriteButtonExtras(swf, position);
        ClearActionOffset(swf, position);
    });
}

void CSymbolObj::WriteButtonChild(CSwf& swf, int& depth, int contentId, const CMatrix3* matrix)
{
    if (!IsButtonLike(&swf))
        return;
    // Writes the button now if WriteAsButton has not yet done so. The depth advances only when a
    // button is really placed.
    if (m_output.characterId == 0)
        WriteAsButton(swf, contentId);
    if (m_output.characterId != 0)
        PlaceCharacter(swf, m_output.characterId, depth++, kButtonInstanceName, matrix);
}

// Sets stateId, which instances of this symbol place in preference to placementId. It holds the
// plain content if there are no button events, otherwise the button or the sprite around it.
void CSymbolObj::WriteStateSprite(CSwf& swf)
{
    const DefinitionScope scope(swf, *this);
    const bool hotspot = GetMakeHotspot();
    bool hasHitBox = IsOpenOrUnfilled();
    if (!IsPlaced() && IsExportable(&swf)) {
        if (m_placeInfo.spriteId <= 0)
            WriteAsSprite(swf);
        hasHitBox = true;
    } else if (!IsPlaced()) {
        WriteSwfAsset(swf, 0);
    }
    // The sprite made above wins over the plain definition when both exist.
    const int content = m_placeInfo.spriteId > 0 ? m_placeInfo.spriteId : m_placeInfo.placementId;
    if (!HasButtonEvents()) {
        m_placeInfo.stateId = content;
        return;
    }
    const bool exposes = ExposesNativeProperties(swf, *this);
    if (exposes)
        WriteButtonWrapperClass(swf);

    // With a script of its own the object shows its content beside the button, in a sprite of its own.
    const int states =
        (HasScriptScope(&swf) || hotspot ? 0 : ButtonPart::kVisible) | (hasHitBox ? 0 : ButtonPart::kHit);
    // Both parts can share depth 1 because they never share a state: the content has the hit state
    // only without a hit box, and then the second part has id 0 and is dropped. With a script and
    // a hit box the content's states are 0, which leaves the rectangle alone.
    const auto makeRecords = [&] {
        return std::vector<ButtonPart>{
            {states, content, {}, GetCharacterOrigin(content).Negated(), true, 1},
            {ButtonPart::kHit, hasHitBox ? WriteHitRectangle(swf) : 0, {}, {}, true, 1},
        };
    };
    m_placeInfo.stateId = WriteButton(swf, ButtonNumbering::AfterParts, makeRecords,
                                      [&](int& position) { WriteButtonActions(swf, position); });
    if (HasScriptFor(&swf))
        WriteStateWrapper(swf, content, exposes);
}

// The content at depth 1 and the button above it, both with the object's reference point as their origin; with
// make-hotspot the content itself is the button.
void CSymbolObj::WriteStateWrapper(CSwf& swf, int content, bool exposes)
{
    // On entry stateId must hold the button; it is read here because the wrapper's id replaces it
    // below, while innerId keeps the button.
    const int button = m_placeInfo.stateId;
    const bool hotspot = GetMakeHotspot();
    const CDoublePoint origin = GetRefPoint();
    const CMatrix3 toSprite = CMatrix3::Translation(origin.Negated());
    // With the reference point at (50, 20) and the content's origin at (10, 5), the content lands
    // at (-60, -25) and the button at (-50, -20).
    const CMatrix3 contentMatrix = CMatrix3::Translation(GetCharacterOrigin(content).Negated()).Concatenated(toSprite);
    int sprite = BeginSwfDefinition(swf, 1);
    PlaceCharacter(swf, content, 1, hotspot ? kButtonInstanceName : QString(), &contentMatrix);
    if (!hotspot)
        PlaceCharacter(swf, button, 2, kButtonInstanceName, &toSprite);
    sprite = EndSwfDefinition(swf, sprite, true);
    swf.SetCharacterName(sprite, GetIdentifierName());
    m_placeInfo.innerId = button;
    m_placeInfo.stateId = m_placeInfo.wrapperId = sprite;
    m_placeInfo.wrapperOrigin = origin;
    if (exposes)
        swf.ExportButtonWrapper(sprite);
    WriteExportLinkage(swf, sprite);
}

// A button tag holds characters, not timelines, so plain groups give up their children.
void CButtonObj::CollectRecords(CSwf& swf, CSymbolObj& object, const Placement& outer, int states,
                                std::vector<ButtonPart>& records)
{
    // Placements add up on the way down through the groups, so each record holds its full
    // placement within the button. Children are taken in reverse, so the last one gets the lowest
    // depth and is drawn beneath the others.
    if (object.IsExcluded())
        return;
    const Placement placement = object.m_base.Within(outer);
    if (object.IsGroupObj() && !object.HasScriptScope(&swf)) {
        for (CSymbolObj* child : object.Symbols().Reversed())
            CollectRecords(swf, *child, placement, states, records);
    } else if (object.WriteSwfAsset(swf, 0)) {
        const int id = object.GetPlaceInfo().placementId;
        // An instance places its master's definition, so the origin of that character is asked of
        // the master.
        const CSymbolObj* master = object.GetMasterSymbol();
        records.push_back({states, id, placement, (master ? *master : object).GetCharacterOrigin(id).Negated()});
    }
}

bool CButtonObj::WriteDefinition(CSwf& swf, bool asSprite, int frame)
{
    if (swf.IsPreviewMode())
        return CSymbolObj::WriteDefinition(swf, asSprite, frame);

    constexpr std::pair<ButtonState, int> kStates[] = {{ButtonState::Up, ButtonPart::kUp},
                                                       {ButtonState::Over, ButtonPart::kOver},
                                                       {ButtonState::Down, ButtonPart::kDown},
                                                       {ButtonState::Hit, ButtonPart::kHit}};
    // A hotspot shows nothing, and a bounding box replaces the drawn hit area, so those states are
    // masked out of the children's records.
    const int wanted = (GetMakeHotspot() ? 0 : ButtonPart::kVisible) | (GetUseBoundingBox() ? 0 : ButtonPart::kHit);
    std::vector<ButtonPart> records;
    for (CSymbolObj* child : Symbols()) {
        // One child can serve several states: if it stands for both Up and Over, it is written
        // once with both bits. A child left with no wanted state is not written.
        int states = 0;
        for (const auto& [state, bit] : kStates)
            states |= GetEffectiveState(state) == child ? bit : 0;
        if ((states & wanted) != 0)
            CollectRecords(swf, *child, {}, states & wanted, records);
    }
    if (const CSymbolObj* hit = GetUseBoundingBox() ? GetEffectiveState(ButtonState::Hit) : nullptr)
        records.push_back(
            {ButtonPart::kHit, WriteFilledRectangle(swf, hit->GetBoundsInParent(0, true), CColor(0, 0, 0))});

    const bool wrapped = HasScriptFor(&swf);
    const int id = WriteButton(
        swf, ButtonNumbering::AfterParts, [&] { return records; },
        [&](int& position) {
            // Inside the wrapper sprite the button is one level deeper, which is why wrapped is
            // passed on to let handlers step out to the parent.
            PatchActionOffset(swf, position);
            WriteButtonConditions(swf, position, wrapped);
            WriteButtonExtras(swf, position);
            ClearActionOffset(swf, position);
        });
    if (wrapped) {
        WriteWrapperSprite(swf, {.characterId = id, .instanceName = kButtonInstanceName});
    } else {
        m_placeInfo.placementId = id;
        WriteExportLinkage(swf, id);
    }
    return true;
}

// Labels count only for a scene that has events, whereas a click action or mouse events of its own
// suffice alone.
bool CSceneObj::NeedsButtonWrapper() const
{
    const auto hasLabel = [this](const LabelEvent& event) {
        return FindFrameLabel(event.label.toString()).frame != kNoFrame;
    };
    return HasClickAction() || HasOwnMouseEvents() || (HasEvents() && std::ranges::any_of(kLabelEvents, hasLabel));
}

// Reached from the end of WriteButtonConditions, so the click action follows the scene's own
// handlers and precedes those for labels.
void CSceneObj::WriteExtraButtonConditions(CSwf& swf, int& lastRecord)
{
    WriteClickAction(swf, lastRecord);
}

void CSceneObj::WriteButtonExtras(CSwf& swf, int& lastRecord)
{
    WriteLabelButtonEvents(swf, lastRecord);
}

// The handler is made up for the output and then dropped; it never joins the event list, so the scene's script stays
// as it is.
void CSceneObj::WriteMadeUpHandler(CSwf& swf, quint32 conditions, const CActionObj& statement, int& lastRecord)
{
    const CScriptEditBatch batch(this);
    CEventObj handler(&GetEventList());
    handler.SetFlags(conditions);
    // The braces make the statement's text a handler body.
    handler.ReplaceScript(u'{' + statement.GetScriptText() + u'}');
    const int start = swf.GetAlignedPosition();
    handler.EmitAtFrame(swf, kNoFrame);
    if (swf.GetWritePosition() != start)
        lastRecord = start;
}

// A click link needs no movie, but advancing does, so the first test also guards the use of movie
// further down.
void CSceneObj::WriteClickAction(CSwf& swf, int& lastRecord)
{
    const CDocObj* movie = GetDocObj();
    if (!HasClickAction() || (m_options.clickAdvance && (m_options.background || !movie)))
        return;
    const quint32 conditions = kOnRelease | kOnSpaceKey;
    if (!m_options.clickAdvance) {
        CActionGotoURL link(this);
        link.url.text = m_options.clickLinkUrl;
        link.window.text = m_options.clickLinkFrame;
        WriteMadeUpHandler(swf, conditions, link, lastRecord);
        return;
    }
    // Of three scenes, the first goes to the next one. The third goes back to the first, or stays
    // in its own scene if it stops at the end.
    const bool isLast = IsLastWrittenScene(*this, *movie);
    const bool staysHere = isLast && GetStopAtEnd();
    const CActionGotoFrame advance(this, FrameMode::Number, true,
                                   staysHere ? QStringLiteral("-1") : QStringLiteral("1"),
                                   !isLast     ? kNextScene
                                   : staysHere ? kCurrentScene
                                               : kFirstScene);
    WriteMadeUpHandler(swf, conditions, advance, lastRecord);
}

void CSceneObj::WriteLabelButtonEvents(CSwf& swf, int& lastRecord)
{
    for (const auto& [name, conditions] : kLabelEvents)
        WriteLabelButtonEvent(swf, name.toString(), conditions, lastRecord);
}

// A label that the timeline lacks writes nothing and leaves lastRecord as it was.
void CSceneObj::WriteLabelButtonEvent(CSwf& swf, const QString& label, quint32 conditions, int& lastRecord)
{
    if (FindFrameLabel(label).frame == kNoFrame)
        return;
    const CActionGotoFrame jump(this, FrameMode::Label, false, label);
    WriteMadeUpHandler(swf, conditions, jump, lastRecord);
}

} // namespace zanvo
