#!/usr/bin/env python3
"""make-producer-support   Writes the frame counter movie that the producer puts in front of every movie it captures.

The counter adds one to the root variable "/:QTRFrameCtr" on every frame that the player shows, so that the capture
knows which frame it has.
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
SET_VARIABLE, GET_VARIABLE, ADD, PLAY = b"\x1d", b"\x1c", b"\x0a", b"\x06"

reset = tag(DO_ACTION, push_string(COUNTER) + push_string(b"0") + SET_VARIABLE + b"\x00")
counted = tag(DO_ACTION, push_string(COUNTER) + push_string(COUNTER) + GET_VARIABLE + push_string(b"1") + ADD +
              SET_VARIABLE + b"\x00")
loop = tag(DO_ACTION, b"\x81\x02\x00\x00\x00" + PLAY + b"\x00")

resetter = tag(DEFINE_SPRITE, struct.pack("<HH", 1, 1) + reset + tag(SHOW_FRAME) + tag(SHOW_FRAME) + tag(0))
counter = tag(DEFINE_SPRITE, struct.pack("<HH", 2, 2) + tag(PLACE_OBJECT2, b"\x02" + struct.pack("<HH", 1, 1)) +
              counted + tag(SHOW_FRAME) + loop + tag(SHOW_FRAME) + tag(0))
placed = tag(PLACE_OBJECT2, b"\x26" + struct.pack("<HH", 2, 2) + b"\x00" + b"QTRFrameCounter\x00")

body = rect(100, 100) + struct.pack("<HH", 12 * 256, 1)
body += tag(SET_BACKGROUND, b"\xff\xff\xff") + resetter + counter + placed + tag(SHOW_FRAME) + tag(0)
movie = b"FWS\x04" + struct.pack("<I", 8 + len(body)) + body
Path(__file__).resolve().parent.parent.joinpath("resources/producer/support/3008.swf").write_bytes(movie)
