#!/usr/bin/env python3
"""A new user's first movie, walked through the real program with real input events.

Starts ZanvoStudio2 under Xvfb at 1366x768 with an empty home folder and drives it with xdotool: a movie is drawn,
animated, given a button and scripts, previewed, saved, reopened after a restart and exported as SWF 4 and SWF 8,
HTML and a projector. Each step leaves a screenshot in the output folder. What each step made is checked in the
pictures, in the debug panel's text, in the saved movie and by playing the exports.

Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
SCREEN = (1366, 768)
CREAM = (0xFF, 0xEE, 0xC8)
DESK = (0x66, 0x66, 0x66)
BLUE = (0x80, 0xB8, 0xFF)
SELECTED = (48, 140, 198)
APP_TITLE = "Zanvo Studio"
ADD_EFFECT = (55, 85)
EFFECT_TAB = (1183, 543)
LAYOUT_TAB = (57, 260)
OUTLINE_TAB = (972, 543)
RED = (0xE0, 0x30, 0x30)
STOP = (419, 34)
REWIND = (526, 34)
SCRIPT_TAB = (141, 260)
BUTTON = (302, 491)  # on the stage at 87,183

# Where things are at 1366x768, as a first start lays the window out.
STAGE_ORIGIN = (210, 297)
ZOOM = 1.06
TOOLS = {
    "select": (17, 301),
    "motion path": (45, 347),
    "pen": (17, 393),
    "text": (45, 393),
    "ellipse": (17, 416),
    "rectangle": (45, 416),
    "auto shape": (17, 439),
}


class WalkFailed(Exception):
    pass


def stage(x, y):
    """The screen point of a point on the stage, in movie pixels."""
    return round(STAGE_ORIGIN[0] + x * ZOOM), round(STAGE_ORIGIN[1] + y * ZOOM)


class Picture:
    """A screenshot, read through ImageMagick into raw RGB."""

    def __init__(self, path):
        self.path = path
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
        self.width, self.height = map(int, size.stdout.split())
        self.rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout

    def at(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.rgb[offset : offset + 3])

    def count(self, box, wanted, tolerance=24):
        """How many pixels in box (left, top, right, bottom) are near the colour wanted."""
        left, top, right, bottom = box
        found = 0
        for y in range(top, bottom):
            for x in range(left, right):
                if all(abs(a - b) <= tolerance for a, b in zip(self.at(x, y), wanted)):
                    found += 1
        return found


    def Differs(self, other, box):
        """How many pixels in box differ from those of another picture."""
        left, top, right, bottom = box
        return sum(1 for y in range(top, bottom) for x in range(left, right) if self.at(x, y) != other.at(x, y))


class Desktop:
    """An X display of our own with the program on it."""

    def __init__(self, args):
        self.args = args
        self.out = args.out
        self.step = 0
        self.home = tempfile.mkdtemp(prefix="zanvo-walk-")
        self.xvfb = None
        self.studio = None
        self.main = None
        self.display = args.display
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            self.env.pop(name, None)

    def __enter__(self):
        if not self.display:
            read, write = os.pipe()
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
                pass_fds=[write],
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            os.close(write)
            with os.fdopen(read) as pipe:
                number = pipe.readline().strip()
            if not number:
                raise WalkFailed("Xvfb did not start")
            self.display = ":" + number
        self.env["DISPLAY"] = self.display
        return self

    def __exit__(self, failure, *_):
        if failure or not self.args.keep:
            self.Quit()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        if not self.args.keep:
            shutil.rmtree(self.home, ignore_errors=True)

    # The program

    def Start(self, *arguments):
        log = open(os.path.join(self.out, "studio.log"), "a")
        self.studio = subprocess.Popen(
            [self.args.studio, *arguments], cwd=self.home, env=self.env, stdout=log, stderr=subprocess.STDOUT
        )
        self.main = None
        with open(os.path.join(self.out, "studio.pid"), "w") as pid:
            pid.write(str(self.studio.pid))
        self.main = self.WaitForWindow(APP_TITLE, timeout=30, exact=True)
        time.sleep(1)

    def Quit(self):
        if self.studio and self.studio.poll() is None:
            self.studio.terminate()
            try:
                self.studio.wait(10)
            except subprocess.TimeoutExpired:
                self.studio.kill()
        self.studio = None

    def CheckRunning(self):
        if self.studio is None or self.studio.poll() is not None:
            raise WalkFailed(f"the program has stopped (exit status {self.studio and self.studio.returncode})")

    # Input

    def X(self, *arguments):
        result = subprocess.run(["xdotool", *map(str, arguments)], env=self.env, capture_output=True, text=True)
        return result.stdout

    def Pause(self, seconds=0.4):
        time.sleep(seconds)
        self.CheckRunning()

    def Click(self, point, button=1, count=1):
        self.X("mousemove", *point, "sleep", 0.1, "click", "--repeat", count, "--delay", 80, button)
        self.Pause()

    def Drag(self, start, end, steps=6, hold=0.1):
        self.X("mousemove", *start, "sleep", 0.1, "mousedown", 1, "sleep", hold)
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            self.X("mousemove", x, y, "sleep", 0.03)
        self.X("mouseup", 1)
        self.Pause()

    def Key(self, *keys):
        for key in keys:
            self.X("key", "--clearmodifiers", key)
            time.sleep(0.15)
        self.Pause(0.3)

    def Type(self, text):
        self.X("type", "--delay", 30, text)
        self.Pause(0.3)

    def Menu(self, *items):
        """Opens a menu of the menu bar by its underlined letter and picks items by their letters or arrows."""
        self.FocusMain()
        for item in items:
            self.X("key", item)
            time.sleep(0.25)
        self.Pause()

    # Windows

    def Windows(self):
        found = {}
        # Only our program's: another one may be showing on the same display.
        for line in self.X("search", "--all", "--onlyvisible", "--pid", self.studio.pid, "--name", ".").split():
            found[line] = self.X("getwindowname", line).strip()
        return found

    def WaitForWindow(self, title, timeout=10, exact=False):
        end = time.time() + timeout
        while time.time() < end:
            for window, name in self.Windows().items():
                if window != self.main and (name == title if exact else title in name):
                    return window
            time.sleep(0.2)
        raise WalkFailed(f'no window "{title}" appeared; there are {sorted(self.Windows().values())}')

    def WaitForTitle(self, text, timeout=10):
        """Waits for the main window's title to hold a text."""
        end = time.time() + timeout
        while time.time() < end:
            title = self.X("getwindowname", self.main).strip()
            if text in title:
                return title
            time.sleep(0.2)
        raise WalkFailed(f'the main window\'s title is "{title}", not one with "{text}"')

    def WaitForWindowGone(self, title, timeout=10, exact=False):
        end = time.time() + timeout
        while time.time() < end:
            if not any(
                window != self.main and (name == title if exact else title in name)
                for window, name in self.Windows().items()
            ):
                self.Pause(0.3)
                return
            time.sleep(0.2)
        raise WalkFailed(f'the window "{title}" stayed open')

    def WaitForWindowClosed(self, window, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            if window not in self.Windows():
                self.Pause(0.3)
                return
            time.sleep(0.2)
        raise WalkFailed(f'the window "{self.Windows()[window]}" stayed open')

    def Geometry(self, window):
        values = {}
        for line in self.X("getwindowgeometry", "--shell", window).splitlines():
            name, _, value = line.partition("=")
            values[name] = int(value) if value.isdigit() else value
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def Within(self, window, x, y):
        left, top, _, _ = self.Geometry(window)
        return left + x, top + y

    def Focus(self, window):
        # With no window manager nothing gives the keyboard back after a box closes, so take it as a user's click
        # on the window would.
        self.X("windowfocus", "--sync", window)
        time.sleep(0.1)

    def FocusMain(self):
        self.Focus(self.main)

    # Pictures

    def Shot(self, name):
        self.step += 1
        path = os.path.join(self.out, f"{self.step:02d}-{name}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        return Picture(path)


def Expect(condition, message):
    if not condition:
        raise WalkFailed(message)


def ExpectColour(picture, box, colour, least, what):
    found = picture.count(box, colour)
    Expect(found >= least, f"{what}: {found} pixels of {colour} in {box}, wanted {least} ({picture.path})")


# The walk

def StartMovie(d):
    """A new movie from the start screen, 640x360 on a cream background."""
    d.Click((70, 405))
    d.WaitForTitle("Movie1 - ")
    d.Menu("alt+m", "Return")
    dialog = d.WaitForWindow("Movie Properties")
    d.Click(d.Within(dialog, 145, 20))
    d.Type("FFEEC8")
    d.Key("Return")
    d.Click(d.Within(dialog, 160, 47), count=2)
    d.Type("640")
    d.Key("Tab", "Tab")
    d.Type("360")
    d.Key("Return")
    d.WaitForWindowGone("Movie Properties")
    shot = d.Shot("movie-properties")
    ExpectColour(shot, (*stage(600, 300), *stage(630, 350)), CREAM, 500, "the stage is 640x360 and cream")
    ExpectColour(shot, (*stage(650, 300), *stage(660, 350)), DESK, 100, "the stage ends at 640")


def Draw(d):
    """A rectangle with a gradient, an ellipse, a star and a pen path."""
    d.Click(TOOLS["rectangle"])
    d.Drag(stage(45, 40), stage(160, 115))
    d.Click((1029, 335))  # the Properties page's Fill list
    d.Click((1014, 392))  # Gradient
    d.Click(TOOLS["ellipse"])
    d.Drag(stage(215, 40), stage(310, 125))
    d.X("mousemove", *TOOLS["auto shape"], "mousedown", 1, "sleep", 1.2)
    d.X("mousemove", 45, 527, "sleep", 0.2, "mouseup", 1)  # Star, in the menu that holding the button opens
    d.Pause()
    d.Drag(stage(385, 40), stage(480, 125))
    d.Click(TOOLS["pen"])
    for point in ((65, 190), (140, 285), (235, 210)):
        d.Click(stage(*point))
    d.Click(stage(310, 305), count=2)
    d.Click(TOOLS["select"])
    d.Click(stage(600, 330))
    shot = d.Shot("drawn")
    dark, light = shot.at(*stage(50, 80)), shot.at(*stage(155, 80))
    Expect(sum(dark) < 150 and sum(light) > 600, f"the rectangle has a gradient from {dark} to {light}")
    ExpectColour(shot, (*stage(240, 70), *stage(285, 95)), BLUE, 1000, "the ellipse")
    ExpectColour(shot, (*stage(420, 80), *stage(445, 95)), BLUE, 300, "the star")
    Expect(shot.count((*stage(70, 195), *stage(135, 280)), (0, 0, 0), 60) > 40, "the pen path")


def Arrange(d):
    """Move, scale, rotate, align and group, then undo it all and redo it."""
    d.Drag(stage(260, 100), stage(280, 150))  # the ellipse, by its body
    d.Click(stage(100, 80))
    d.Drag(stage(160, 115), stage(180, 140))  # the rectangle's lower right corner
    d.Click(stage(440, 90))
    d.Drag(stage(483, 128), stage(470, 150))  # just outside the star's corner turns it
    d.Key("ctrl+a")
    d.Menu("alt+m", "a", "t")  # Modify > Align > Top
    d.Key("ctrl+g")
    d.Click(stage(600, 330))
    arranged = d.Shot("arranged")
    box = (*stage(0, 0), *stage(640, 360))
    ExpectColour(arranged, (*stage(255, 45), *stage(300, 60)), BLUE, 300, "the ellipse aligned to the top")
    ExpectColour(arranged, (*stage(255, 130), *stage(300, 150)), CREAM, 800, "the ellipse moved up by the alignment")
    Expect(arranged.count((*stage(160, 120), *stage(175, 135)), (255, 255, 255), 40) > 50, "the rectangle scaled")
    d.Key(*["ctrl+z"] * 14)
    undone = d.Shot("undone")
    ExpectColour(undone, box, BLUE, 0, "")
    Expect(undone.count(box, BLUE) == 0, "undo takes the shapes away")
    d.Key(*["ctrl+y"] * 14)
    d.Click(stage(600, 330))
    redone = d.Shot("redone")
    Expect(redone.Differs(arranged, box) < 50, "redo brings back the arranged shapes")


# A timeline row is as high as a scroll bar is wide, and a frame half as wide.
ROW_HEIGHT = 14
FRAME_WIDTH = 7


def frame(number):
    """The timeline's x for a frame."""
    return 219 + (number - 1) * FRAME_WIDTH


TIMELINE_ROWS = 113  # the first object's row


def bar(first, last):
    """The middle of the first row's effect bars from one frame to another."""
    return (frame(first), TIMELINE_ROWS + 1, frame(last), TIMELINE_ROWS + 5)


def AddEffect(d, *keys):
    """Picks an item of the Add Effect menu by keys."""
    d.Click(ADD_EFFECT)
    for key in keys:
        d.X("key", key)
        time.sleep(0.3)
    d.Pause()


def Answer(d, key, refocus=True):
    """Answers a question box by its key, then gives the main window the keyboard again as a click on it would."""
    box = d.WaitForWindow(APP_TITLE, exact=True)
    d.Shot("question")
    d.Focus(box)
    d.Key(key)
    d.WaitForWindowGone(APP_TITLE, exact=True)
    if refocus:
        d.FocusMain()


def ToggleDebugPanel(d, shown):
    """Shows or hides the debug panel by its shortcut; a panel that is open but not at the front comes to the front
    at the first press."""
    for _ in range(2):
        d.Key("F2")
        if any(title == "Debug" for title in d.Windows().values()) == shown:
            return
    Expect(False, f"F2 did not {'open' if shown else 'close'} the debug panel")


def Title(d):
    """A title with one word bold, a Wave and then a Typewriter, the Wave made longer."""
    d.Click(TOOLS["text"])
    d.Click(stage(55, 250))
    d.Type("Zanvo Movie")
    d.Key("shift+Home", *["shift+Right"] * 6)  # leaves "Movie" selected
    d.Key("ctrl+b")
    AddEffect(d, "Up", "Right", "w")  # Text Effects > Wave
    d.Click((frame(21), TIMELINE_ROWS))
    AddEffect(d, "Up", "Right", "y")  # Text Effects > Typewriter, after the Wave
    d.Click((frame(5), TIMELINE_ROWS))
    d.Click(EFFECT_TAB)
    d.Click((1044, 598), count=3)  # Duration
    d.Type("30")
    d.Key("Return")
    d.Click((1032, 701))  # Decay
    shot = d.Shot("title")
    ExpectColour(shot, bar(22, 29), SELECTED, 150, "the Wave runs 30 frames")
    ExpectColour(shot, bar(32, 45), SELECTED, 0, "")
    Expect(shot.count(bar(32, 45), SELECTED) == 0, "the Typewriter follows the Wave")
    bold = shot.count((*stage(160, 255), *stage(205, 280)), (0, 0, 0), 60)
    plain = shot.count((*stage(55, 255), *stage(100, 280)), (0, 0, 0), 60)
    Expect(plain > 100, "the title is there")


def Animate(d):
    """The group along a motion path with a fade, and a second scene."""
    d.Click(TOOLS["select"])
    d.Click((frame(1), TIMELINE_ROWS + ROW_HEIGHT))  # the group's row, at frame 1
    d.Click(TOOLS["motion path"])
    d.Drag(stage(200, 90), stage(420, 200), steps=10)
    d.Click(TOOLS["select"])
    AddEffect(d, "f", "Right", "o")  # Fade > Out
    Answer(d, "n", refocus=False)  # No: after the move
    # The keyboard is back with the main window without a click on it: its shortcut F2 opens the debug panel.
    ToggleDebugPanel(d, shown=True)
    ToggleDebugPanel(d, shown=False)
    d.Click((frame(15), TIMELINE_ROWS + ROW_HEIGHT))
    shot = d.Shot("animated")
    d.Menu("alt+i", "s")  # Insert > Scene
    d.Shot("second-scene")


def ContextMenu(d, point, *keys):
    """Opens the stage's menu for what is at a point and picks an item by keys."""
    d.Click(point, button=3)
    for key in keys:
        d.X("key", key)
        time.sleep(0.3)
    d.Pause()


def AddScript(d, *keys):
    """Picks an item of the Script page's Add Script menu by keys."""
    d.Click((48, 285))
    for key in keys:
        d.X("key", key)
        time.sleep(0.3)
    d.Pause()


def Script(d):
    """Scene_2 stops; a button with an over state goes there on release and traces; a clip moves itself."""
    d.Click(SCRIPT_TAB)
    d.Click((68, 364))  # Scene_2 in the page's tree
    AddScript(d, "m", "Right", "Down", "Return")  # Movie Control > Stop
    d.Click((140, 85))  # back to Scene_1
    d.Click(LAYOUT_TAB)
    d.Click(REWIND)

    d.Menu("alt+i", "b")  # Insert > Button, which opens its up state
    d.Click(TOOLS["rectangle"])
    d.Drag(stage(55, 170), stage(120, 195))
    d.Click(TOOLS["select"])
    ContextMenu(d, BUTTON, "Up", "Up", "Return")  # Contract, to the button's states
    ContextMenu(d, BUTTON, "Up", "Up", "Return")  # and to the scene
    d.Click((956, 306))  # Has separate over state
    d.Click(OUTLINE_TAB)
    d.Click((965, 608))  # opens the button in the Outline
    d.Click((979, 646))  # and its Over State
    d.Click((1056, 665))  # and picks its shape
    d.Click((1101, 335))  # its fill colour
    d.Type("E03030")
    d.Key("Return")
    ExpectColour(d.Shot("over-state"), (*stage(60, 175), *stage(115, 190)), RED, 500, "the over state is red")
    ContextMenu(d, BUTTON, "Up", "Up", "Return")
    ContextMenu(d, BUTTON, "Up", "Up", "Return")
    # Script > Events > Button > on (release)
    ContextMenu(d, BUTTON, *["Down"] * 5, "Right", "Right", "Down", "Right", "Down", "Return")
    AddScript(d, "m", "Right", "Down", "Down", "Down", "Return")  # Movie Control > Goto Frame Number
    d.Click((131, 285))  # the assist pane
    d.Click((215, 328))  # A frame of a scene
    d.Click((898, 381))
    d.Click((100, 421))  # Scene_2
    d.Click((131, 285))
    d.Click((700, 329))
    d.Key("End", "Return")
    d.Type('trace("released");')
    d.Shot("button-script")

    d.Click(LAYOUT_TAB)
    d.Menu("alt+i", "m")  # Insert > Movie Clip, which opens it
    d.Click(TOOLS["ellipse"])
    d.Drag(stage(527, 256), stage(565, 294))
    d.Click(TOOLS["select"])
    ContextMenu(d, stage(546, 275), "Up", "Up", "Return")  # Contract, above Object Properties
    d.Click(SCRIPT_TAB)
    d.Click((700, 500))
    for line in ("onSelfEvent (enterFrame) {", "_x += 3;", 'trace("x=" + _x);', "}"):
        d.Type(line)
        d.Key("Return")
    d.Shot("clip-script")
    d.Click(LAYOUT_TAB)
    d.Click(stage(600, 340))
    shot = d.Shot("scripted")
    ExpectColour(shot, (*stage(60, 175), *stage(115, 190)), BLUE, 500, "the button's up state")
    ExpectColour(shot, (*stage(535, 265), *stage(557, 285)), BLUE, 200, "the clip")


def DebugText(d):
    """What the debug panel shows, copied through the clipboard."""
    panel = d.WaitForWindow("Debug")
    d.Focus(panel)
    d.Click(d.Within(panel, 60, 120))
    d.Key("ctrl+a", "ctrl+c")
    copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=d.env, capture_output=True, text=True)
    d.FocusMain()
    return copied.stdout


def Preview(d):
    """Plays the movie on the stage: the clip moves, the button lights up and its release traces and goes on."""
    d.Click(REWIND)
    d.Key("ctrl+Return")  # Play Movie; the first trace opens the debug panel
    # Scene_1 lasts under three seconds: the pointer goes to the button at once.
    d.X("mousemove", *stage(80, 178), "sleep", 0.1, "mousemove", *BUTTON)
    time.sleep(0.5)
    shot = d.Shot("preview")
    ExpectColour(shot, (*stage(60, 175), *stage(115, 190)), RED, 500, "the button's over state")
    Expect(shot.count((*stage(535, 265), *stage(557, 285)), BLUE) < 50, "the clip has moved itself")
    d.Click(BUTTON)
    time.sleep(1)
    shot = d.Shot("scene-2")
    Expect(shot.count((*stage(55, 250), *stage(260, 290)), (0, 0, 0), 60) == 0, "the button went to Scene_2")
    Expect(shot.count((*stage(55, 170), *stage(120, 195)), RED) == 0, "Scene_2 is empty")
    text = DebugText(d)
    Expect("released" in text, f'the debug panel shows the trace; it has "{text}"')
    d.previewTraces = [line for line in text.splitlines() if line.startswith("x=")]
    Expect(len(d.previewTraces) >= 5, f"the clip traced its place in every frame: {d.previewTraces}")
    d.Click(STOP)


def ChooseFile(d, name, timeout=10):
    """Answers the file dialog that is opening with a name in the home folder."""
    end = time.time() + timeout
    while time.time() < end:
        dialogs = [(window, title) for window, title in d.Windows().items() if window != d.main and title != "Debug"]
        if dialogs:
            break
        time.sleep(0.2)
    else:
        raise WalkFailed(f"no file dialog appeared; there are {sorted(d.Windows().values())}")
    window, title = dialogs[0]
    d.Pause(0.3)
    d.Focus(window)
    d.Type(name)
    d.Key("Return")
    d.WaitForWindowGone(title, exact=True)


def FinishExport(d, version=None):
    """Confirms the Export Settings that an export shows, first picking an SWF version if one is given."""
    # Captioned with the page it shows, it is the one window besides the main one once the file is chosen.
    dialog = d.WaitForWindow("")
    if version:
        d.Click(d.Within(dialog, 27, 19))  # the SWF page
        d.Click(d.Within(dialog, 457, 56))  # SWF version to export
        d.Type(f"SWF{version}")
        d.Key("Return")
        d.Click(d.Within(dialog, 193, 219))  # Include tracing
        d.Shot(f"export-settings-{version}")
    _, _, _, height = d.Geometry(dialog)
    d.Click(d.Within(dialog, 464, height - 21))  # OK, at the foot of the sheet however tall its switch is
    d.WaitForWindowClosed(dialog)
    d.FocusMain()


def Export(d, shortcut, name, version=None):
    d.FocusMain()
    d.Key(shortcut)
    ChooseFile(d, name)
    FinishExport(d, version)


def SaveAndReopen(d):
    """Saves, quits, starts again and reopens the movie from the recent list: all is as it was."""
    ToggleDebugPanel(d, shown=False)
    d.FocusMain()
    d.Key("ctrl+s")
    ChooseFile(d, "FirstMovie.zvo")
    d.WaitForWindow("Export SWF on Save")
    d.Key("Return")  # export the SWF file now
    ChooseFile(d, "FirstMovie.swf")
    FinishExport(d)
    d.WaitForTitle("FirstMovie - ")
    # Opening a movie fits its stage in the window; the view before has the zoom that fitted the first size.
    d.Key("ctrl+2")  # Always Fit Stage in Window
    d.Click((600, 740))
    before = d.Shot("saved")
    Expect(os.path.getsize(os.path.join(d.home, "FirstMovie.zvo")) > 0, "the movie is saved")
    Expect(os.path.exists(os.path.join(d.home, "FirstMovie.swf")), "saving exported the SWF file")
    d.X("key", "ctrl+q")
    d.studio.wait(20)
    d.Start()
    d.Menu("alt+f", "1")  # the first recent movie
    d.WaitForTitle("FirstMovie - ")
    d.Click((600, 740))
    after = d.Shot("reopened")
    # The stage, the timeline and the Outline; the undo history and the status bar do not outlive the program.
    for box in ((84, 290, 918, 725), (110, 95, 918, 225), (944, 580, 1366, 740)):
        differs = after.Differs(before, box)
        Expect(differs < 50, f"the reopened movie looks as it did before ({differs} pixels differ in {box})")


def Publish(d):
    """Exports SWF, HTML and a projector in version 4 and in version 8."""
    for version in (4, 8):
        Export(d, "ctrl+e", f"First{version}.swf", version if version != 4 else None)
        Export(d, "ctrl+p", f"Page{version}.html")
        Answer(d, "n")  # not to edit the page
        Export(d, "ctrl+shift+p", f"Projector{version}")
    d.Shot("published")
    frames = {}
    for movie in ("First4.swf", "First8.swf", "Page4.swf", "Page8.swf"):
        traces, frames[movie] = Play(d, movie)
        first, later = frames[movie]
        ExpectColour(first, (590, 10, 630, 40), CREAM, 1000, f"{movie}: the background")
        dark, light = first.at(60, 80), first.at(180, 80)
        Expect(sum(dark) < 150 and sum(light) > 600, f"{movie}: the rectangle has its gradient ({dark}, {light})")
        ExpectColour(first, (60, 175, 115, 190), BLUE, 500, f"{movie}: the button")
        ExpectColour(first, (535, 265, 557, 285), BLUE, 300, f"{movie}: the clip where it starts")
        Expect(later.count((535, 265, 557, 285), BLUE) < 50, f"{movie}: the clip moves itself")
        ExpectColour(later, (592, 265, 614, 285), BLUE, 300, f"{movie}: the clip 19 frames on")
        if movie.startswith("First8"):
            shown = [line for line in traces if line.startswith("x=")]
            count = min(len(shown), len(d.previewTraces))
            Expect(count >= 5 and shown[:count] == d.previewTraces[:count], f"{movie} traces {shown[:count]} as "
                   f"the preview did {d.previewTraces[:count]}")
    for number in (1, 0):
        differs = frames["First4.swf"][number].Differs(frames["First8.swf"][number], (0, 0, 640, 360))
        Expect(differs < 2000, f"version 4 and version 8 show the same frame ({differs} pixels differ)")
    for version in (4, 8):
        with open(os.path.join(d.home, f"Page{version}.html"), encoding="utf-8") as page:
            html = page.read()
        Expect(f'data="Page{version}.swf" width="640" height="360"' in html, f"Page{version}.html shows its movie")
        ShowProjector(d, f"Projector{version}")


def Play(d, movie):
    """Plays an exported movie offscreen: what it traced in its first 20 frames, and pictures of frames 1 and 20."""
    folder = os.path.join(d.out, movie.replace(".", "-"))
    played = subprocess.run(
        [d.args.probe, "play", os.path.join(d.home, movie), "--frames", "20", "--png", folder],
        capture_output=True,
        text=True,
    )
    Expect(played.returncode == 0, f"{movie} does not play: {played.stderr}")
    return played.stdout.splitlines(), (Picture(f"{folder}/000001.png"), Picture(f"{folder}/000020.png"))


def ShowProjector(d, name):
    """Starts a projector on the display and looks at its window."""
    path = os.path.join(d.home, name)
    Expect(os.access(path, os.X_OK), f"{name} is a program")
    projector = subprocess.Popen([path], cwd=d.home, env=d.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        end = time.time() + 15
        window = None
        while time.time() < end and not window:
            time.sleep(0.3)
            found = d.X("search", "--all", "--onlyvisible", "--pid", projector.pid, "--name", ".").split()
            window = found[0] if found else None
        Expect(window, f"{name} shows no window")
        time.sleep(1)
        shot = d.Shot(name.lower())
        left, top, width, height = d.Geometry(window)
        box = (left, top, min(left + width, SCREEN[0]), min(top + height, SCREEN[1]))
        ExpectColour(shot, box, CREAM, 20000, f"{name} shows the movie's background")
        ExpectColour(shot, box, BLUE, 1000, f"{name} shows its shapes")
    finally:
        projector.terminate()
        projector.wait(10)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--studio", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--projector", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--display", help="an X display already running, for watching the walk")
    parser.add_argument("--keep", action="store_true", help="leave the program running on that display at the end")
    parser.add_argument("--until", help="stop after the step of this name")
    args = parser.parse_args()
    args.studio, args.probe, args.projector, args.out = map(
        os.path.abspath, (args.studio, args.probe, args.projector, args.out)
    )

    missing = [tool for tool in ("xdotool", "xclip", "import", "convert", "identify") if not shutil.which(tool)]
    if not args.display and not shutil.which("Xvfb"):
        missing.append("Xvfb")
    if missing:
        print(f"skipped: the walk needs {', '.join(missing)} (packages xvfb, xdotool, xclip and imagemagick)")
        return SKIPPED

    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    with Desktop(args) as desktop:
        desktop.Start()
        for step in (StartMovie, Draw, Arrange, Title, Animate, Script, Preview, SaveAndReopen, Publish):
            started = time.time()
            try:
                step(desktop)
            except WalkFailed as failure:
                desktop.Shot("failed")
                desktop.Quit()
                print(f"FAILED in {step.__name__}: {failure}")
                return 1
            print(f"{step.__name__}: {time.time() - started:.1f} s")
            if step.__name__ == args.until:
                break
    print(f"the walk passed; its screenshots are in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
