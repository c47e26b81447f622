"""The picture on the retry button: a bright square emblem (a round 'again' arrow about a jellyfish)
over the word 'tekorin' in red italic letters, all on white, the button's mask colour."""
import math

from canvas import Canvas

WHITE, RED, DARK_RED = (255, 255, 255), (255, 0, 0), (128, 0, 0)
X0, Y0, W, H = 12, 3, 64, 49  # where the square emblem sits

# Lower-case letters on an 11-row grid: rows 0-2 ascenders, rows 3-10 the x-height.
LETTERS = {
    "t": [".##..", ".##..", ".##..", "#####", ".##..", ".##..", ".##..", ".##..", ".##..", ".##.#", "..###"],
    "e": ["", "", "", ".####.", "##..##", "##..##", "######", "##....", "##....", "##..##", ".####."],
    "k": ["##....", "##....", "##....", "##..##", "##.##.", "####..", "###...", "####..", "##.##.", "##..##",
          "##..##"],
    "o": ["", "", "", ".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    "r": ["", "", "", "##.##", "####.", "###..", "##...", "##...", "##...", "##...", "##..."],
    "i": ["", "##", "", "##", "##", "##", "##", "##", "##", "##", "##"],
    "n": ["", "", "", "##.##.", "###.##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##"],
}


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def square(c):
    """Sky-to-sea field in bands, a gold frame, an orange arrow going round, a magenta jellyfish inside."""
    for y in range(H):
        band = mix((96, 232, 255), (0, 96, 255), (y // 4) / ((H - 1) // 4))
        for x in range(W):
            c.set(X0 + x, Y0 + y, band)
    for i, colour in enumerate([(0, 0, 128), (255, 208, 0), (255, 144, 0)]):
        for x in range(i, W - i):
            c.set(X0 + x, Y0 + i, colour)
            c.set(X0 + x, Y0 + H - 1 - i, colour)
        for y in range(i, H - i):
            c.set(X0 + i, Y0 + y, colour)
            c.set(X0 + W - 1 - i, Y0 + y, colour)
    cx, cy = X0 + W // 2, Y0 + H // 2 + 1
    # the arrow: a thick ring running clockwise from its tail at 40 degrees round to its head at 100,
    # shading from yellow to red on the way
    head, tail, radius = 100, 40, 16.5
    for y in range(Y0 + 3, Y0 + H - 3):
        for x in range(X0 + 3, X0 + W - 3):
            px, py = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(px, py)
            run = (tail - math.degrees(math.atan2(-py, px))) % 360
            if abs(d - radius) <= 3.0 and run <= 360 - (head - tail):
                edge = abs(d - radius) > 2.0
                c.set(x, y, (160, 0, 32) if edge else mix((255, 255, 64), (255, 32, 32), run / 300))
    # its head, pointing on round the circle into the gap
    a = math.radians(head)
    bx, by = cx + radius * math.cos(a), cy - radius * math.sin(a)
    dx, dy = math.sin(a), math.cos(a)
    for y in range(Y0 + 3, Y0 + H - 3):
        for x in range(X0 + 3, X0 + W - 3):
            u, v = x + 0.5 - bx, y + 0.5 - by
            along, across = u * dx + v * dy, -u * dy + v * dx
            if -0.5 <= along <= 9 and abs(across) <= (9 - along) * 0.7:
                inner = abs(across) <= (9 - along) * 0.7 - 1.2 and along >= 0.5
                c.set(x, y, (255, 32, 32) if inner else (160, 0, 32))
    # the jellyfish: a dome with eyes and four swaying tentacles
    jx, jy = cx, cy - 1
    for y in range(-7, 8):
        for x in range(-8, 9):
            if y <= 0 and (x / 8.2) ** 2 + (y / 7.2) ** 2 <= 1:
                c.set(round(jx + x), round(jy + y), (255, 64, 224) if y > -5 else (255, 176, 240))
    for ex in (-3, 2):
        c.set(round(jx + ex), round(jy - 2), (64, 0, 96))
        c.set(round(jx + ex), round(jy - 1), (64, 0, 96))
    for i, tx in enumerate((-6, -2, 2, 6)):
        for t in range(1, 9):
            c.set(round(jx + tx + math.sin(t * 0.8 + i) * 1.2), round(jy + t), (224, 0, 192))


def word(c, text, x, y):
    """Bold letters with a dark shadow, each row slid right the higher it stands: italic."""
    for layer, colour, off in ((0, DARK_RED, 1), (1, RED, 0)):
        pen = x
        for ch in text:
            rows = LETTERS[ch]
            for r, line in enumerate(rows):
                slant = (10 - r) // 3
                for i, mark in enumerate(line):
                    if mark == "#":
                        c.set(pen + i + slant + off, y + r + off, colour)
            pen += max(len(line) for line in rows) + 2


def draw():
    c = Canvas(88, 79, WHITE)
    square(c)
    word(c, "tekorin", 19, 58)
    return c
