"""A pixel canvas of RGB tuples with the few drawing moves the art needs, and an XPM writer."""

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

    def colours(self):
        seen = {}
        for row in self.px:
            for c in row:
                seen.setdefault(c, None)
        return list(seen)


KEYS = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$%&*+=-:;<>,"


def _hex(c):
    return "None" if c is None else "#%02X%02X%02X" % c


def xpm(name, canvas, palette=None):
    """XPM text for the canvas; None pixels are transparent. palette fixes the key order."""
    used = canvas.colours()
    order = list(palette) if palette else []
    order += [c for c in used if c not in order]
    if len(order) <= len(KEYS):
        keys = [KEYS[i] for i in range(len(order))]
    else:
        keys = [KEYS[i // len(KEYS)] + KEYS[i % len(KEYS)] for i in range(len(order))]
    key = dict(zip(order, keys))
    lines = ['"%d %d %d %d",' % (canvas.w, canvas.h, len(order), len(keys[0]))]
    lines += ['"%s c %s",' % (key[c], _hex(c)) for c in order]
    lines += ['"%s",' % "".join(key[c] for c in row) for row in canvas.px]
    lines[-1] = lines[-1].rstrip(",")
    return "/* XPM */\nstatic const char *const %s[] = {\n%s\n};\n" % (name, "\n".join(lines))
