#!/usr/bin/python3
"""Regenerates every committed art file (pictures, glyph font, sound cues) from the drawing code.

  make_assets.py            rewrites the files under assets/ that a fresh build changes
  make_assets.py --out DIR  writes them under DIR instead
  make_assets.py --check    fails unless the committed files equal a fresh build

A picture equals a fresh one when its size, palette and pixels do: another zlib may pack the same
pixels into other bytes. Every other file must match byte for byte.
"""
import argparse
import os
import struct
import sys
import zlib

from canvas import SEA, palette_order
import cues
import emblem
import jellyfont
import mermaid
import png
import reef
import seal
import spear

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def sprite(canvas):
    """A mermaid picture must leave a sea-coloured frame, so over open water she shows no box."""
    edge = [canvas.get(x, y) for x in range(canvas.w) for y in (0, canvas.h - 1)]
    edge += [canvas.get(x, y) for y in range(canvas.h) for x in (0, canvas.w - 1)]
    assert all(c == SEA for c in edge), "the figure touches the edge of its picture"
    return canvas


def drawn():
    """(name, canvas, palette order) of every drawn picture."""
    yield "background", reef.draw(), reef.PALETTE
    yield "spear", spear.draw(), None
    yield "emblem", emblem.draw(), None
    yield "icon", seal.icon(), seal.PALETTE
    yield "icon48", seal.icon48(), seal.PALETTE
    yield "cursor", seal.cursor(), seal.PALETTE
    for k in (0, 1):
        yield "mermaid_left_%d" % k, sprite(mermaid.left(k)), None
        yield "mermaid_up_%d" % k, sprite(mermaid.up(k)), None
        yield "mermaid_upleft_%d" % k, sprite(mermaid.upleft(k)), None
        yield "mermaid_downleft_%d" % k, sprite(mermaid.downleft(k)), None
    yield "mermaid_armed", sprite(mermaid.armed()), None


# The turns, named as art/pictures.h names them.
TURNS = {
    "Mirror": lambda c: c.mirrored(),
    "Flip": lambda c: c.flipped(),
    "MirrorAndFlip": lambda c: c.mirrored().flipped(),
    "Clockwise": lambda c: c.turned(),
    "ClockwiseAndFlip": lambda c: c.turned().flipped(),
}

# (name, drawn picture, turn) of every picture that is an exact turned copy of a drawn one.
TURNED = [
    ("mermaid_right_0", "mermaid_left_0", "Mirror"),
    ("mermaid_right_1", "mermaid_left_1", "Mirror"),
    ("mermaid_up_2", "mermaid_up_0", "Mirror"),
    ("mermaid_up_3", "mermaid_up_1", "Mirror"),
    ("mermaid_down_0", "mermaid_up_0", "Flip"),
    ("mermaid_down_1", "mermaid_up_1", "Flip"),
    ("mermaid_down_2", "mermaid_up_0", "MirrorAndFlip"),
    ("mermaid_down_3", "mermaid_up_1", "MirrorAndFlip"),
    ("mermaid_upright_0", "mermaid_upleft_0", "Mirror"),
    ("mermaid_upright_1", "mermaid_upleft_1", "Mirror"),
    ("mermaid_downright_0", "mermaid_downleft_0", "Mirror"),
    ("mermaid_downright_1", "mermaid_downleft_1", "Mirror"),
    ("spear_left", "spear", "Mirror"),
    ("spear_down", "spear", "Clockwise"),
    ("spear_up", "spear", "ClockwiseAndFlip"),
]


def pictures():
    """(file name, PNG bytes) of every picture: the drawn ones, then their turned copies, which keep
    the palette of the picture they are made from."""
    made = {}
    for name, canvas, palette in drawn():
        made[name] = canvas, palette_order(canvas, palette)
    for name, source, turn in TURNED:
        canvas, order = made[source]
        made[name] = TURNS[turn](canvas), order
    for name, (canvas, order) in made.items():
        yield name + ".png", png.write(canvas, order)


def build():
    files = {"pictures/" + name: data for name, data in pictures()}
    files["font/kurage.ttf"] = jellyfont.build()
    files["cues/ei.wav"] = cues.ei()
    files["cues/kurage.wav"] = cues.kurage()
    return files


def same(rel, data, path):
    if not os.path.exists(path):
        return False
    old = open(path, "rb").read()
    if old == data or not rel.endswith(".png"):
        return old == data
    try:
        return png.read(old) == png.read(data)
    except (AssertionError, struct.error, zlib.error):
        return False


def strays(files, out):
    """Pictures in the folder that a fresh build does not make: the build would still compile them in."""
    folder = os.path.join(out, "pictures")
    found = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    return ["pictures/" + f for f in found if f.endswith(".png") and "pictures/" + f not in files]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=ROOT)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    files = build()
    if args.check:
        stale = [rel for rel, data in sorted(files.items()) if not same(rel, data, os.path.join(args.out, rel))]
        for rel in stale:
            print("differs from a fresh build:", rel)
        for rel in strays(files, args.out):
            print("not made by a fresh build:", rel)
        return 1 if stale or strays(files, args.out) else 0
    for rel in strays(files, args.out):
        os.remove(os.path.join(args.out, rel))
    for rel, data in files.items():
        path = os.path.join(args.out, rel)
        if same(rel, data, path):
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
