"""The spear, level and pointing right; its turned copies are made in code from this one."""
from canvas import Canvas

DARK_RED, ORANGE = (128, 0, 0), (255, 128, 64)
MID, LIGHT = (128, 128, 128), (192, 192, 192)

# The steel head over the last 13 columns: a collar, then a leaf blade lit from above.
HEAD = [
    "..LLLLLL.....",
    "MMLLLLLLLLLLL",
    "MMMMMMMMMMMMM",
    "..MMMMMM.....",
]


def draw():
    c = Canvas(54, 7)
    for x in range(41):
        c.set(x, 2, DARK_RED)
        c.set(x, 3, ORANGE)
    c.rows(HEAD, {"L": LIGHT, "M": MID}, 41, 1)
    return c
