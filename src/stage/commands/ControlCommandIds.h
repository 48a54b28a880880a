/*
 * Names the commands that play the movie or a part of it on the stage, stop it, or go to another
 * frame. They use 33268 and 33270 to 33277 and are listed by purpose, not by number.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

ZANVO_COMMAND(ID_PLAY_MOVIE, 33272, "Plays the whole movie on the stage\nPlay Movie\nPlay &Movie",
              "media-playback-start", "Ctrl+Enter");
// Alt narrows Ctrl+Enter from the whole movie to the current scene or movie clip.
ZANVO_COMMAND(ID_PLAY_TIMELINE, 33273,
              "Plays the current scene or movie clip on the stage\nPlay Timeline\nPlay &Timeline", "play-timeline",
              "Ctrl+Alt+Enter");
ZANVO_COMMAND(ID_PLAY_EFFECT, 33270, "Plays the selected effect on the stage\nPlay Effect\nPlay &Effect",
              "play-effect");
ZANVO_COMMAND(ID_PLAY_FRAMES, 33271, "Plays the selected frames on the stage\nPlay Frames");
ZANVO_COMMAND(ID_PLAY_STOP, 33277, "Stops playing\nStop\n&Stop", "media-playback-stop");
ZANVO_COMMAND(ID_REWIND, 33274, "Goes to the first frame\nRewind\n&Rewind", "media-skip-backward");
ZANVO_COMMAND(ID_STEP_BACK, 33275, "Goes to the previous frame\nStep Back\nStep &Back", "step-back");
ZANVO_COMMAND(ID_STEP_FORWARD, 33276, "Goes to the next frame\nStep Forward\nStep F&orward", "step-forward");
ZANVO_COMMAND(ID_GO_TO_END, 33268, "Goes to the last frame\nGo To End\n&Go To End", "media-skip-forward");

} // namespace zanvo
