"""A pixel canvas of RGB tuples (None is clear) with the few drawing moves the art needs, and its exact turns."""

SEA = (64, 0, 255)


class Canvas:
    def __init__(self, w, h, fill=SEA):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, c):
        if self.inside(x, y):
            self.px[y][x] = c

    def rows(self, art, legend, x0=0, y0=0):
        """Paints a text pixel map; '.' (or any char missing from legend) leaves the pixel alone."""
        for dy, line in enumerate(art):
            for dx, ch in enumerate(line):
                if ch in legend:
                    self.set(x0 + dx, y0 + dy, legend[ch])

    def mirrored(self):
        """Left and right swapped."""
        return self._from([list(reversed(row)) for row in self.px])

    def flipped(self):
        """Top and bottom swapped."""
        return self._from([list(row) for row in reversed(self.px)])

    def turned(self):
        """A quarter turn clockwise: what pointed right points down."""
        return self._from([[self.px[self.h - 1 - x][y] for x in range(self.h)] for y in range(self.w)])

    def _from(self, px):
        c = Canvas(len(px[0]), len(px))
        c.px = px
        return c

    def colours(self):
        seen = {}
        for row in self.px:
            for c in row:
                seen.setdefault(c, None)
        return list(seen)


def palette_order(canvas, palette=None):
    """The colours of a picture's palette: palette's own order first, then the others as they first appear."""
    order = list(palette) if palette else []
    return order + [c for c in canvas.colours() if c not in order]
