/*
 * Builds and edits the tree of placed objects. Children are kept sorted by depth, and the
 * searches, swaps and rebuilds rely on that order. PlaceObject inserts a child and then starts its
 * content; for a sprite this seeks frame 0, which can place further children through the same
 * call. Objects leave by way of Release, which undoes their links before their owner deletes them.
 * To rebuild a parent, BeginRebuild sets the old children aside, fresh ones are placed, and
 * EndRebuild merges the two lists.
 */
#include "player/display/DisplayList.h"

#include "player/Player.h"
#include "player/script/ScriptEngine.h"
#include "player/text/FieldBindings.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace zanvo {

namespace {

// A sprite can contain itself, once or many times over.
constexpr int kMaxNesting = 256;
constexpr int kMaxObjects = 200'000;
constexpr int kMaxNestedTags = 500'000;

int NestingOf(const PlacedObject& object)
{
    return object.parent ? 1 + NestingOf(*object.parent) : 0;
}

// Needs a parent. Gives the end of the list when the object is not among the parent's children, as
// for one that BeginRebuild has set aside. The search starts from the object's depth, so depth and
// position must agree when it is called.
PlacedObject::Children::iterator PositionOf(PlacedObject& object)
{
    PlacedObject::Children& siblings = object.parent->children;
    const auto first = siblings.begin() + (FirstAtOrAbove(siblings, object.depth) - siblings.cbegin());
    return std::find_if(first, siblings.end(), [&](const auto& sibling) { return sibling.get() == &object; });
}

void Insert(PlacedObject& parent, std::unique_ptr<PlacedObject> child)
{
    const auto position = FirstAtOrAbove(parent.children, child->depth);
    parent.children.insert(position, std::move(child));
}

std::unique_ptr<PlacedObject> Extract(PlacedObject& object)
{
    const auto position = PositionOf(object);
    std::unique_ptr<PlacedObject> owner = std::move(*position);
    object.parent->children.erase(position);
    return owner;
}

// Plain characters may turn into one another, such as a shape into a text; a clip or a button only
// gives way to one of its own type.
bool CanReplace(const CharacterEntry& old, const CharacterEntry& next)
{
    const auto isPlain = [](const CharacterEntry& entry) {
        return !entry.IsClip() && entry.type != CharacterType::Button;
    };
    return old.type == next.type || (isPlain(old) && isPlain(next));
}

bool IsSameInstance(const PlacedObject& old, const PlacedObject& fresh)
{
    if (old.ratio != fresh.ratio)
        return false;
    // A field that a script has changed has a copy of its definition.
    if (old.character->id != fresh.character->id || old.character->movie != fresh.character->movie ||
        (old.character != fresh.character && !old.Is(CharacterType::EditText)))
        return old.character->IsClip() && fresh.character->IsClip();
    // A clip counts as the same even if it has moved, and MergeRebuilt then adopts the new
    // placement. Anything else must also have the same placement.
    return old.clipDepth == fresh.clipDepth && (old.character->IsClip() || old.placement == fresh.placement);
}

void SilenceSubtree(const PlacedObject& object)
{
    if (object.HasOwnTimeline())
        object.Player().Mixer().StopOwner(object.timeline);
    for (const auto& child : object.children)
        SilenceSubtree(*child);
}

} // namespace

PlayerDisplayList::PlayerDisplayList(SPlayer& player) : m_player(player), m_root(*this, nullptr)
{
    SetBitmap(nullptr);
    ResetBackground();
}

std::vector<WeakPtr<STimeline>> PlayerDisplayList::RunningTimelines()
{
    // Release clears rootObject, so a timeline that is still alive but no longer shown is dropped
    // here too.
    std::erase_if(m_timelines, [](const STimeline* timeline) { return !timeline || !timeline->rootObject; });
    return {m_timelines.rbegin(), m_timelines.rend()};
}

PlacedObject* PlayerDisplayList::PlaceObject(PlacedObject& parent, const PlaceInfo& info)
{
    // CountTag stands last because it uses up the budget of nested tags; a placement refused for
    // another reason costs nothing.
    if (!info.character || m_objectCount >= kMaxObjects || NestingOf(parent) >= kMaxNesting || !CountTag())
        return nullptr;
    auto owner = std::make_unique<PlacedObject>(*this, &parent);
    PlacedObject& object = *owner;
    object.character = info.character;
    // The child belongs to its parent's timeline until AttachTimeline gives it one of its own.
    object.timeline = parent.timeline;
    object.depth = info.depth;
    object.clipDepth = info.clipDepth;
    object.ratio = info.ratio.value_or(0);
    object.placement = {info.matrix.value_or(FixedMatrix{}), info.cxform.value_or(PlayerCxform{})};
    object.clipActions = info.clipActions;
    object.scriptControlled = info.scriptControlled;
    object.name = info.name;
    // Objects placed for probing take no number, so a hit test doesn't shift the names of later
    // sprites.
    if (!object.name && object.Is(CharacterType::Sprite) && !m_probing)
        object.name = "instance" + QByteArray::number(++m_instanceCounter);
    Insert(parent, std::move(owner));
    // Counted before the object starts, so that whatever its first frame places is checked against
    // a total that includes it.
    ++m_objectCount;
    InvalidateObject(object);

    // Only the outermost placement refills the budget. All sprites started below it share the one
    // allowance, which stops those that multiply without nesting deeply.
    if (m_placementDepth == 0)
        m_nestedTagsLeft = kMaxNestedTags;
    const QScopedValueRollback nested(m_placementDepth, m_placementDepth + 1);
    StartObject(object, info);
    return &object;
}

void PlayerDisplayList::StartObject(PlacedObject& object, const PlaceInfo& info)
{
    switch (object.character->type) {
    case CharacterType::Button: StartButton(object); break;
    case CharacterType::Sprite: StartTimeline(object, std::make_shared<STimeline>(m_player, *object.character)); break;
    case CharacterType::EditText:
        if (m_probing)
            break;
        m_player.Fields().CreateField(object);
        // Fields placed directly under the parent being rebuilt wait for EndRebuild, when it is
        // settled which objects stay.
        if (object.parent != m_rebuiltParent)
            m_player.Fields().RefreshFromVariable(*object.field);
        break;
    case CharacterType::LoadedMovie: {
        const std::shared_ptr<SMovie>& loaded = object.character->Get<LoadedMovieData>()->movie;
        // Without the copy flag the object shows the loaded movie itself. A copy is made only of a
        // complete movie; until then the object gets no timeline of its own.
        if (!info.copyLoadedMovie) {
            StartTimeline(object, loaded);
        } else if (loaded->IsComplete()) {
            auto copy = std::make_shared<SMovie>(m_player, -1);
            copy->ShareData(*loaded);
            StartTimeline(object, copy);
        }
        break;
    }
    default: break;
    }
}

void PlayerDisplayList::AttachTimeline(PlacedObject& object, STimeline& timeline)
{
    object.timeline = &timeline;
    timeline.rootObject = &object;
    timeline.variables.matchesCase = m_player.Scripts().MatchesCase();
    // Taking the movie out and appending it again makes it the newest in RunningTimelines and
    // keeps it from being listed twice.
    if (timeline.IsMovie()) // A movie can be shown again after a reset.
        std::erase_if(m_timelines, [&](const STimeline* listed) { return listed == &timeline; });
    if (!m_probing)
        m_timelines.emplace_back(&timeline);
}

void PlayerDisplayList::StartTimeline(PlacedObject& object, std::shared_ptr<STimeline> timeline)
{
    object.ownedTimeline = std::move(timeline);
    AttachTimeline(object, *object.ownedTimeline);
    // The timeline is linked to its object and skipActions is set before the seek, because the
    // seek runs the first frame. OnClipStarting and OnClipStarted enclose that frame, and neither
    // is called while probing.
    object.timeline->playing = true;
    object.timeline->skipActions = m_probing;
    if (!m_probing)
        m_player.OnClipStarting(object);
    object.timeline->Seek(0, false);
    if (!m_probing)
        m_player.OnClipStarted(object);
}

// The level number serves as the depth under the root. StartObject does nothing for a level root,
// so the movie is attached here, without the object owning it and without a seek.
void PlayerDisplayList::PlaceLevel(SMovie& movie)
{
    const PlaceInfo info{.character = movie.MakeCharacter(kLevelRootId, CharacterType::LevelRoot),
                         .depth = movie.level};
    if (PlacedObject* object = PlaceObject(m_root, info))
        AttachTimeline(*object, movie);
}

// Changes only what info carries; a missing colour transform or ratio keeps its value. Gives null
// if the depth is empty or a script has taken control of the object.
PlacedObject* PlayerDisplayList::MoveObject(PlacedObject& parent, const PlaceInfo& info)
{
    PlacedObject* object = parent.FindObject(info.depth);
    if (!object || object->scriptControlled)
        return nullptr;
    InvalidateObject(*object);
    if (info.character && info.character != object->character && CanReplace(*object->character, *info.character)) {
        object->character = info.character;
        if (object->Is(CharacterType::EditText)) {
            StartObject(*object, info);
        } else if (object->Is(CharacterType::Button)) {
            RemoveChildren(*object);
            // The exchange happens before the call, so SetButtonState finds the button in state
            // None and brings it back to its former state with the new character's children.
            SetButtonState(*object, std::exchange(object->buttonState, ButtonPhase::None));
        }
    }
    if (info.matrix) {
        object->placement.matrix = *info.matrix;
        // A new matrix from the timeline discards what scripts had made of the old one.
        object->scriptTransform = {};
    }
    object->placement.cxform = info.cxform.value_or(object->placement.cxform);
    object->ratio = info.ratio.value_or(object->ratio);
    return object;
}

// Everything but the deletion, which is left to the object's owner.
void PlayerDisplayList::Release(PlacedObject& object)
{
    RemoveChildren(object);
    if (object.drawn)
        Invalidate(object.bounds);
    // The siblings that the mask covered show differently without it, so the parent's whole
    // subtree is brought up to date.
    if (object.IsMask())
        InvalidateObject(*object.parent);
    if (m_tracked.object == &object)
        SetFocusRect({});
    if (object.HasOwnTimeline()) {
        object.timeline->stream.StopStream();
        object.timeline->rootObject = nullptr;
    }
    --m_objectCount;
}

void PlayerDisplayList::Remove(PlacedObject& object)
{
    // The object must still be in its parent's list. The temporary owner lives to the end of the
    // statement, so the object is deleted only after Release has returned.
    Release(*Extract(object));
}

void PlayerDisplayList::RemoveObject(PlacedObject& parent, int depth)
{
    if (PlacedObject* object = parent.FindObject(depth))
        Remove(*object);
}

void PlayerDisplayList::RemoveChildren(PlacedObject& parent)
{
    // The list is emptied first, so during the loop the parent no longer shows children that are
    // being released.
    for (const auto& child : std::exchange(parent.children, {}))
        Release(*child);
}

bool PlayerDisplayList::SwapDepths(PlacedObject& object, int depth)
{
    if (!object.parent || PositionOf(object) == object.parent->children.end())
        return false;
    if (depth == object.depth)
        return true;
    PlacedObject& parent = *object.parent;
    if (PlacedObject* other = parent.FindObject(depth)) {
        // PositionOf searches by depth, so both positions are found before the depths change. With
        // A at 1 and B at 5, moving A to 5 leaves B at 1 and A at 5, still in order.
        std::iter_swap(PositionOf(object), PositionOf(*other));
        std::swap(object.depth, other->depth);
        InvalidateObject(*other);
    } else {
        // Taken out under its old depth and put back under the new one, to keep the list sorted.
        std::unique_ptr<PlacedObject> owner = Extract(object);
        object.depth = depth;
        Insert(parent, std::move(owner));
    }
    InvalidateObject(object.IsMask() ? parent : object);
    return true;
}

void PlayerDisplayList::BeginRebuild(PlacedObject& parent)
{
    // There is room for one rebuild at a time; EndRebuild must close it before another begins.
    m_rebuiltParent = &parent;
    m_oldChildren = std::exchange(parent.children, {});
}

// Returns the one of two objects at the same depth that stays.
std::unique_ptr<PlacedObject> PlayerDisplayList::MergeRebuilt(std::unique_ptr<PlacedObject> old,
                                                              std::unique_ptr<PlacedObject> fresh)
{
    if (!IsSameInstance(*old, *fresh)) {
        Release(*old);
        return fresh;
    }
    if (old->placement != fresh->placement && !old->scriptControlled) {
        old->placement = fresh->placement;
        old->scriptTransform = {};
        InvalidateObject(*old);
    }
    // Must come before the release of the copy, which would otherwise clear the focus rectangle
    // along with the tracked button.
    if (m_tracked.object == fresh.get())
        m_tracked.object = old.get();
    // The copy has run its first frame, which must not be heard.
    SilenceSubtree(*fresh);
    // Release empties the subtree that SilenceSubtree walks, so it has to come second.
    Release(*fresh);
    return old;
}

// Walks two lists sorted by depth. With old children at 1, 3 and 0x4000 and fresh ones at 2 and 3,
// the old 1 is released, the fresh 2 goes in, the two at 3 are merged, and the script's object at
// 0x4000 stays.
void PlayerDisplayList::EndRebuild()
{
    PlacedObject& parent = *m_rebuiltParent;
    PlacedObject::Children fresh = std::exchange(parent.children, {});
    auto next = fresh.begin();
    for (auto& old : std::exchange(m_oldChildren, {})) {
        for (; next != fresh.end() && (*next)->depth < old->depth; ++next)
            parent.children.push_back(std::move(*next));
        if (next != fresh.end() && (*next)->depth == old->depth)
            parent.children.push_back(MergeRebuilt(std::move(old), std::move(*next++)));
        else if (old->depth >= kFirstScriptDepth)
            parent.children.push_back(std::move(old));
        else
            Release(*old);
    }
    std::move(next, fresh.end(), std::back_inserter(parent.children));
    m_rebuiltParent = nullptr;
    // Makes up for the refresh that StartObject left out, and covers the old fields that were kept
    // as well.
    for (const auto& child : parent.children) {
        if (child->Is(CharacterType::EditText))
            m_player.Fields().RefreshFromVariable(*child->field);
    }
}

} // namespace zanvo
