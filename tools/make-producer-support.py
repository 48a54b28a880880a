#!/usr/bin/env python3
"""make-producer-support   Writes the frame counter movie that the producer puts in front of every movie it captures.

The counter sets the root variable "/:QTRFrameCtr" to 0 once and then adds one to it on every frame that the player
shows, so that the capture knows which frame it has.
"""
import struct
from pathlib import Path

COUNTER = b"/:QTRFrameCtr"


def tag(code, body=b""):
    if len(body) < 0x3F:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 0x3F, len(body)) + body


def push_string(text):
    body = b"\x00" + text + b"\x00"
    return b"\x96" + struct.pack("<H", len(body)) + body


def rect(width, height):
    bits = "01100" + "".join(format(value * 20, "012b") for value in (0, width, 0, height))
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[index : index + 8], 2) for index in range(0, len(bits), 8))


DO_ACTION, SHOW_FRAME, SET_BACKGROUND, PLACE_OBJECT2, DEFINE_SPRITE = 12, 1, 9, 26, 39
SET_VARIABLE, GET_VARIABLE, ADD, PLAY, STOP = b"\x1d", b"\x1c", b"\x0a", b"\x06", b"\x07"


def set_target(name):
    return b"\x8b" + struct.pack("<H", len(name) + 1) + name + b"\x00"


# Sets the counter to 0 once, the first time it plays, and stops: it must not reset the counter again when the
# counting loop around it goes back to its first frame.
set_once = push_string(b"_load") + push_string(b"1") + SET_VARIABLE + set_target(b"..") + push_string(COUNTER) + \
    push_string(b"0") + SET_VARIABLE + set_target(b"") + STOP
reset = tag(DO_ACTION, push_string(b"_load") + GET_VARIABLE + b"\x9d" + struct.pack("<Hh", 2, len(set_once)) +
            set_once + b"\x00")
counted = tag(DO_ACTION, push_string(COUNTER) + push_string(COUNTER) + GET_VARIABLE + push_string(b"1") + ADD +
              SET_VARIABLE + b"\x00")
loop = tag(DO_ACTION, b"\x81\x02\x00\x00\x00" + PLAY + b"\x00")


def translated(x, y):
    bits = "0" + "0" + "01100" + format(x, "012b") + format(y, "012b")
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[index : index + 8], 2) for index in range(0, len(bits), 8))


resetter = tag(DEFINE_SPRITE, struct.pack("<HH", 1, 1) + reset + tag(SHOW_FRAME) + tag(SHOW_FRAME) + tag(0))
counter = tag(DEFINE_SPRITE, struct.pack("<HH", 2, 2) + tag(PLACE_OBJECT2, b"\x02" + struct.pack("<HH", 1, 1)) +
              counted + tag(SHOW_FRAME) + loop + tag(SHOW_FRAME) + tag(0))
placed = tag(PLACE_OBJECT2, b"\x26" + struct.pack("<HH", 2, 2) + translated(1000, 1260) + b"QTRFrameCounter\x00")

body = rect(100, 100) + struct.pack("<HH", 12 * 256, 1)
body += tag(SET_BACKGROUND, b"\xff\xff\xff") + resetter + counter + placed + tag(SHOW_FRAME) + tag(0)
movie = b"FWS\x04" + struct.pack("<I", 8 + len(body)) + body
Path(__file__).resolve().parent.parent.joinpath("resources/producer/support/3008.swf").write_bytes(movie)
