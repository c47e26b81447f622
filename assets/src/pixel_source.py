#!/usr/bin/python3
"""Writes the pixels of picture files as C++ source for art/pixels.h, as the build runs:

  pixel_source.py OUT.cpp PICTURE.png...

Each file is packed as art/packed_pixels.h says: its palette and a palette index per pixel, each one
string literal (which compiles far faster than a list of numbers); a file that is a turned copy of
one before it holds only which one and how it is turned.
"""
import os
import sys

import png

PLAIN = {c for c in range(0x20, 0x7F)} - {ord("\\"), ord('"'), ord("?")}

# Where a turned copy's pixel (x, y) lies in the picture it turns, w wide and h high: art::Turn's
# names, as art/pixels.cpp turns them back.
TURNS = {
    "Mirror": lambda x, y, w, h: (w - 1 - x, y),
    "Flip": lambda x, y, w, h: (x, h - 1 - y),
    "MirrorAndFlip": lambda x, y, w, h: (w - 1 - x, h - 1 - y),
    "Clockwise": lambda x, y, w, h: (y, h - 1 - x),
    "ClockwiseAndFlip": lambda x, y, w, h: (w - 1 - y, h - 1 - x),
}


def literal(data, per_line=32):
    """Lines of a C++ string literal holding data; escapes are three octal digits, so none runs on."""
    parts = [chr(b) if b in PLAIN else "\\%03o" % b for b in data]
    return "\n".join('    "%s"' % "".join(parts[i : i + per_line]) for i in range(0, len(parts), per_line))


def turned(rgba, w, h, turn):
    """The picture turned: its width, height and RGBA bytes."""
    quarter = turn.startswith("Clockwise")
    cw, ch = (h, w) if quarter else (w, h)
    out = bytearray()
    for y in range(ch):
        for x in range(cw):
            sx, sy = TURNS[turn](x, y, w, h)
            at = 4 * (sy * w + sx)
            out += rgba[at : at + 4]
    return cw, ch, bytes(out)


def copy_of(kept, w, h, rgba):
    """(index, turn) of a kept picture that this one is a turned copy of, or None."""
    for k, (kw, kh, krgba) in enumerate(kept):
        for turn in TURNS:
            if (kw, kh) in ((w, h), (h, w)) and turned(krgba, kw, kh, turn) == (w, h, rgba):
                return k, turn
    return None


def source(paths):
    out = ["// Made at build time by assets/src/pixel_source.py from the picture files; see art/pixels.h.",
           '#include "art/packed_pixels.h"', "", "namespace pirunamo::art {", "namespace {", ""]
    table, kept, kept_at = [], [], []
    paths = sorted(paths, key=os.path.basename)
    for i, path in enumerate(paths):
        name = os.path.basename(path)
        w, h, palette, indices = png.read_indexed(open(path, "rb").read())
        colours = [bytes(c) for c in palette]
        rgba = b"".join(colours[k] for k in indices)
        found = copy_of(kept, w, h, rgba)
        if found:
            k, turn = found
            out.append("// %s: %s of %s" % (name, turn, os.path.basename(paths[kept_at[k]])))
            table.append('    {"%s", %d, %d, {}, {}, %d, Turn::%s},' % (name, w, h, kept_at[k], turn))
            continue
        kept.append((w, h, rgba))
        kept_at.append(i)
        out.append("// %s" % name)
        out.append("const unsigned char kPalette%d[%d] =\n%s;" % (i, 4 * len(palette) + 1, literal(b"".join(colours))))
        out.append("const unsigned char kIndices%d[%d] =\n%s;" % (i, len(indices) + 1, literal(indices)))
        table.append('    {"%s", %d, %d, {kPalette%d, %d}, {kIndices%d, %d}},' %
                     (name, w, h, i, 4 * len(palette), i, len(indices)))
    out += ["", "const PackedPicture kPacked[] = {"] + table + ["};", "", "}  // namespace", "",
            "std::span<const PackedPicture> packedPictures() { return kPacked; }", "",
            "}  // namespace pirunamo::art", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) < 3:
        sys.stderr.write("usage: pixel_source.py OUT.cpp PICTURE.png...\n")
        return 2
    text = source(sys.argv[2:])
    with open(sys.argv[1], "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
