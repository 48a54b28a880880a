/*
 * Builds the table of handlers for control tags: those that place and remove objects, queue
 * actions, start sounds and move the timeline on. Each handler reads its fields in file order from
 * its own copy of the tag and passes the result to the player's display list, mixer or action
 * queue. Characters are looked up by id, so definitions have to run before the tags that use them.
 * Handlers that place, remove or track need the timeline's rootObject to be set.
 */
#include "player/movie/StandardTags.h"

#include "player/Player.h"

namespace zanvo {

namespace {

void PlaceObject(STimeline& timeline, SwfTag tag)
{
    // A braced list is evaluated from left to right, so the fields are read in the order of the
    // file: id, depth, matrix.
    PlaceInfo info{.character = timeline.movie->FindCharacter(tag.body.ReadU16()),
                   .depth = tag.body.ReadU16(),
                   .matrix = tag.body.ReadMatrix()};
    // No flag announces the colour transform; it is there if bytes are left.
    if (!tag.body.AtEnd())
        info.cxform = tag.body.ReadCxform(false);
    timeline.player.Display().PlaceObject(*timeline.rootObject, info);
}

void PlaceObject2(STimeline& timeline, SwfTag tag)
{
    enum Flag {
        Move = 0x01,
        HasCharacter = 0x02,
        HasMatrix = 0x04,
        HasCxform = 0x08,
        HasRatio = 0x10,
        HasName = 0x20,
        HasClipDepth = 0x40,
        HasClipActions = 0x80,
    };
    SwfReader& body = tag.body;
    // The flags decide which fields follow, always in the order below. 0x06 places a new character
    // with a matrix, 0x05 moves what is at the depth and gives it a new matrix.
    const uint8_t flags = body.ReadU8();
    PlaceInfo info{.depth = body.ReadU16()};
    if (flags & HasCharacter) {
        info.character = timeline.movie->FindCharacter(body.ReadU16());
        // An unknown id drops the whole tag, even a move, and leaves the depth as it is.
        if (!info.character)
            return;
    }
    if (flags & HasMatrix)
        info.matrix = body.ReadMatrix();
    if (flags & HasCxform)
        info.cxform = body.ReadCxform(true);
    if (flags & HasRatio)
        info.ratio = body.ReadU16();
    if (flags & HasName)
        info.name = body.ReadString().toByteArray();
    if (flags & HasClipDepth)
        info.clipDepth = body.ReadU16();
    // The handlers are the last field, so the rest of the body is kept unparsed, together with a
    // reference to the bytes it points into.
    if (flags & HasClipActions)
        info.clipActions = {timeline.movie->bytes, body};

    PlayerDisplayList& display = timeline.player.Display();
    if (flags & Move)
        display.MoveObject(*timeline.rootObject, info);
    else
        display.PlaceObject(*timeline.rootObject, info);
}

void RemoveObject(STimeline& timeline, SwfTag tag)
{
    // The older tag has the character's id in front of the depth. The depth alone identifies the
    // object, so the id is skipped.
    if (tag.code == TagCode::RemoveObject)
        tag.body.Skip(sizeof(CharacterId));
    timeline.player.Display().RemoveObject(*timeline.rootObject, tag.body.ReadU16());
}

void SetBackgroundColor(STimeline& timeline, SwfTag tag)
{
    timeline.player.Display().SetBackgroundColor(tag.body.ReadColor(false).ToPixel(), BackgroundPriority::Movie);
}

void DoAction(STimeline& timeline, SwfTag tag)
{
    // Actions are queued, not run, so the rest of the frame's tags come first. With skipActions
    // set they are dropped.
    if (!timeline.skipActions)
        timeline.player.Display().Actions().Push({{timeline.movie->bytes, tag.body}, &timeline, timeline.rootObject});
}

// While a stream plays, its feed starts the sounds, in step with what is heard.
bool StartsSounds(const STimeline& timeline)
{
    return !timeline.skipActions && !timeline.stream.Channel();
}

void StartSound(STimeline& timeline, SwfTag tag)
{
    if (StartsSounds(timeline))
        StartEventSound(timeline, tag.body);
}

void SoundStreamBlock(STimeline& timeline, SwfTag tag)
{
    // Passes the position of the tag's header, not of its body, so the stream can read this block
    // again as a tag.
    if (StartsSounds(timeline))
        timeline.stream.StartStream(tag.start);
}

void TrackObject(STimeline& timeline, SwfTag tag)
{
    constexpr int kWholeMovie = 0xFFFF;
    const int depth = tag.body.ReadU16();
    // Both members are set each time: 0xFFFF gives true and null, another depth gives false and
    // the object found there.
    timeline.player.tracksWholeMovie = depth == kWholeMovie;
    timeline.player.trackedObject = depth == kWholeMovie ? nullptr : timeline.rootObject->FindObject(depth);
}

TagTable MakeStandardTags()
{
    TagTable table;
    AddDefinitionTags(table);
    table.Set(TagCode::End, [](STimeline& timeline, SwfTag) { timeline.atEnd = true; });
    // Reset leaves currentFrame at -1, so a movie's first ShowFrame makes it 0.
    table.Set(TagCode::ShowFrame, [](STimeline& timeline, SwfTag) { ++timeline.currentFrame; });
    table.Set(TagCode::FrameLabel,
              [](STimeline& timeline, SwfTag tag) { timeline.frameLabel = tag.body.ReadString().toByteArray(); });
    table.Set(TagCode::PlaceObject, PlaceObject);
    table.Set(TagCode::PlaceObject2, PlaceObject2);
    table.Set(TagCode::RemoveObject, RemoveObject);
    table.Set(TagCode::RemoveObject2, RemoveObject);
    table.Set(TagCode::SetBackgroundColor, SetBackgroundColor);
    table.Set(TagCode::DoAction, DoAction);
    table.Set(TagCode::StartSound, StartSound);
    for (TagCode code : {TagCode::SoundStreamHead, TagCode::SoundStreamHead2})
        table.Set(code, [](STimeline& timeline, SwfTag tag) { timeline.stream.ReadHead(tag.body); });
    table.Set(TagCode::SoundStreamBlock, SoundStreamBlock);
    table.Set(TagCode::PrivateFirst, TrackObject);
    return table;
}

} // namespace

const TagTable& StandardTags()
{
    // Built on the first call and shared as const from then on.
    static const TagTable table = MakeStandardTags();
    return table;
}

void StartEventSound(STimeline& timeline, SwfReader body)
{
    const CharacterPtr entry = timeline.movie->FindCharacter(body.ReadU16());
    // An id that is unknown or belongs to no sound is passed over. The channel also gets the
    // entry, and the play settings are read from what follows the id.
    if (const SoundDescriptor* sound = entry ? entry->Get<SoundDescriptor>() : nullptr)
        timeline.player.Mixer().PlaySound(
            std::make_shared<SoundChannel>(*sound, entry, &timeline, body.ReadSoundInfo()));
}

} // namespace zanvo
