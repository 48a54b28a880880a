#pragma once

#include "platform/Object.h"
#include "player/movie/CharacterEntry.h"
#include "player/movie/TimelineStream.h"
#include "player/script/VariableList.h"

namespace zanvo {

class PlacedObject;
class SMovie;
class SPlayer;

enum class PlayResult { OutOfMemory = -2, BadHeader = -1, Ok = 0, NeedsData = 1, AtEnd = 2 };

// A list of actions, with a share in the bytes that hold it.
struct ActionList {
    MovieBytes bytes;
    SwfReader code;
};

// The playback state of a movie or of one instance of a sprite. Frames count from 0.
// Hold it by WeakPtr across anything that can run a script or move a playhead.
class STimeline : public CObject {
public:
    // An instance of a sprite, before its first frame.
    STimeline(SPlayer& player, const CharacterEntry& sprite);
    STimeline(const STimeline&) = delete;

    // Whether this is the main timeline of a level or of a movie loaded into a clip.
    bool IsMovie() const;

    // Without a rewind, every frame on the way runs its actions; with one, only the target does.
    PlayResult Seek(int frame, bool rewindAllowed);
    // One frame forward when playing; at the end it loops or stops.
    void Advance();
    // Stops on the frame.
    void GotoFrame(int frame);
    void Play(bool rewindAtEnd = false);
    void Stop();

    // -1 when no loaded frame has the label.
    int FindLabel(QByteArrayView label) const;
    // Nothing when the frame does not exist.
    std::optional<std::vector<ActionList>> FrameActions(int frame) const;
    // Runs a frame's actions without moving the playhead. Returns whether the frame exists.
    bool CallFrame(int frame);

    // Empties the fields that show it. Returns whether there was such a variable.
    bool DeleteVariable(const QByteArray& name);

    SPlayer& player;
    // Whose dictionary and bytes this timeline uses; a movie's is itself.
    SMovie* movie;
    // The object that shows the timeline; null before a movie's first frame and after removal.
    PlacedObject* rootObject = nullptr;
    // At the next tag to run, and limited to the bytes that have arrived.
    SwfReader tags;
    size_t firstTag = 0;
    int currentFrame = -1;
    int frameCount = 0;
    QByteArray frameLabel;
    PlayResult error = PlayResult::Ok;
    bool atEnd = false;
    // Set while frames are passed over silently.
    bool skipActions = false;
    bool playing = false;
    bool loop = true;
    VariableList variables;
    TimelineStream stream{*this};
    // Of its own sounds and of those of the clips in it.
    SoundLevel soundLevel;

protected:
    STimeline(SPlayer& owner, SMovie* self) : player(owner), movie(self) {}

private:
    PlayResult DoTag();
    PlayResult RunToFrame(int frame);
    PlayResult JumpToFrame(int frame);
};

} // namespace zanvo
