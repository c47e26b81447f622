#!/usr/bin/python3
"""The Windows resources read back from their bytes: the icon holds the seal at each of its five sizes
(by win_resources.py's rule, bitmaps with a true mask and a 256 px RGBA PNG), the cursor holds the pointer
and its hotspot, the resource script and the manifest name the version, and the object windres compiled
holds all of it with the program's Japanese name intact. The files the build wrote are checked, and the
cursor and script the script writes here with another hotspot and version.

    resources_test.py ICON_PNG CURSOR_PNG HOT_X HOT_Y VERSION OUT_DIR OBJECT
        (win_resources.py's arguments and the folder it wrote, then the object compiled from its script)
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "assets", "src"))
import png  # noqa: E402

SCRIPT = os.path.join(HERE, "win_resources.py")
ICON_IMAGES = {16: "bitmap", 24: "bitmap", 32: "bitmap", 48: "bitmap", 256: "png"}  # each side, how stored
OTHER_HOTSPOT, OTHER_VERSION = (5, 9), "2.10.3"
NAME, PRODUCT = "ピルナモ！", "ピルナモ！ (pirunamo)"
ARGUMENTS = []  # the command line's, set before the tests run


def read_picture(path):
    with open(path, "rb") as f:
        w, h, _, rgba = png.read(f.read())
    return w, h, rgba


def entries(data, kind):
    """The images of an icon (kind 1) or cursor (kind 2) file: (width, height, the two words, data)."""
    reserved, found, count = struct.unpack("<HHH", data[:6])
    assert (reserved, found) == (0, kind), "not that kind of file"
    out = []
    for i in range(count):
        w, h, _, _, first, second, size, at = struct.unpack("<BBBBHHII", data[6 + 16 * i : 22 + 16 * i])
        out.append((w or 256, h or 256, (first, second), data[at : at + size]))
    return out


def from_bitmap(test, data, w, h):
    """The RGBA pixels, rows top to bottom, of a 32-bit bitmap of an icon or cursor, whose AND mask must be
    set exactly where the pixel is clear."""
    size, width, height, planes, bits, compression = struct.unpack("<IiiHHI", data[:20])
    test.assertEqual((size, width, height, planes, bits, compression), (40, w, 2 * h, 1, 32, 0))
    stride = (w + 31) // 32 * 4
    test.assertEqual(len(data), 40 + w * h * 4 + stride * h)
    rgba, clear, mask = bytearray(), [], data[40 + w * h * 4 :]
    for y in range(h - 1, -1, -1):
        for x in range(w):
            b, g, r, a = data[40 + (y * w + x) * 4 : 44 + (y * w + x) * 4]
            rgba += bytes((r, g, b, a))
            clear.append(bool(mask[y * stride + x // 8] & (0x80 >> (x % 8))))
    test.assertEqual(clear, [a == 0 for a in rgba[3::4]], "the mask is not set just where it is clear")
    return bytes(rgba)


def from_png(test, data):
    """(width, height, RGBA pixels) of an 8-bit RGBA PNG with its rows unfiltered."""
    test.assertEqual(data[:8], png.SIGNATURE)
    chunks, at = {}, 8
    while at < len(data):
        (size,) = struct.unpack(">I", data[at : at + 4])
        kind, body = data[at + 4 : at + 8], data[at + 8 : at + 8 + size]
        (crc,) = struct.unpack(">I", data[at + 8 + size : at + 12 + size])
        test.assertEqual(crc, zlib.crc32(kind + body), "a bad CRC")
        chunks[kind] = chunks.get(kind, b"") + body
        at += 12 + size
    w, h, *form = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    test.assertEqual(form, [8, 6, 0, 0, 0], "not an 8-bit RGBA PNG")
    raw = zlib.decompress(chunks[b"IDAT"])
    test.assertEqual(raw[:: w * 4 + 1], bytes(h), "a row filtered")
    return w, h, b"".join(raw[y * (w * 4 + 1) + 1 : (y + 1) * (w * 4 + 1)] for y in range(h))


def four_numbers(version):
    return [int(n) for n in (version.split(".") + ["0"] * 4)[:4]]


def sampled(picture, side):
    """The picture on a square of the given side by the script's rule: (x, y) from (x * w // side, ...)."""
    w, h, rgba = picture
    at = [(y * h // side * w + x * w // side) * 4 for y in range(side) for x in range(side)]
    return b"".join(rgba[i : i + 4] for i in at)


def assert_same_pixels(test, got, wanted, w):
    """The same RGBA pixels, or a failure naming the first that differs (a diff of them all is too slow)."""
    test.assertEqual(len(got), len(wanted), "a different size")
    first = next((i // 4 for i in range(0, len(got), 4) if got[i : i + 4] != wanted[i : i + 4]), None)
    test.assertIsNone(first, f"pixel ({first % w}, {first // w}) differs" if first is not None else "")


class Resources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        icon, cursor, hot_x, hot_y, version, out, cls.object = ARGUMENTS
        cls.seal, cls.pointer = read_picture(icon), read_picture(cursor)
        cls.other = tempfile.TemporaryDirectory()
        subprocess.run([sys.executable, "-B", SCRIPT, icon, cursor, *map(str, OTHER_HOTSPOT), OTHER_VERSION,
                        cls.other.name], check=True)
        cls.cases = [(out, (int(hot_x), int(hot_y)), version), (cls.other.name, OTHER_HOTSPOT, OTHER_VERSION)]

    @classmethod
    def tearDownClass(cls):
        cls.other.cleanup()

    @staticmethod
    def read(folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    def test_icon_holds_the_seal_at_each_size(self):
        images = entries(self.read(self.cases[0][0], "pirunamo.ico"), 1)
        self.assertEqual([(w, h) for w, h, _, _ in images], [(side, side) for side in ICON_IMAGES])
        for w, _, words, data in images:
            with self.subTest(side=w):
                self.assertEqual(words, (1, 32))
                if ICON_IMAGES[w] == "png":
                    width, height, rgba = from_png(self, data)
                    self.assertEqual((width, height), (w, w))
                else:
                    rgba = from_bitmap(self, data, w, w)
                assert_same_pixels(self, rgba, sampled(self.seal, w), w)

    def test_cursor_holds_the_pointer_and_its_hotspot(self):
        w, h, rgba = self.pointer
        for folder, hotspot, _ in self.cases:
            with self.subTest(folder=folder):
                [(width, height, words, data)] = entries(self.read(folder, "pointer.cur"), 2)
                self.assertEqual((width, height, words), (w, h, hotspot))
                assert_same_pixels(self, from_bitmap(self, data, w, h), rgba, w)

    def test_script_and_manifest_name_the_version(self):
        for folder, _, version in self.cases:
            with self.subTest(folder=folder):
                script = self.read(folder, "pirunamo.rc").decode("utf-8")
                lines = [line.strip() for line in script.splitlines()]
                numbers = four_numbers(version)
                for line in [f"FILEVERSION {','.join(map(str, numbers))}",
                             f"PRODUCTVERSION {','.join(map(str, numbers))}",
                             f'VALUE "FileVersion", "{version}"', f'VALUE "ProductVersion", "{version}"']:
                    self.assertIn(line, lines)
                for named in re.findall(r'^\w+ \w+ "([^"]+)"$', script, re.MULTILINE):
                    self.assertTrue(os.path.isfile(os.path.join(folder, named)), named)
                identity = ElementTree.fromstring(self.read(folder, "pirunamo.manifest")).find(
                    "{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
                self.assertEqual(identity.get("version"), ".".join(map(str, numbers)))

    def test_compiled_object_holds_them_all(self):
        folder, hotspot, version = self.cases[0]
        with open(self.object, "rb") as f:
            compiled = f.read()
        fixed = compiled.find(struct.pack("<I", 0xFEEF04BD))
        self.assertNotEqual(fixed, -1, "no version resource")
        numbers = four_numbers(version)
        packed = [numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]]
        self.assertEqual(list(struct.unpack("<4I", compiled[fixed + 8 : fixed + 24])), packed * 2)
        for text in (NAME, PRODUCT):
            self.assertTrue(text.encode("utf-16-le") + b"\0\0" in compiled, f"{text} is not there in UTF-16")
        for w, _, _, data in entries(self.read(folder, "pirunamo.ico"), 1):
            self.assertTrue(data in compiled, f"no {w} px icon image")
        [(_, _, _, data)] = entries(self.read(folder, "pointer.cur"), 2)
        self.assertTrue(struct.pack("<HH", *hotspot) + data in compiled, "no cursor with its hotspot")
        self.assertTrue(self.read(folder, "pirunamo.manifest") in compiled, "no manifest")


if __name__ == "__main__":
    if len(sys.argv) != 8:
        sys.exit("usage: resources_test.py ICON_PNG CURSOR_PNG HOT_X HOT_Y VERSION OUT_DIR OBJECT")
    ARGUMENTS[:] = sys.argv[1:]
    unittest.main(argv=sys.argv[:1])
