#!/usr/bin/python3
"""The page's app icons, made at build time from the game's 32 px seal (assets/pictures/icon.png):
192 and 512 px scaled by whole pixels (nearest neighbour) on clear, and a 512 px maskable one with
the seal by whole pixels inside the safe zone (the middle circle, 80 % across) on the lightest colour
of the seal's own palette, the paper it is stamped on.

    app_icons.py ICON_PNG OUT_DIR   writes icon-192.png, icon-512.png and icon-maskable.png
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "src"))
import png  # noqa: E402

SAFE_ZONE = 0.4  # the maskable safe zone's radius, as a part of the icon's side


class Picture:
    """Rows of RGB tuples, None where clear: what png.write takes."""

    def __init__(self, px):
        self.px, self.w, self.h = px, len(px[0]), len(px)


def scaled(seal, factor, side, ground):
    """The seal scaled by a whole factor, in the middle of a square of the given side, on ground."""
    at = (side - seal.w * factor) // 2
    px = [[ground] * side for _ in range(side)]
    for y in range(seal.h * factor):
        px[at + y][at : at + seal.w * factor] = [c or ground for c in seal.px[y // factor] for _ in range(factor)]
    return Picture(px)


def safe_factor(seal, side):
    """The largest whole factor that keeps every inked pixel's corners inside the safe zone."""
    reach = max(math.hypot(x + dx - seal.w / 2, y + dy - seal.h / 2)
                for y, row in enumerate(seal.px) for x, c in enumerate(row) if c is not None
                for dx in (0, 1) for dy in (0, 1))
    return math.floor(SAFE_ZONE * side / reach)


def main(icon, out):
    with open(icon, "rb") as f:
        w, h, palette, rgba = png.read(f.read())
    colours = {bytes(c): (c[:3] if c[3] else None) for c in palette}
    seal = Picture([[colours[rgba[(y * w + x) * 4 : (y * w + x + 1) * 4]] for x in range(w)] for y in range(h)])
    order = [colours[bytes(c)] for c in palette]
    paper = max((c for c in order if c is not None), key=sum)
    icons = {"icon-192.png": scaled(seal, 192 // w, 192, None), "icon-512.png": scaled(seal, 512 // w, 512, None),
             "icon-maskable.png": scaled(seal, safe_factor(seal, 512), 512, paper)}
    os.makedirs(out, exist_ok=True)
    for name, picture in icons.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png.write(picture, order))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: app_icons.py ICON_PNG OUT_DIR")
    main(*sys.argv[1:])
