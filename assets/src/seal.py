"""The window icon (a red seal of two stacked characters) and the star pointer, in the 16 standard colours."""
import math

from canvas import Canvas
from figure import inside

# The sixteen colours of the standard palette; every pixel of the icon and the pointer is one of these or clear.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
CLEAR = None
RED, MAGENTA, YELLOW, GREEN, GREY = (255, 0, 0), (255, 0, 255), (255, 255, 0), (0, 255, 0), (192, 192, 192)
PALETTE = [CLEAR] + VGA

# 人 over 魚, in one-pixel strokes.
HITO = [
    ".....#.....",
    ".....#.....",
    ".....#.....",
    ".....#.....",
    ".....##....",
    "....#.#....",
    "...#...#...",
    "..#.....#..",
    ".#.......##",
]
UO = [
    "....#.......",
    "...######...",
    "..#....#....",
    ".##########.",
    ".#...#....#.",
    ".##########.",
    ".#...#....#.",
    ".##########.",
    "............",
    ".#..#..#..#.",
    "#...#...#..#",
]

# The same two characters for the 48 px icon: one-pixel strokes again, with half as much room between them.
HITO48 = [
    "........#.......",
    "........#.......",
    "........#.......",
    "........#.......",
    "........#.......",
    "........#.......",
    "........##......",
    ".......#..#.....",
    "......#....#....",
    ".....#......#...",
    "....#........#..",
    "...#..........#.",
    "..#............##",
]
UO48 = [
    ".....#............",
    "....#########.....",
    "...#........#.....",
    "..#........#......",
    "..##############..",
    "..#.....#......#..",
    "..#.....#......#..",
    "..##############..",
    "..#.....#......#..",
    "..#.....#......#..",
    "..##############..",
    "..................",
    "..................",
    "..#...#....#...#..",
    ".#....#.....#...#.",
    "#.....#.....#....#",
]


def ring(c, centre, r, colour):
    """A one-pixel circle about a point between pixels, one octant mirrored eight ways."""
    dx = 0.5
    while True:
        dy = round(math.sqrt(r * r - dx * dx) - 0.5) + 0.5
        if dx > dy:
            break
        for a, b in ((dx, dy), (dy, dx)):
            for sa in (-1, 1):
                for sb in (-1, 1):
                    c.set(math.floor(centre + sa * a), math.floor(centre + sb * b), colour)
        dx += 1


def stamp(side, radius, hito, hito_at, uo, uo_at):
    """A ring about the middle of a clear square, with 人 and 魚 at their top-left corners."""
    c = Canvas(side, side, CLEAR)
    ring(c, side / 2, radius, RED)
    c.rows(hito, {"#": RED}, *hito_at)
    c.rows(uo, {"#": RED}, *uo_at)
    return c


def icon():
    return stamp(32, 14.6, HITO, (10, 4), UO, (10, 15))


def icon48():
    """The seal drawn afresh at 48 px, where neither halving nor doubling the 32 px one lands."""
    return stamp(48, 22.2, HITO48, (15, 7), UO48, (15, 23))


def cursor():
    """A five-armed star whose top-left arm points at pixel (0, 0), the hotspot."""
    c = Canvas(32, 32, CLEAR)
    cx, cy = 9.6, 9.6
    arms = []
    for k in range(5):
        a = math.radians(225 + 72 * k)
        reach = math.dist((cx, cy), (1.5, 1.5)) if k == 0 else 8.4
        arms.append((a, reach))
    outline = []
    for a, reach in arms:
        outline.append((cx + reach * math.cos(a), cy + reach * math.sin(a)))
        b = a + math.radians(36)
        outline.append((cx + 3.2 * math.cos(b), cy + 3.2 * math.sin(b)))
    for y in range(32):
        for x in range(32):
            if inside(outline, x + 0.5, y + 0.5):
                d = math.dist((x + 0.5, y + 0.5), (cx, cy))
                c.set(x, y, MAGENTA if d > 2.6 else YELLOW)
    c.rows([".G.", "GRG", ".G."], {"G": GREEN, "R": RED}, 8, 8)
    for a, reach in arms:
        c.set(math.floor(cx + (reach + 1.5) * math.cos(a)), math.floor(cy + (reach + 1.5) * math.sin(a)), GREY)
    return c
