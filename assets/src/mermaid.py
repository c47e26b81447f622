"""The mermaid, drawn side-on in a frame of her own (s along her body toward the head, n toward her belly)
and placed into each picture; the armed picture shows her from the front."""
import math

from figure import EYE, MOUTH, CHEEK, SPRAY, SHAFT_DARK, SHAFT_LIGHT, Figure

HEAD_S, HEAD_N, HEAD_R = 19.0, -0.8, 5.4
SHOULDER = (14.0, 2.0)


class Swimmer:
    """One side-on pose. angle: the image direction her head points to, in degrees (0 right, 90 up);
    her belly faces a quarter turn anticlockwise of it on screen (down while she swims left)."""

    def __init__(self, w, h, origin, angle):
        self.fig = Figure(w, h)
        self.ox, self.oy = origin
        a = math.radians(angle)
        self.ax, self.ay = math.cos(a), -math.sin(a)
        self.nx, self.ny = self.ay, -self.ax

    def p(self, s, n):
        return (self.ox + s * self.ax + n * self.nx, self.oy + s * self.ay + n * self.ny)

    def ps(self, pts):
        return [self.p(s, n) for s, n in pts]

    def local(self, dx, dy):
        """The body-frame offset of an on-screen offset."""
        return (dx * self.ax + dy * self.ay, dx * self.nx + dy * self.ny)

    def from_head(self, offsets):
        """Body-frame points of on-screen offsets from the centre of her head."""
        return [(HEAD_S + du, HEAD_N + dn) for du, dn in (self.local(dx, dy) for dx, dy in offsets)]

    def draw(self, arm, tail, fin_spread=6.0, hair=None, spray=False):
        f = self.fig
        # hair streaming back along her shoulders, behind everything
        f.stroke(self.ps(hair or [(HEAD_S - 3, -3.6), (HEAD_S - 9, -5.8), (HEAD_S - 14, -4.8), (HEAD_S - 19, -6.0),
                                  (HEAD_S - 23, -5.0)]), 3.0, 0.8, "hair")
        path = f.stroke(self.ps(tail), 3.6, 1.4, "tail", stripes=(8.0, 6.0, 1.3))
        _fin(f, path, fin_spread)
        if spray:
            ex, ey = path[-1]
            for dx, dy in ((-4, -1), (-2, -3), (1, -3), (3, -1), (-5, 2), (2, 1), (0, -5), (-3, -5)):
                f.dot(ex + dx * 1.4 + self.ax * -4, ey + dy * 1.2 + self.ay * -4, SPRAY)
        f.stroke(self.ps([(SHOULDER[0] + 1.5, 0.3), (9.0, 0.0), (3.0, 0.2)]), 3.6, 2.8, "skin")
        f.disc(*self.p(11.5, 2.6), 1.8, "shell")
        f.disc(*self.p(HEAD_S, HEAD_N), HEAD_R, "skin")
        f.disc(*self.p(HEAD_S - 3.0, HEAD_N - 3.4), HEAD_R - 0.6, "hair")
        f.disc(*self.p(HEAD_S + 1.8, HEAD_N - 2.8), 2.7, "hair")  # the fringe over her crown
        f.stroke(self.ps([SHOULDER] + arm), 1.2, 1.0, "skin")
        for along in (0.0, 1.0):
            f.dot(*self.p(HEAD_S + 2.2, HEAD_N + 0.4 + along), EYE)
        f.dot(*self.p(HEAD_S + 0.8, HEAD_N + 2.8), CHEEK)
        return f.render()


def _fin(fig, path, spread):
    """A forked fin at the end of the tail, with its rays."""
    (x0, y0), (x1, y1) = path[-6], path[-1]
    d = math.dist((x0, y0), (x1, y1)) or 1.0
    dx, dy = (x1 - x0) / d, (y1 - y0) / d
    px, py = -dy, dx
    tip = lambda along, side: (x1 + dx * along + px * side, y1 + dy * along + py * side)
    fig.polygon([tip(-1.5, 1.6), tip(3.5, spread), tip(6.0, spread + 0.8), tip(3.2, 0.0),
                 tip(6.0, -spread - 0.8), tip(3.5, -spread), tip(-1.5, -1.6)], "fin")
    for side in (spread * 0.9, spread * 0.35, -spread * 0.35, -spread * 0.9):
        fig.line(tip(1.2, side * 0.2), tip(4.3, side), (0, 168, 200))


def left(k):
    s = Swimmer(64, 32, (31, 17), 180)
    if k == 0:
        return s.draw(arm=[(21.0, 4.5), (28.5, 3.8)],
                      tail=[(3.0, 0.2), (-8.0, 0.8), (-17.0, 0.4), (-24.5, 0.0)])
    return s.draw(arm=[(9.0, 5.0), (3.0, 5.4)],
                  tail=[(3.0, 0.2), (-7.0, -0.6), (-15.0, -3.0), (-21.0, -7.0)], fin_spread=5.2)


def up(k):
    s = Swimmer(64, 64, (32, 31), 90)
    if k == 0:
        return s.draw(arm=[(16.5, 7.6), (21.5, 8.6), (27.5, 7.8)],
                      tail=[(3.0, 0.0), (-8.0, 0.4), (-17.0, 0.2), (-23.5, 0.0)], fin_spread=4.5)
    return s.draw(arm=[(9.0, 6.0), (4.5, 9.5)],
                  tail=[(3.0, 0.0), (-7.0, -1.0), (-15.0, -4.5), (-21.0, -9.0)], fin_spread=4.5)


def upleft(k):
    s = Swimmer(58, 41, (27, 20), 145)
    if k == 0:
        return s.draw(arm=[(20.0, 3.6), (26.5, 2.8)],
                      tail=[(3.0, 0.2), (-8.0, 0.8), (-15.0, 0.6), (-21.0, 0.0)], fin_spread=4.4)
    return s.draw(arm=s.from_head([(-6.5, 3.5), (-7.5, -1.0), (-7.5, -5.8)]),
                  tail=[(3.0, 0.2), (-8.0, 0.2), (-15.0, -1.5), (-21.0, -2.0)], fin_spread=5.0)


def downleft(k):
    s = Swimmer(58, 44, (29, 23), 217)
    tail = [(3.0, 0.0), (-8.0, -0.6), (-15.0, -0.4), (-21.0, 0.4)]
    if k == 0:
        return s.draw(arm=s.from_head([(-2.0, 6.5), (-9.5, 5.5)]), tail=tail, fin_spread=5.0)
    return s.draw(arm=s.from_head([(3.0, 6.5), (12.5, 6.5)]), tail=tail, fin_spread=5.5, spray=True)


# The spear held upright: a steel leaf, lit on its left, over the collar.
SPEAR_HEAD = [
    "LM",
    "LM",
    "LLMM",
    "LLMM",
    "LLLMMM",
    "LLLMMM",
    "LLLMMM",
    "LLMM",
    "LLMM",
    "LM",
    "MM",
]


def armed():
    """Upright and facing the viewer, the spear held upright to the right of her body."""
    f = Figure(64, 67)
    hx, hy = 30.0, 13.0
    f.disc(hx, hy, 7.4, "hair")
    for side in (-1, 1):
        f.stroke([(hx + 6 * side, hy), (hx + 8.5 * side, hy + 10), (hx + 7.5 * side, hy + 18)], 3.0, 1.4, "hair")
    tail = f.stroke([(hx, 33.0), (hx, 44.0), (hx + 1.5, 52.0), (hx + 7.0, 58.5), (hx + 14.0, 59.0), (hx + 18.0, 56.0)],
                    5.0, 1.5, "tail", stripes=(5.0, 5.0, 1.3))
    _fin(f, tail, 5.0)
    f.stroke([(hx, hy + 5), (hx, hy + 9)], 1.8, 1.8, "skin")  # neck
    f.stroke([(hx, 22.5), (hx, 29.0), (hx, 35.0)], 5.4, 4.2, "skin")
    f.stroke([(hx - 5.5, 23.0), (hx + 5.5, 23.0)], 2.4, 2.4, "skin")
    f.disc(hx - 2.6, 26.5, 2.1, "shell")
    f.disc(hx + 2.6, 26.5, 2.1, "shell")
    f.stroke([(hx - 6.0, 23.5), (hx - 9.0, 29.5), (hx - 8.2, 35.5)], 1.4, 1.3, "skin")
    f.stroke([(hx + 6.0, 23.5), (hx + 11.0, 28.5), (hx + 16.5, 26.5)], 1.4, 1.4, "skin")
    f.disc(hx, hy, 5.9, "skin")
    f.disc(hx, hy - 3.4, 5.0, "hair")
    for dx in (-4.5, -1.5, 1.5, 4.5):
        f.disc(hx + dx, hy - 1.0, 1.4, "hair")  # the fringe
    for dx in (-2.6, 2.4):
        f.dot(hx + dx, hy + 1.2, EYE)
        f.dot(hx + dx, hy + 2.2, EYE)
    f.dot(hx - 4.2, hy + 3.6, CHEEK)
    f.dot(hx + 4.0, hy + 3.6, CHEEK)
    f.dot(hx - 0.2, hy + 4.2, MOUTH)
    x0 = 46
    for row, line in enumerate(SPEAR_HEAD):
        left = x0 + 1 - len(line) // 2
        for i, ch in enumerate(line):
            f.behind[(left + i, 1 + row)] = (192, 192, 192) if ch == "L" else (128, 128, 128)
    for y in range(1 + len(SPEAR_HEAD), 53):
        f.behind[(x0, y)] = SHAFT_DARK
        f.behind[(x0 + 1, y)] = SHAFT_LIGHT
    return f.render()
