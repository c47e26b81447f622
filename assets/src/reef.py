"""The background: open sea over a reef stippled in single pixels, sparse at the top, dense at the bottom."""
import math

from canvas import SEA, Canvas

W, H, REEF_TOP, DENSE_TOP = 380, 280, 192, 230

ROCK = [(72, 56, 200), (40, 32, 176), (16, 16, 144), (0, 0, 112), (0, 0, 64)]  # lit to deep
SAND = [(96, 64, 160), (128, 96, 176)]
WEED = [(0, 96, 48), (0, 160, 64), (64, 224, 96), (160, 255, 128)]
CORAL = {
    "yellow": [(255, 255, 0), (200, 176, 0)],
    "red": [(255, 32, 32), (176, 0, 48)],
    "cyan": [(0, 255, 255), (0, 160, 200)],
    "magenta": [(255, 0, 255), (168, 0, 176)],
}
TIPS = {"red": (255, 144, 0), "magenta": (255, 160, 208)}  # bright polyp ends on warm corals
SPRIG = [(232, 232, 255), (255, 240, 208), (208, 255, 240)]
PALETTE = [SEA] + ROCK + SAND + WEED + [c for pair in CORAL.values() for c in pair] + list(TIPS.values()) + SPRIG


class Rand:
    """xorshift32: the same reef on every run and every machine."""

    def __init__(self, seed):
        self.s = seed

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def random(self):
        return self.next() / 4294967296.0

    def randint(self, a, b):
        return a + self.next() % (b - a + 1)

    def choice(self, seq):
        return seq[self.next() % len(seq)]


# Rock mounds: centre, half width, height above the floor.
MOUNDS = [(30, 48, 52), (112, 30, 30), (196, 58, 64), (262, 26, 26), (318, 40, 42), (372, 34, 58)]


def rock_top(x, r_bumps):
    h = 9 + 2 * math.sin(x * 0.21) + 2 * math.sin(x * 0.047 + 1.0)
    for cx, half, height in MOUNDS:
        t = (x - cx) / half
        if abs(t) < 1:
            h = max(h, height * (1 - t * t) ** 0.7 + r_bumps[x])
    return H - 1 - round(h)


def density(y):
    """How thickly the reef is stippled at row y: thin near the top, thick in the lowest 50 rows."""
    if y < DENSE_TOP:
        return 0.25 + 0.35 * (y - REEF_TOP) / (DENSE_TOP - REEF_TOP)
    return 0.75 + 0.2 * (y - DENSE_TOP) / (H - DENSE_TOP)


def draw():
    c = Canvas(W, H)
    r = Rand(0x5EA5EED)

    def dot(x, y, colour, chance=1.0):
        if REEF_TOP <= y < H and 0 <= x < W and r.random() < chance * density(y):
            c.set(x, y, colour)

    bumps = [0.0] * W
    for x in range(1, W):
        bumps[x] = max(-3.0, min(3.0, bumps[x - 1] + (r.random() - 0.5) * 1.6))
    tops = [rock_top(x, bumps) for x in range(W)]

    # rock: lit rim, then darker the deeper into the stone
    for x in range(W):
        for y in range(tops[x], H):
            inner = y - tops[x]
            shade = min(4, inner // 3 + (1 if r.random() < 0.4 else 0))
            colour = SAND[r.randint(0, 1)] if y >= H - 6 and r.random() < 0.45 else ROCK[shade]
            dot(x, y, colour, 0.85 if inner else 1.0)

    def stem(x, y, height, sway, phase, colours, chance):
        for i in range(height):
            yy = y - i
            xx = x + round(sway * math.sin(phase + i * 0.35))
            dot(xx, yy, colours[0] if i % 4 else colours[1], chance)
            if i % 5 == 2:
                dot(xx + (1 if (i // 5) % 2 else -1), yy, colours[-1], chance)

    # weed: swaying strands from the rock and the floor
    for _ in range(46):
        x = r.randint(2, W - 3)
        tall = r.randint(8, 40 if r.random() < 0.4 else 22)
        stem(x, tops[x] + 1, tall, 1.5 + r.random() * 1.5, r.random() * 6.3,
             [WEED[r.randint(0, 1)], WEED[2], WEED[3]], 1.15)

    def branch(x, y, angle, length, depth, colours, tip, chance):
        for i in range(length):
            x += math.cos(angle)
            y -= math.sin(angle)
            dot(round(x), round(y), colours[0] if i < length - 1 else tip, chance)
            if r.random() < 0.3:
                dot(round(x) + r.choice((-1, 1)), round(y), colours[1], chance)
        if depth:
            spread = 0.35 + r.random() * 0.35
            for turn in (-spread, spread):
                branch(x, y, angle + turn, max(2, length - r.randint(1, 3)), depth - 1, colours, tip, chance)

    # coral fans on the rocks, each one colour
    names = list(CORAL)
    for i in range(22):
        x = r.randint(6, W - 7)
        name = names[i % len(names)]
        colours = CORAL[name]
        tip = TIPS.get(name, colours[0])
        for _ in range(r.randint(2, 4)):
            branch(x, tops[x], math.pi / 2 + (r.random() - 0.5) * 0.9, r.randint(3, 6), 2, colours, tip, 1.2)

    # pale sprigs: thin branching twigs reaching highest into the open water
    for _ in range(14):
        x = r.randint(4, W - 5)
        colour = r.choice(SPRIG)
        branch(x, tops[x], math.pi / 2 + (r.random() - 0.5) * 0.5, r.randint(5, 9), 3,
               [colour, colour], colour, 1.3)

    # a few lone specks drifting over the reef
    for _ in range(70):
        x, y = r.randint(0, W - 1), r.randint(REEF_TOP, DENSE_TOP)
        c.set(x, y, r.choice(SPRIG + [ROCK[0], WEED[3]]))

    assert sorted(c.colours()) == sorted(PALETTE), "the reef must use exactly its 25 colours"
    return c
