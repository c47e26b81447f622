"""The jellyfish glyph font: two swim poses (U+E009, U+E00A) and the struck jellyfish (U+E00B).

Every glyph fills the full-width em square, ascent 880 and descent 120, so a label of font size s
shows a square of s pixels-high ink. Outlines are built below from a few editable shapes:
a bell (closed quadratic spline through its control polygon), tentacles (strokes along a wave),
eyes (holes, wound the other way).
"""
import io
import math

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Pirunamo Kurage"
EM, ASCENT, DESCENT = 1000, 880, 120
STAMP = 3786825600  # fixed head dates (seconds since 1904) keep the build byte for byte


def spline(pen, ctrl, reverse=False):
    """A smooth closed contour: every point is off-curve, so the outline is the spline they span."""
    pts = list(reversed(ctrl)) if reverse else list(ctrl)
    pen.qCurveTo(*pts, None)
    pen.closePath()


def polygon(pen, pts, reverse=False):
    pts = list(reversed(pts)) if reverse else list(pts)
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def ellipse(cx, cy, rx, ry, n=8):
    # clockwise in y-up coordinates, as TrueType wants outer contours
    return [(round(cx + rx * math.cos(-2 * math.pi * i / n)), round(cy + ry * math.sin(-2 * math.pi * i / n)))
            for i in range(n)]


def bell(left, right, top, rim, scallops, depth):
    """Control polygon of a dome whose lower rim is cut into scallops, clockwise."""
    w = right - left
    pts = [(left - 10, rim + 60), (left - 20, rim + (top - rim) * 0.55), (left + w * 0.12, top - 10),
           (left + w * 0.5, top + 45), (right - w * 0.12, top - 10), (right + 20, rim + (top - rim) * 0.55),
           (right + 10, rim + 60)]
    for i in range(scallops):
        # each scallop hangs down between two notches, walking right to left
        x_low = right - w * (i + 0.5) / scallops
        x_notch = right - w * (i + 1) / scallops
        pts.append((x_low, rim - depth))
        if i < scallops - 1:
            pts.append((x_notch, rim + depth * 0.4))
    return [(round(x), round(y)) for x, y in pts]


def tentacle(x0, y0, length, width, sway, phase, lean=0.0, waves=1.25):
    """A tapering stroke hanging from (x0, y0), swaying sideways along a sine wave; clockwise polygon."""
    n = 10
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        y = y0 - length * t
        x = x0 + sway * math.sin(phase + waves * 2 * math.pi * t) * t + lean * length * t * t
        half = width * (1 - 0.55 * t) / 2
        left.append((round(x - half), round(y)))
        right.append((round(x + half), round(y)))
    tip = (round((left[-1][0] + right[-1][0]) / 2), round(left[-1][1] - width * 0.2))
    return left + [tip] + list(reversed(right))


def cross(cx, cy, r, t):
    """An X of bars r long and t thick, as one contour wound anticlockwise: a hole."""
    a, b = r, t / 2
    pts = [(-a, a - b), (-a + b, a), (0, b), (a - b, a), (a, a - b), (b, 0),
           (a, -a + b), (a - b, -a), (0, -b), (-a + b, -a), (-a, -a + b), (-b, 0)]
    return [(round(cx + x), round(cy + y)) for x, y in reversed(pts)]


def swim(pose):
    """pose 0: bell open, tentacles trailing one way; pose 1: bell squeezed, tentacles swung back."""
    pen = TTGlyphPen(None)
    if pose == 0:
        spline(pen, bell(140, 860, 840, 440, 4, 70))
        for i, x in enumerate((250, 410, 590, 750)):
            polygon(pen, tentacle(x, 420, 520, 90, 70, 0.0 + i * 0.3))
        eyes = ((380, 630), (620, 630))
    else:
        spline(pen, bell(90, 910, 800, 480, 4, 60))
        for i, x in enumerate((230, 400, 600, 770)):
            polygon(pen, tentacle(x, 460, 470, 90, 60, math.pi + i * 0.3, lean=(x - 500) / 1400))
        eyes = ((370, 640), (630, 640))
    for cx, cy in eyes:
        spline(pen, ellipse(cx, cy, 66, 88), reverse=True)
    return pen.glyph()


def struck():
    """Knocked flat: a squashed bell with crossed-out eyes, tentacles splayed and limp, two sparks."""
    pen = TTGlyphPen(None)
    spline(pen, bell(60, 940, 560, 200, 5, 50))
    for cx in (350, 650):
        polygon(pen, cross(cx, 380, 80, 50))
    for x, lean in ((190, -0.55), (390, -0.2), (610, 0.2), (810, 0.55)):
        polygon(pen, tentacle(x, 190, 300, 80, 40, 0.5, lean=lean, waves=0.8))
    for cx, cy, r in ((180, 780, 70), (820, 800, 90)):
        polygon(pen, [(cx, cy + r), (cx + r // 4, cy + r // 4), (cx + r, cy), (cx + r // 4, cy - r // 4),
                      (cx, cy - r), (cx - r // 4, cy - r // 4), (cx - r, cy), (cx - r // 4, cy + r // 4)])
    return pen.glyph()


def build():
    fb = FontBuilder(EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupHead(unitsPerEm=EM, created=STAMP, modified=STAMP, fontRevision=1.0)
    order = [".notdef", "space", "uniE009", "uniE00A", "uniE00B"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0xE009: "uniE009", 0xE00A: "uniE00A", 0xE00B: "uniE00B"})
    notdef = TTGlyphPen(None)
    polygon(notdef, [(100, 0), (100, 700), (900, 700), (900, 0)])
    polygon(notdef, [(160, 60), (840, 60), (840, 640), (160, 640)])
    glyphs = {".notdef": notdef.glyph(), "space": TTGlyphPen(None).glyph(),
              "uniE009": swim(0), "uniE00A": swim(1), "uniE00B": struck()}
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    metrics = {}
    for name in order:
        g = glyf[name]
        g.recalcBounds(glyf)
        metrics[name] = (EM, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": FAMILY, "styleName": "Regular", "uniqueFontIdentifier": FAMILY + " 1.0",
                       "fullName": FAMILY, "psName": "PirunamoKurage-Regular", "version": "Version 1.0"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0, usWinAscent=ASCENT,
                usWinDescent=DESCENT, achVendID="PRNM", fsType=0, ulUnicodeRange1=0, ulUnicodeRange2=0x10000000)
    fb.setupPost()
    out = io.BytesIO()
    fb.save(out)
    return out.getvalue()
