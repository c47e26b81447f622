"""PNG files of the pictures: 8-bit palette images, written and read with Python's own zlib.

A palette entry of None is fully transparent (alpha 0 in the tRNS chunk); every other entry is opaque.
read() takes what write() makes (every row unfiltered) and gives the pixels as RGBA bytes.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write(canvas, order):
    """The canvas as a palette PNG; order is its palette, every colour the canvas uses, in order."""
    assert len(order) <= 256, "a palette PNG holds at most 256 colours"
    index = {c: i for i, c in enumerate(order)}
    raw = b"".join(b"\0" + bytes(index[c] for c in row) for row in canvas.px)
    out = SIGNATURE + _chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 3, 0, 0, 0))
    out += _chunk(b"PLTE", b"".join(bytes(c or (0, 0, 0)) for c in order))
    clear = [i for i, c in enumerate(order) if c is None]
    if clear:
        out += _chunk(b"tRNS", bytes(0 if c is None else 255 for c in order[: clear[-1] + 1]))
    return out + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")


def _chunks(data):
    assert data[:8] == SIGNATURE, "not a PNG file"
    at = 8
    while at < len(data):
        (size,) = struct.unpack(">I", data[at : at + 4])
        kind, body = data[at + 4 : at + 8], data[at + 8 : at + 8 + size]
        assert struct.unpack(">I", data[at + 8 + size : at + 12 + size])[0] == zlib.crc32(kind + body), \
            "bad CRC in " + kind.decode("latin-1")
        yield kind, body
        at += 12 + size


def read(data):
    """(width, height, palette, RGBA bytes) of an 8-bit palette PNG; palette entries are RGBA tuples."""
    w, h, palette, indices = read_indexed(data)
    colours = [bytes(c) for c in palette]
    return w, h, palette, b"".join(colours[i] for i in indices)


def read_indexed(data):
    """(width, height, palette, palette index of each pixel) of an 8-bit palette PNG, rows top to bottom."""
    chunks = list(_chunks(data))
    w, h, depth, colour, _, _, laced = struct.unpack(">IIBBBBB", chunks[0][1])
    assert chunks[0][0] == b"IHDR" and (depth, colour, laced) == (8, 3, 0), "not an 8-bit palette PNG"
    plte = b"".join(body for kind, body in chunks if kind == b"PLTE")
    alpha = b"".join(body for kind, body in chunks if kind == b"tRNS")
    palette = [tuple(plte[i : i + 3]) + (alpha[i // 3] if i // 3 < len(alpha) else 255,)
               for i in range(0, len(plte), 3)]
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    assert len(raw) == h * (w + 1), "the pixel data is the wrong size"
    indices = bytearray()
    for y in range(h):
        line = raw[y * (w + 1) : (y + 1) * (w + 1)]
        assert line[0] == 0, "a row filter other than none"
        indices += line[1:]
    assert max(indices, default=0) < len(palette), "a pixel beyond the palette"
    return w, h, palette, bytes(indices)
