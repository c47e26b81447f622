#!/usr/bin/python3
"""Regenerates every committed art file (pictures, glyph font, sound cues) from the drawing code.

  make_assets.py            rewrites the files under assets/
  make_assets.py --out DIR  writes them under DIR instead
  make_assets.py --check    fails unless the committed files equal a fresh build byte for byte
"""
import argparse
import os
import sys

from canvas import SEA, xpm
import cues
import emblem
import jellyfont
import mermaid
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


def pictures():
    """(file name, canvas, palette order) of every drawn picture; mirrored ones are made in code."""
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


def build():
    files = {}
    for name, canvas, palette in pictures():
        files["pictures/%s.xpm" % name] = xpm(name, canvas, palette).encode()
    files["font/kurage.ttf"] = jellyfont.build()
    files["cues/ei.wav"] = cues.ei()
    files["cues/kurage.wav"] = cues.kurage()
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=ROOT)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    files = build()
    if args.check:
        stale = []
        for rel, data in sorted(files.items()):
            path = os.path.join(args.out, rel)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(rel)
        for rel in stale:
            print("differs from a fresh build:", rel)
        return 1 if stale else 0
    for rel, data in files.items():
        path = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
