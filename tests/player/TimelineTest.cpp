/*
 * Checks how movies load and how their timelines move, by comparing frame numbers, queued scripts
 * and painted pixels. MarkedFrames gives every frame a label and a script with its number, and
 * TakeQueuedMarks empties the action queue to show which frames' scripts a jump has queued. Labels
 * and marks count from 1 but currentFrame counts from 0, so index 4 belongs to mark 5. Time moves
 * only through AdvanceClock or a host with its own clock.
 */
#include "platform/Clock.h"
#include "player/PlayerFixtures.h"
#include "player/PreviewSwitches.h"
#include "player/SampleMovie.h"
#include "player/ScriptFixtures.h"
#include "player/control/ShockwaveFlash.h"

namespace zanvo::testswf {

namespace {

using testing::ElementsAre;

// An action that no player knows, with a number to tell it by.
QByteArray Mark(int number)
{
    // The format is the action code, a 16-bit length, the number as the only data byte, then the
    // end of the actions.
    return Tag(TagCode::DoAction, U8(0xFE) + U16(1) + U8(number) + U8(0));
}

// Removes everything from the queue, so a call whose result is ignored discards what earlier steps
// have queued.
std::vector<int> TakeQueuedMarks(SPlayer& player)
{
    std::vector<int> marks;
    while (const auto entry = player.Display().Actions().Pop())
        marks.push_back(entry->actions.code.Rest()[3]);
    return marks;
}

QByteArray MarkedFrames(int count)
{
    QByteArray tags;
    for (int frame = 1; frame <= count; ++frame)
        tags += Tag(TagCode::FrameLabel, Text("Frame" + QByteArray::number(frame))) + Mark(frame) + ShowFrame();
    return Movie(tags, {.frames = count});
}

// Every reading of the clock costs time, as slow painting would.
class SlowHost : public PlayerHost {
public:
    int32_t Clock() override { return m_now += 100; }

private:
    int32_t m_now = 0;
};

} // namespace

TEST(MovieLoading, BytesMayArriveOneAtATime)
{
    const QByteArray movie = SampleMovie();
    SPlayer player;
    const auto stream = player.BeginLoad();
    std::vector<int> counts;
    for (const char& byte : movie + "excess") {
        player.StreamWrite(*stream, {&byte, 1});
        // Only changes are recorded: -1 before the header is complete, 0 after it, then each
        // frame, then the marker for the end. The excess bytes must not add an entry.
        if (counts.empty() || counts.back() != player.Root().framesLoaded)
            counts.push_back(player.Root().framesLoaded);
        // Playing starts with the first complete frame, not with the whole file.
        ASSERT_EQ(player.IsStarted(), player.Root().framesLoaded > 0);
    }
    EXPECT_THAT(counts, ElementsAre(-1, 0, 1, 2, 3, SMovie::kAllFramesLoaded));
    EXPECT_EQ(player.Root().frameDelay, 83);

    SPlayer whole;
    whole.LoadFromMemory(movie);
    EXPECT_EQ(whole.Render().size(), QSize(400, 300));
    // The way the bytes were split must leave no trace in the picture.
    EXPECT_TRUE(player.Render() == whole.Render());
}

// Bytes of a stream whose movie has been reset, or taken over by another load, go nowhere.
TEST(MovieLoading, AStreamLetsGoOfAResetOrTakenMovie)
{
    SPlayer player;
    player.LoadFromMemory(Movie(ShowFrame()));
    SMovie& level = player.OpenLevel(1, false);
    const std::shared_ptr<MovieStream> first = SPlayer::ConnectStream(level, "a.swf");
    // The later connection takes the level from the first stream, whose writes fail from here on.
    const std::shared_ptr<MovieStream> second = SPlayer::ConnectStream(level, "b.swf");
    EXPECT_FALSE(player.StreamWrite(*first, Movie(ShowFrame())));
    // The reset also clears the stream's pointer to the movie, since the stream outlives it here.
    level.Reset();
    EXPECT_FALSE(player.StreamWrite(*second, Movie(ShowFrame())));
    EXPECT_EQ(second->movie, nullptr);
}

TEST(MovieLoading, PlayheadWaitsForMissingFrames)
{
    const QByteArray movie = MarkedFrames(4);
    SPlayer player;
    const auto stream = player.BeginLoad();
    // The cut falls inside the label tag of the third frame, so exactly two frames are complete.
    const qsizetype cut = movie.indexOf("Frame3");
    player.StreamWrite(*stream, movie.first(cut));
    for (int i = 0; i < 5; ++i)
        player.StepFrame();
    EXPECT_EQ(player.Root().currentFrame, 1);
    player.StreamWrite(*stream, movie.sliced(cut));
    // The five steps spent waiting are not made up for: one step moves one frame.
    player.StepFrame();
    EXPECT_EQ(player.Root().currentFrame, 2);
    player.UnloadMovie();
    EXPECT_FALSE(player.StreamWrite(*stream, movie));
}

TEST(MovieLoading, BadHeadersLeaveThePlayerEmpty)
{
    const QByteArray good = Movie(ShowFrame());
    // Seven bytes are less than the signature, so more data could still help. A stated length of 7
    // is shorter than the signature itself, and 9 leaves a single byte for the rest of the header.
    // The huge length fails for want of memory, before its data is there.
    const std::pair<QByteArray, PlayResult> cases[] = {
        {good.first(7), PlayResult::NeedsData},
        {"C" + good.sliced(1), PlayResult::BadHeader},
        {"FWS\6" + U32(7) + good.sliced(8), PlayResult::BadHeader},
        {"FWS\6" + U32(9) + good.sliced(8), PlayResult::BadHeader},
        {"FWS\6" + U32(0x7FFFFFFF) + good.sliced(8), PlayResult::OutOfMemory},
    };
    for (const auto& [bytes, result] : cases) {
        SPlayer player;
        EXPECT_FALSE(player.LoadFromMemory(bytes));
        // Seek reports why the load failed.
        EXPECT_EQ(player.Root().Seek(0, true), result);
        EXPECT_TRUE(player.Render().isNull());
        // A failure must not spoil the player for the next movie; this one also has a rate of 0,
        // which must still load.
        EXPECT_TRUE(player.LoadFromMemory(Movie(ShowFrame(), {.rate = 0})));
    }
}

TEST(MovieLoading, FirstDefinitionStaysAndPrivateTagsAreIgnored)
{
    SPlayer player;
    player.LoadFromMemory(Movie(Box(1, {0, 0, 9, 9}, kRed) + Box(1, {0, 0, 9, 9}, kBlue) + Place(1, 1) + Place(2, 55) +
                                Tag(TagCode::FreeCharacter, U16(1)) +
                                Tag(TagCode::LiveShape, U16(2) + Rect({}) + U32(0)) +
                                Tag(TagCode::LiveBitmap, U16(3) + U32(0)) + ShowFrame()));
    EXPECT_EQ(PixelOf(player, 5, 5), kRed);
    // Placing the undefined character 55 adds no object.
    EXPECT_EQ(player.Root().rootObject->children.size(), 1u);
    // After FreeCharacter the number 1 is no longer found, although the object placed earlier is
    // still painted. Tags 2 and 3 never became characters.
    for (const CharacterId id : {1, 2, 3})
        EXPECT_EQ(player.Root().FindCharacter(id), nullptr);
}

TEST(MovieLoading, EachPlayerHasItsOwnTagTable)
{
    SPlayer extended;
    SPlayer plain;
    std::vector<int> seen;
    // The handler belongs to this player alone. The other one loads the same tag, and a shared
    // table would make the list hold 77 twice.
    extended.Tags().Set(TagCode::ScriptLimits, [&](STimeline&, SwfTag tag) { seen.push_back(tag.body.ReadU16()); });
    for (SPlayer* player : {&extended, &plain})
        player->LoadFromMemory(Movie(Tag(TagCode::ScriptLimits, U16(77)) + ShowFrame()));
    EXPECT_THAT(seen, ElementsAre(77));
}

TEST(MovieLoading, CharactersThatContainThemselvesEnd)
{
    // The last case places itself three times in a row, which would triple the work with every
    // level of nesting if nothing ended it.
    for (const QByteArray& definition : {Sprite(1, 1, Place(1, 1) + ShowFrame()), Button(1, {1, 1, 1}),
                                         Sprite(1, 1, (Place(1, 1) + Remove(1)).repeated(3) + ShowFrame())}) {
        SPlayer player;
        EXPECT_TRUE(player.LoadFromMemory(Movie(definition + Place(1, 1) + ShowFrame())));
        // A press makes the player search for what lies under the mouse, so that the button's hit
        // area, which is the button itself, is tried too.
        player.MouseDown(5, 5);
        EXPECT_EQ(PixelOf(player, 5, 5), kWhite);
    }
}

TEST(Timeline, JumpsQueueOnlyTheTargetsScript)
{
    SPlayer player;
    player.LoadFromMemory(MarkedFrames(6));
    // Drops what loading has queued, so that the marks below come from the jumps alone.
    TakeQueuedMarks(player);
    STimeline& root = player.Root();
    // The frames passed over on the way, with marks 2 to 4, stay silent.
    root.GotoFrame(4);
    EXPECT_THAT(TakeQueuedMarks(player), ElementsAre(5));
    // Labels are found whatever their case, and the jump goes backwards here.
    root.GotoFrame(root.FindLabel("fRAME3"));
    EXPECT_THAT(TakeQueuedMarks(player), ElementsAre(3));
    // A jump to the current frame queues nothing, but the timeline stays stopped.
    root.GotoFrame(2);
    EXPECT_THAT(TakeQueuedMarks(player), ElementsAre());
    EXPECT_FALSE(root.playing);

    EXPECT_EQ(root.FindLabel("Frame7"), -1);
    // Index 5 is the last of six frames. Calling a frame does not move the playhead, and an index
    // outside the movie is refused.
    EXPECT_TRUE(root.CallFrame(5));
    EXPECT_FALSE(root.CallFrame(6));
    EXPECT_FALSE(root.CallFrame(-1));
    EXPECT_EQ(root.currentFrame, 2);
}

TEST(Timeline, LoopsOrStopsAtTheEnd)
{
    const auto framesShown = [](int count, bool loop) {
        SPlayer player;
        player.SetLoop(loop);
        player.LoadFromMemory(MarkedFrames(count));
        std::vector<int> frames;
        for (int i = 0; i < 4; ++i, player.StepFrame())
            frames.push_back(player.Root().currentFrame);
        player.PlayOrStop();
        // -1 stands for stopped, so the last entry shows what PlayOrStop has changed.
        frames.push_back(player.Root().playing ? player.Root().currentFrame : -1);
        return frames;
    };
    // The looping movie was playing and is stopped. The one without a loop had stopped at index 2
    // and starts again from 0. A single frame counts as stopped even with looping on, so it is set
    // playing.
    EXPECT_THAT(framesShown(3, true), ElementsAre(0, 1, 2, 0, -1));
    EXPECT_THAT(framesShown(3, false), ElementsAre(0, 1, 2, 2, 0));
    EXPECT_THAT(framesShown(1, true), ElementsAre(0, 0, 0, 0, 0));
}

// A stopped preview shows its movie as stopped, not as playing on without time.
TEST(Timeline, AHaltedControlStopsItsMovie)
{
    CShockwaveFlash control;
    ASSERT_TRUE(control.LoadMovieBytes(MarkedFrames(3)));
    control.StepFrame();
    control.Halt();
    // This step must have no effect, so the frame number remains 1.
    control.StepFrame();
    EXPECT_EQ(control.GetFrameNum(), 1);
    EXPECT_FALSE(control.Player().Root().playing);
}

// The editor reads a preview's traces from a variable of level 0, each once; the trace movie's level is 10000.
TEST(Timeline, AControlHandsItsTracesBackOnce)
{
    static_assert(IsTraceByVariable() && GetTraceMovieLevel() == 10000);
    CShockwaveFlash control;
    ASSERT_TRUE(control.LoadMovieBytes(Movie(DoAction(Set("SWFVGetVar", "hello_S-X#4")) + ShowFrame())));
    EXPECT_EQ(control.TakeTraceText(), u"hello_S-X#4");
    EXPECT_EQ(control.TakeTraceText(), u"");
}

TEST(Timeline, JumpBackKeepsWhatWasThereAlready)
{
    // The first frame holds three sprites, the second moves two of them, replaces the third and
    // adds a box at depth 10. The ratio marks the replacement as different from the sprite placed
    // there at first.
    const QByteArray tags = Box(1, {0, 0, 9, 9}, kRed) + Sprite(2, 9, Mark(9) + ShowFrame(9)) + Place(1, 2) +
                            Place(2, 2, {.name = "held"}) + Place(3, 2) + ShowFrame() +
                            Place(1, 0, {.matrix = At(5, 0)}) + Place(2, 0, {.matrix = At(5, 0)}) + Remove(3) +
                            Place(3, 2, {.ratio = 1}) + Place(10, 1) + ShowFrame(2);
    SPlayer player;
    player.LoadFromMemory(Movie(tags, {.frames = 3}));
    PlacedObject& root = *player.Root().rootObject;
    const WeakPtr<PlacedObject> kept = root.FindObject(1), held = root.FindObject(2);
    // Only unnamed sprites use up a number: \"held\" has its own name, so depth 3 gets instance2.
    EXPECT_EQ(kept->TargetPathText(), "/instance1");
    EXPECT_EQ(root.FindObject(3)->TargetPathText(true), "_level0/instance2");
    // Stands in for a script that has moved the clip; from then on the timeline may not change its
    // placement.
    held->scriptControlled = true;
    held->placement.matrix.tx = 7;
    player.StepFrame();
    const WeakPtr<PlacedObject> replaced = root.FindObject(3);
    // An object at a script depth does not come from the timeline's tags, so the jump has to leave
    // it alone.
    player.Display().PlaceObject(root, {player.Root().FindCharacter(1), PlayerDisplayList::kFirstScriptDepth});
    TakeQueuedMarks(player);

    player.Root().GotoFrame(0);
    ASSERT_TRUE(kept && held);
    // The sprite was kept, not made anew, so its own playhead is still at 1, while its position
    // goes back from 100 twips to 0.
    EXPECT_EQ(kept->timeline->currentFrame, 1);
    EXPECT_EQ(kept->placement.matrix.tx, 0);
    EXPECT_EQ(held->placement.matrix.tx, 7);
    // The weak pointer is empty because the replacement has been destroyed; a new sprite stands at
    // depth 3.
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(root.FindObject(10));
    EXPECT_TRUE(root.FindObject(PlayerDisplayList::kFirstScriptDepth));
    // Only the one new sprite runs its first frame.
    EXPECT_THAT(TakeQueuedMarks(player), ElementsAre(9));
}

TEST(Timeline, DepthsSwapAndMovesKeepASprite)
{
    SPlayer player;
    // At depth 1 the blue box is replaced by the red one. At depth 2 the same kind of tag must not
    // replace a sprite, so the blue one stays on top.
    player.LoadFromMemory(Movie(Box(1, {0, 0, 9, 9}, kRed) + Box(2, {0, 0, 9, 9}, kBlue) +
                                Sprite(3, 1, Place(1, 2) + ShowFrame()) + Place(1, 2) + Place(1, 1, {.move = true}) +
                                Place(2, 3) + Place(2, 1, {.move = true}) + ShowFrame()));
    PlacedObject& red = *player.Root().rootObject->FindObject(1);
    EXPECT_EQ(PixelOf(player, 5, 5), kBlue);
    // The two objects exchange depths, which puts red above the sprite.
    player.Display().SwapDepths(red, 2);
    EXPECT_EQ(PixelOf(player, 5, 5), kRed);
    // Nothing is at depth 0, so red simply moves there, below the sprite.
    player.Display().SwapDepths(red, 0);
    EXPECT_EQ(PixelOf(player, 5, 5), kBlue);
}

TEST(Timeline, LevelsStackAndUnload)
{
    SPlayer player;
    player.LoadFromMemory(Movie(Box(1, {0, 0, 9, 9}, kRed) + Place(1, 1) + ShowFrame()));
    const auto stream = SPlayer::ConnectStream(player.OpenLevel(2, false), "other");
    // The upper movie shows nothing until its second frame, so the step below is needed before
    // blue covers the red of level 0.
    player.StreamWrite(*stream,
                       Movie(Box(1, {0, 0, 9, 9}, kBlue) + ShowFrame() + Place(1, 1) + ShowFrame(), {.frames = 2}));
    player.StepFrame();
    EXPECT_EQ(PixelOf(player, 5, 5), kBlue);
    player.UnloadLevel(2);
    player.StepFrame();
    EXPECT_EQ(PixelOf(player, 5, 5), kRed);
}

TEST(FrameTick, WaitsForTheFramesTime)
{
    SPlayer player;
    player.LoadFromMemory(MarkedFrames(5));
    std::vector<int> frames;
    // A frame lasts about 83 milliseconds, but a tick after 79 is accepted and one after 78 is
    // not. The second 78 counts from the step before it. After 1000 the movie still moves only one
    // frame, without catching up.
    for (const int wait : {78, 1, 78, 1000}) {
        AdvanceClock(wait);
        player.OnTimer(PlayerTimer::Frame);
        frames.push_back(player.Root().currentFrame);
    }
    EXPECT_THAT(frames, ElementsAre(0, 1, 1, 2));
}

TEST(FrameTick, SlowFramesLowerTheAutomaticQuality)
{
    SlowHost host;
    SPlayer player(host);
    player.SetQuality(PlayerQuality::AutoHigh);
    player.LoadFromMemory(MarkedFrames(5));
    for (int tick = 1; tick <= 5; ++tick) {
        player.OnTimer(PlayerTimer::Frame);
        // Four slow ticks are tolerated and the fifth turns smoothing off.
        EXPECT_EQ(player.Display().Quality().antiAlias, tick < 5);
    }
    // A new movie starts with full quality again.
    player.LoadFromMemory(MarkedFrames(1));
    EXPECT_TRUE(player.Display().Quality().antiAlias);
}

} // namespace zanvo::testswf
