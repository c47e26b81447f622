#!/usr/bin/python3
"""Regenerates every committed art file (pictures, glyph font, sound cues) from the drawing code.

  make_assets.py            rewrites the files under assets/
  make_assets.py --out DIR  writes them under DIR instead
  make_assets.py --check    fails unless the committed files equal a fresh build byte for byte
"""
import argparse
import os
import sys

from canvas import xpm
import cues
import jellyfont
import placeholder
import spear

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def pictures():
    yield "spear", spear.draw(), None
    yield "background", placeholder.box(380, 280, (0, 0, 128)), None
    yield "emblem", placeholder.box(88, 79, (255, 0, 0)), None
    yield "icon", placeholder.box(32, 32, (255, 0, 0)), None
    yield "cursor", placeholder.box(32, 32, (255, 0, 255)), None
    for name, (w, h) in {"mermaid_left_0": (64, 32), "mermaid_left_1": (64, 32),
                         "mermaid_up_0": (64, 64), "mermaid_up_1": (64, 64),
                         "mermaid_upleft_0": (58, 41), "mermaid_upleft_1": (58, 41),
                         "mermaid_downleft_0": (58, 44), "mermaid_downleft_1": (58, 44),
                         "mermaid_armed": (64, 67)}.items():
        yield name, placeholder.box(w, h, (0, 255, 255)), None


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
