#!/usr/bin/python3
"""The Windows program's resources, made at build time: its icon from the game's 32 px seal
(assets/pictures/icon.png), its pointer (assets/pictures/cursor.png) as a cursor, its manifest, and the
resource script that windres compiles with them.

Every image of the icon, S px square, takes its pixel (x, y) from the seal's pixel (x * 32 // S, y * 32 // S),
and so fills the whole square: a whole-pixel enlargement where S is a multiple of 32 (32 px at 1x,
256 px at 8x), nearest neighbour elsewhere (16, 24 and 48 px). The 16 to 48 px images are 32-bit BGRA
bitmaps with their AND mask (set where the picture is clear); the 256 px one is a 32-bit RGBA PNG, the
only kind of PNG an icon may hold. The cursor is the pointer at its own size, a 32-bit BGRA bitmap
with its AND mask and its hotspot.

    win_resources.py ICON_PNG CURSOR_PNG HOT_X HOT_Y VERSION OUT_DIR
        writes pirunamo.ico, pointer.cur, pirunamo.manifest and pirunamo.rc (UTF-8) into OUT_DIR
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "src"))
import png  # noqa: E402

ICON_SIDES = (16, 24, 32, 48, 256)
PNG_FROM = 256  # the sides stored as PNG, from this one up (smaller, as bitmaps, which every reader takes)
NAME = "ピルナモ！"


class Picture:
    """A picture as RGBA bytes, rows top to bottom."""

    def __init__(self, w, h, rgba):
        self.w, self.h, self.rgba = w, h, rgba

    def pixel(self, x, y):
        return self.rgba[(y * self.w + x) * 4 : (y * self.w + x + 1) * 4]


def read_picture(path):
    with open(path, "rb") as f:
        w, h, _, rgba = png.read(f.read())
    return Picture(w, h, rgba)


def sampled(seal, side):
    """The seal on a square of the given side, each pixel from the seal's at x * w // side."""
    return Picture(side, side, b"".join(seal.pixel(x * seal.w // side, y * seal.h // side)
                                        for y in range(side) for x in range(side)))


def dib(picture):
    """A 32-bit bitmap as an icon or cursor holds it: its header (twice the height, for the two
    layers), the BGRA pixels bottom row first, then the AND mask, 1 where clear, rows padded to 4 bytes."""
    rows = range(picture.h - 1, -1, -1)
    colours = b"".join(bytes((p[2], p[1], p[0], p[3])) for y in rows
                       for p in (picture.pixel(x, y) for x in range(picture.w)))
    stride = (picture.w + 31) // 32 * 4
    mask = bytearray()
    for y in rows:
        line = bytearray(stride)
        for x in range(picture.w):
            if picture.pixel(x, y)[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, picture.w, picture.h * 2, 1, 32, 0, len(colours) + len(mask),
                         0, 0, 0, 0)
    return header + colours + bytes(mask)


def rgba_png(picture):
    """The picture as an 8-bit RGBA PNG, every row unfiltered."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = picture.w * 4
    raw = b"".join(b"\0" + picture.rgba[y * row : (y + 1) * row] for y in range(picture.h))
    return (png.SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", picture.w, picture.h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def directory(kind, images):
    """An icon (kind 1) or cursor (kind 2) file: the directory, then each image's data. images holds
    (picture, the two words that are planes and bit count in an icon and the hotspot in a cursor, data);
    a side of 256 is written 0."""
    at = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, kind, len(images))
    for picture, words, data in images:
        out += struct.pack("<BBBBHHII", picture.w % 256, picture.h % 256, 0, 0, *words, len(data), at)
        at += len(data)
    return out + b"".join(data for _, _, data in images)


def version_numbers(version):
    """The four numbers of a version such as 0.1 (0, 1, 0, 0)."""
    numbers = [int(n) for n in version.split(".")]
    assert 1 <= len(numbers) <= 4 and all(0 <= n < 65536 for n in numbers), "not a version: " + version
    return numbers + [0] * (4 - len(numbers))


def manifest(version):
    """Per-monitor (v2) DPI awareness, the common controls of version 6 (for tooltips) and UTF-8 as
    the code page of the program's narrow strings."""
    return f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity type="win32" name="pirunamo" version="{".".join(map(str, version_numbers(version)))}"/>
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
          processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>
      <activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>
    </windowsSettings>
  </application>
</assembly>
"""


def resource_script(version):
    numbers = ",".join(map(str, version_numbers(version)))
    return f"""// The Windows program's resources, written at build time by win_resources.py: its icon,
// pointer, version and manifest.
#pragma code_page(65001)
#include <winver.h>

#include "windows/resources/resource_ids.h"

kIconId ICON "pirunamo.ico"
kPointerId CURSOR "pointer.cur"
// The program's manifest: resource 1 of type 24 (RT_MANIFEST).
1 24 "pirunamo.manifest"

VS_VERSION_INFO VERSIONINFO
FILEVERSION {numbers}
PRODUCTVERSION {numbers}
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE VFT2_UNKNOWN
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    // Japanese, in Unicode
    BLOCK "041104B0"
    BEGIN
      VALUE "FileDescription", "{NAME}"
      VALUE "FileVersion", "{version}"
      VALUE "InternalName", "pirunamo"
      VALUE "OriginalFilename", "pirunamo.exe"
      VALUE "ProductName", "{NAME} (pirunamo)"
      VALUE "ProductVersion", "{version}"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0411, 1200
  END
END
"""


def main(icon, cursor, hot_x, hot_y, version, out):
    seal, pointer = read_picture(icon), read_picture(cursor)
    images = [sampled(seal, side) for side in ICON_SIDES]
    files = {
        "pirunamo.ico": directory(1, [(p, (1, 32), rgba_png(p) if p.w >= PNG_FROM else dib(p))
                                      for p in images]),
        "pointer.cur": directory(2, [(pointer, (int(hot_x), int(hot_y)), dib(pointer))]),
        "pirunamo.manifest": manifest(version).encode(),
        "pirunamo.rc": resource_script(version).encode(),
    }
    os.makedirs(out, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit("usage: win_resources.py ICON_PNG CURSOR_PNG HOT_X HOT_Y VERSION OUT_DIR")
    main(*sys.argv[1:])
