#!/usr/bin/python3
"""Writes the pixels of picture files as C++ source for art/pixels.h, as the build runs:

  pixel_source.py OUT.cpp PICTURE.png...

Each file becomes one string literal of RGBA bytes, which compiles far faster than a list of numbers.
"""
import os
import sys

import png

PLAIN = {c for c in range(0x20, 0x7F)} - {ord("\\"), ord('"'), ord("?")}


def literal(data, per_line=32):
    """Lines of a C++ string literal holding data; escapes are three octal digits, so none runs on."""
    parts = [chr(b) if b in PLAIN else "\\%03o" % b for b in data]
    return "\n".join('    "%s"' % "".join(parts[i : i + per_line]) for i in range(0, len(parts), per_line))


def source(paths):
    out = ["// Made at build time by assets/src/pixel_source.py from the picture files; see art/pixels.h.",
           '#include "art/pixels.h"', "", "namespace pirunamo::art {", "namespace {", ""]
    table = []
    for i, path in enumerate(sorted(paths, key=os.path.basename)):
        w, h, _, rgba = png.read(open(path, "rb").read())
        out.append("// %s" % os.path.basename(path))
        out.append("const unsigned char kFile%d[%d] =\n%s;" % (i, len(rgba) + 1, literal(rgba)))
        table.append('    {"%s", %d, %d, {kFile%d, %d}},' % (os.path.basename(path), w, h, i, len(rgba)))
    out += ["", "const Pixels kAll[] = {"] + table + ["};", "", "}  // namespace", "",
            "std::span<const Pixels> allPixels() { return kAll; }", "", "}  // namespace pirunamo::art", ""]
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
