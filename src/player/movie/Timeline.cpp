/*
 * Moves the playhead of a movie or sprite by running its tags in order. Advance and GotoFrame both
 * go through Seek, which checks the error, the header and the root object. RunToFrame then runs
 * tags until currentFrame reaches the target or DoTag returns something other than Ok. Going back
 * means starting over at firstTag, which JumpToFrame does. FindLabel and FrameActions scan with
 * cursors of their own and leave the playhead alone.
 */
#include "player/movie/Timeline.h"

#include "player/Player.h"
#include "player/movie/ByteText.h"
#include "player/text/FieldBindings.h"

namespace zanvo {

STimeline::STimeline(SPlayer& owner, const CharacterEntry& sprite)
    : player(owner), movie(sprite.movie), tags(sprite.data), firstTag(sprite.data.Position())
{
    if (const SpriteData* data = sprite.Get<SpriteData>())
        frameCount = data->frameCount;
}

bool STimeline::IsMovie() const
{
    return movie == this;
}

PlayResult STimeline::DoTag()
{
    if (atEnd)
        return PlayResult::AtEnd;
    const std::optional<SwfTag> tag = tags.GetTag();
    if (!tag)
        return PlayResult::NeedsData;
    // A refused count ends the timeline: this call still returns error, and the next one reports
    // AtEnd.
    if (player.Display().CountTag())
        player.Tags().Run(*this, *tag);
    else
        atEnd = true;
    return error;
}

PlayResult STimeline::RunToFrame(int frame)
{
    PlayResult result = PlayResult::Ok;
    while (currentFrame < frame && result == PlayResult::Ok)
        result = DoTag();
    return result;
}

PlayResult STimeline::JumpToFrame(int frame)
{
    // Tags only describe changes, so the way back leads through the first frame.
    const bool rewind = frame < currentFrame;
    if (rewind) {
        currentFrame = -1;
        tags.Seek(firstTag);
        frameLabel.clear();
        atEnd = false;
        player.Display().BeginRebuild(*rootObject);
    }
    stream.Restart();
    skipActions = true;
    // Going from frame 9 to 5 replays 0 to 4 silently here and leaves 5 to the run below, which
    // executes its actions. For frame 0 the target is -1, so nothing is passed over.
    RunToFrame(frame - 1);
    skipActions = false;
    const PlayResult result = RunToFrame(frame);
    if (rewind)
        player.Display().EndRebuild();
    return result;
}

PlayResult STimeline::Seek(int frame, bool rewindAllowed)
{
    if (error != PlayResult::Ok)
        return error;
    if (!movie->headerParsed)
        return PlayResult::NeedsData;
    if (!rootObject && !(IsMovie() && movie->PlaceLevelRoot()))
        return PlayResult::OutOfMemory;
    const SPlayer::SeekScope scope(player);
    return rewindAllowed ? JumpToFrame(frame) : RunToFrame(frame);
}

void STimeline::Advance()
{
    if (!playing)
        return;
    const bool loading = IsMovie() && !movie->IsComplete();
    // While loading, the target is capped at framesLoaded: a playhead at 5 with 5 frames loaded
    // aims at 5 and stays there with Ok.
    const PlayResult result = Seek(loading ? std::min(currentFrame + 1, movie->framesLoaded) : currentFrame + 1, false);
    // playing stays set on NeedsData, so the next Advance tries again.
    if (result == PlayResult::Ok || result == PlayResult::NeedsData)
        return;
    stream.StopStream();
    // The playhead must have left frame 0, so a single frame stops instead of looping.
    if (result == PlayResult::AtEnd && loop && currentFrame > 0)
        Seek(0, true);
    else
        playing = false;
}

void STimeline::GotoFrame(int frame)
{
    // Stopping comes first because StartStream refuses while playing is false, so the jump starts
    // no stream.
    Stop();
    Seek(std::max(frame, 0), true);
}

void STimeline::Play(bool rewindAtEnd)
{
    if (!stream.Channel())
        stream.Restart();
    // GotoFrame stops the timeline, so playing is set after it.
    if (rewindAtEnd && !loop && currentFrame >= frameCount - 1)
        GotoFrame(0);
    playing = true;
}

void STimeline::Stop()
{
    playing = false;
    stream.StopStream();
}

int STimeline::FindLabel(QByteArrayView label) const
{
    SwfReader cursor = tags.At(firstTag);
    int frame = 0;
    for (auto tag = cursor.GetTag(); tag && tag->code != TagCode::End; tag = cursor.GetTag()) {
        if (tag->code == TagCode::ShowFrame)
            ++frame;
        else if (tag->code == TagCode::FrameLabel && EqualNoCase(tag->body.ReadString(), label))
            return frame;
    }
    return -1;
}

std::optional<std::vector<ActionList>> STimeline::FrameActions(int frame) const
{
    std::optional<std::vector<ActionList>> lists;
    SwfReader cursor = tags.At(firstTag);
    int at = 0;
    for (auto tag = cursor.GetTag(); tag && tag->code != TagCode::End && at <= frame; tag = cursor.GetTag()) {
        // The list appears with the frame's first tag: a frame without actions gives an empty
        // list, one past the end gives nothing.
        if (at == frame && !lists)
            lists.emplace();
        if (tag->code == TagCode::ShowFrame)
            ++at;
        else if (at == frame && tag->code == TagCode::DoAction)
            lists->push_back({movie->bytes, tag->body});
    }
    return lists;
}

bool STimeline::CallFrame(int frame)
{
    const auto lists = FrameActions(frame);
    if (!lists)
        return false;
    SPlayer& owner = player; // The actions may remove this timeline.
    for (const ActionList& list : *lists)
        owner.Display().Actions().Push({list, this, rootObject});
    owner.RunActions();
    owner.UpdateScreen();
    return true;
}

bool STimeline::DeleteVariable(const QByteArray& name)
{
    if (!variables.Remove(name))
        return false;
    player.Fields().OnVariableChanged(*this, name, {}, true);
    return true;
}

} // namespace zanvo
