"""A small raster of body parts from which each mermaid picture is drawn.

Parts are painted in order, each later part over the earlier ones. When all are placed, every part is
shaded (lit from above: a light top edge, a dark lower edge), parts lying under a later part get a dark
seam where they meet it, and the figure gets a one-pixel outline in the darkest tone of the part it bounds.
"""
import math

from canvas import SEA, Canvas

# Tones of each material: outline, shadow, base, light.
MATERIALS = {
    "hair": ((16, 24, 112), (24, 72, 208), (48, 128, 255), (136, 200, 255)),
    "skin": ((144, 64, 48), (232, 152, 112), (255, 200, 160), (255, 230, 204)),
    "tail": ((0, 72, 112), (0, 168, 192), (0, 228, 232), (152, 255, 250)),
    "stripe": ((0, 72, 112), (0, 36, 160), (0, 72, 224), (40, 128, 255)),
    "fin": ((0, 72, 112), (0, 184, 208), (104, 244, 240), (200, 255, 252)),
    "shell": ((136, 24, 88), (216, 64, 136), (255, 120, 176), (255, 192, 220)),
    "steel": ((56, 56, 64), (128, 128, 128), (128, 128, 128), (192, 192, 192)),
}
EYE = (40, 8, 72)
MOUTH = (216, 72, 96)
CHEEK = (255, 160, 160)
SPRAY = (208, 240, 255)
SHAFT_DARK, SHAFT_LIGHT = (128, 0, 0), (255, 128, 64)


class Figure:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.part = [[None] * w for _ in range(h)]  # (order, material)
        self.stripe = [[False] * w for _ in range(h)]
        self.flat = {}  # single pixels painted after shading: eyes, mouth, rays, spray
        self.behind = {}  # single pixels painted only where the figure leaves open water
        self.order = 0

    # --- placing parts -------------------------------------------------------------
    def _begin(self):
        self.order += 1
        return self.order

    def _put(self, x, y, order, material, stripe=False):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.part[y][x] = (order, material)
            self.stripe[y][x] = stripe

    def disc(self, cx, cy, r, material):
        o = self._begin()
        for y in range(math.floor(cy - r), math.ceil(cy + r) + 1):
            for x in range(math.floor(cx - r), math.ceil(cx + r) + 1):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self._put(x, y, o, material)

    def stroke(self, pts, r0, r1, material, stripes=None):
        """A tapering stroke along the smooth curve through pts (radius r0 to r1).

        stripes=(start, period, width): bands across the stroke, measured in pixels along it."""
        o = self._begin()
        path = smooth(pts)
        total = sum(math.dist(path[i], path[i + 1]) for i in range(len(path) - 1)) or 1.0
        along = 0.0
        for i, (cx, cy) in enumerate(path):
            if i:
                along += math.dist(path[i - 1], path[i])
            r = r0 + (r1 - r0) * along / total
            band = stripes is not None and along >= stripes[0] and (along - stripes[0]) % stripes[1] < stripes[2]
            for y in range(math.floor(cy - r), math.ceil(cy + r) + 1):
                for x in range(math.floor(cx - r), math.ceil(cx + r) + 1):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                        self._put(x, y, o, material, band)
        return path

    def polygon(self, pts, material):
        o = self._begin()
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            for x in range(math.floor(min(xs)), math.ceil(max(xs)) + 1):
                if inside(pts, x + 0.5, y + 0.5):
                    self._put(x, y, o, material)

    def line(self, a, b, colour):
        """A one-pixel line painted flat over the finished shading."""
        n = max(1, round(max(abs(b[0] - a[0]), abs(b[1] - a[1]))))
        for i in range(n + 1):
            t = i / n
            self.dot(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, colour)

    def dot(self, x, y, colour):
        self.flat[(math.floor(x), math.floor(y))] = colour

    # --- finishing ------------------------------------------------------------------
    def at(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.part[y][x]
        return None

    def render(self):
        c = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                p = self.part[y][x]
                if p is None:
                    continue
                order, material = p
                tones = MATERIALS["stripe" if self.stripe[y][x] and material == "tail" else material]
                up, down = self.at(x, y - 1), self.at(x, y + 1)
                tone = 2
                if up is None or up[1] != material:
                    tone = 3
                elif down is None or down[1] != material:
                    tone = 1
                # a seam where a later part lies over this one
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    q = self.at(nx, ny)
                    if q is not None and q[0] > order and (q[1] != material or material == "skin"):
                        tone = 0
                c.set(x, y, tones[tone])
        # the outline: the darkest tone of the topmost part it touches
        for y in range(self.h):
            for x in range(self.w):
                if self.part[y][x] is not None:
                    continue
                best = None
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    q = self.at(nx, ny)
                    if q is not None and (best is None or q[0] > best[0]):
                        best = q
                if best is not None:
                    c.set(x, y, MATERIALS[best[1]][0])
        for (x, y), colour in sorted(self.behind.items()):
            if c.inside(x, y) and c.get(x, y) == SEA:
                c.set(x, y, colour)
        for (x, y), colour in sorted(self.flat.items()):
            c.set(x, y, colour)
        return c


def inside(pts, x, y):
    hit = False
    for i in range(len(pts)):
        (x0, y0), (x1, y1) = pts[i], pts[i - 1]
        if (y0 > y) != (y1 > y) and x < x0 + (x1 - x0) * (y - y0) / (y1 - y0):
            hit = not hit
    return hit


def smooth(pts, step=0.25):
    """Points every `step` pixels along a Catmull-Rom curve through pts."""
    if len(pts) == 1:
        return list(pts)
    ext = [pts[0]] + list(pts) + [pts[-1]]
    out = []
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        n = max(1, int(math.dist(p1, p2) / step))
        for k in range(n):
            t = k / n
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t ** 3) for j in (0, 1)))
    out.append(tuple(pts[-1]))
    return out
