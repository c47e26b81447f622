#!/usr/bin/python3
"""Every icon the desktop entry names exists at every size, as a square PNG of that size.

    icons_named.py DESKTOP_FILE ICON_THEME_DIR SIZE...
"""
import struct
import sys

desktop, theme, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
names = [line.split("=", 1)[1].strip() for line in open(desktop, encoding="utf-8") if line.startswith("Icon=")]
assert names, "the desktop entry names no icon"
missing = []
for name in names:
    for side in sizes:
        path = f"{theme}/hicolor/{side}x{side}/apps/{name}.png"
        try:
            with open(path, "rb") as png:
                head = png.read(24)
        except OSError:
            missing.append(path)
            continue
        width, height = struct.unpack(">II", head[16:24])
        if head[:8] != b"\x89PNG\r\n\x1a\n" or (width, height) != (side, side):
            missing.append(f"{path} ({width}x{height})")
if missing:
    sys.exit("no icon at: " + ", ".join(missing))
print(f"{', '.join(names)}: {len(sizes)} sizes")
