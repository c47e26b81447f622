#!/usr/bin/env python3
"""A second model of the game rules, kept apart from the C++ one: it runs a pirunamo-sim scenario and
prints the same dumps and error lines, so that fuzz.py can compare the two field by field.

Usage: pirunamo_oracle.py [SCENARIO]   (reads standard input without an argument)
"""
import datetime
import json
import math
import re
import struct
import sys
from decimal import Decimal, ROUND_HALF_EVEN

SCALE_WIDTH = 5700.0
SCALE_HEIGHT = 4845.0

GLYPH0, GLYPH1, GLYPH_STRUCK = "\ue009", "\ue00a", "\ue00b"
LABEL3 = [GLYPH0, GLYPH1, GLYPH_STRUCK]

MADE = "人魚は食われました。"
WON = "人魚は救われました。"

# name -> (element count, width, height) in twips
FRAME_ARRAYS = {
    "imgRGLurro": (2, 960.0, 480.0),
    "imgLFLurro": (2, 960.0, 480.0),
    "imgUPLurro": (4, 960.0, 960.0),
    "imgDWLurro": (4, 960.0, 960.0),
    "Imgrguplurro": (2, 870.0, 615.0),
    "Imglfuplurro": (2, 870.0, 615.0),
    "Imgrgdownlurro": (2, 870.0, 660.0),
    "Imglfdownlurro": (2, 870.0, 660.0),
}
ARMED = ("imgyarillurro", 960.0, 1005.0)

# direction -> (dLeft, dTop, frame array)
SWIM = {
    6: (40, 0, "imgRGLurro"),
    4: (-40, 0, "imgLFLurro"),
    8: (0, -40, "imgUPLurro"),
    2: (0, 40, "imgDWLurro"),
    9: (40, -40, "Imgrguplurro"),
    3: (40, 40, "Imgrgdownlurro"),
    7: (-40, -40, "Imglfuplurro"),
    1: (-40, 40, "Imglfdownlurro"),
}
SWIM_OTHER = (40, 0, "imgRGLurro")

KEYS = {
    103: 7, 55: 7,
    38: 8, 104: 8, 56: 8,
    105: 9, 57: 9,
    37: 4, 100: 4, 85: 4,
    39: 6, 102: 6, 79: 6,
    97: 1, 74: 1,
    40: 2, 98: 2, 75: 2,
    99: 3, 76: 3,
}
PICK_KEYS = (101, 73)

OLE_EPOCH = datetime.datetime(1899, 12, 30)


class ScenarioError(Exception):
    pass


def f32(x):
    """Nearest single-precision value of a double (overflow gives infinity, as a float cast does)."""
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def div_even(num, den):
    """Nearest whole number to num / den (den > 0), a half going to the even one."""
    q, rest = divmod(num, den)
    if 2 * rest > den or (2 * rest == den and q % 2 == 1):
        q += 1
    return q


# Font sizes are counts of ten-thousandths of a point; 1 pt is 10000.
PT = 10000
# One pixel at 96 dpi is 0.75 pt.
UNITS_PER_PIXEL = 7500


def realize(size):
    """The size that a set size reads back as: whole pixels at 96 dpi, 0.75 pt each."""
    px = div_even(4 * size, 3 * PT)
    return px * UNITS_PER_PIXEL


def cint(x):
    """Nearest whole number, a half going to the even one."""
    return int(round(x))  # Python's round on floats is half to even


def ole_from_datetime(dt):
    delta = dt - OLE_EPOCH
    days, secs = delta.days, delta.seconds
    if days >= 0:
        return days + secs / 86400.0
    # before the epoch the whole part counts days back while the fraction is still the time of day
    return days - secs / 86400.0


def ole_to_text(v):
    if v >= 0:
        days = math.floor(v)
        frac = v - days
    else:
        days = math.ceil(v)
        frac = days - v
    secs = int(round(frac * 86400.0))
    if secs >= 86400:
        secs -= 86400
        days += 1
    dt = OLE_EPOCH + datetime.timedelta(days=days, seconds=secs)
    return "%04d-%02d-%02d %02d:%02d:%02d" % (dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second)


def fmt_f32(v):
    """Shortest decimal that reads back to the same single-precision value."""
    if math.isnan(v):
        return "NaN"
    if math.isinf(v):
        return "Infinity" if v > 0 else "-Infinity"
    if v == 0:
        return "-0" if math.copysign(1.0, v) < 0 else "0"  # the sign of a stored zero is kept
    if v == int(v) and abs(v) < 1e16:
        return str(int(v))
    for p in range(1, 10):
        s = "%.*g" % (p, v)
        if f32(float(s)) == v:
            break
    d = Decimal(s)
    if d == d.to_integral_value() and abs(d) < Decimal("1e16"):
        return str(int(d))
    out = format(d.normalize(), "f") if abs(d) >= Decimal("1e-6") and abs(d) < Decimal("1e16") else s
    return out


def fmt_points(size):
    d = Decimal(size) / Decimal(PT)
    s = format(d, "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return s


def fmt_double(v):
    if v == int(v) and abs(v) < 1e16:
        return str(int(v))
    return repr(v)


class Image:
    def __init__(self, picture, width, height):
        self.picture = picture
        self.width = width
        self.height = height


class Model:
    def __init__(self):
        # design values of the objects, the six variables zero
        self.direction = 0
        self.struck = [0, 0, 0, 0, 0]
        self.starttime = 0.0
        self.endtime = 0.0
        self.hscroll = 0
        self.vscroll = 0
        self.lurro_left = 240.0
        self.lurro_top = 0.0
        self.lurro_pic = "imgLFLurro(0)"
        self.lurro_w = 960.0
        self.lurro_h = 480.0
        self.spear_left = 4320.0
        self.spear_top = 3600.0
        self.spear_visible = True
        self.spear_enabled = True
        self.j_left = [3840.0, 3240.0, 2520.0, 240.0, 1440.0]
        self.j_top = [3120.0, 3120.0, 3120.0, 3000.0, 3120.0]
        self.j_size = [82500, 180000, 277500, 480000, 360000]  # 8.25, 18, 27.75, 48, 36 pt
        self.j_visible = [False] * 5
        self.j_caption = [GLYPH0] * 5
        self.label1_caption = MADE
        self.label1_visible = False
        self.label2_visible = False
        self.time_caption = ""
        self.time_visible = True
        self.retry_visible = True
        self.quit_visible = True
        self.text1_visible = True
        self.text1_multiline = True
        self.timmove_enabled = True
        self.timer1_enabled = False


class Oracle:
    def __init__(self):
        self.clock = ole_from_datetime(datetime.datetime(2000, 1, 1))
        self.draws = []
        self.calls = []
        self.m = None
        self.unloaded = False
        self.out = []

    # --- seams ---
    def reseed(self):
        self.calls.append(["reseed"])

    def draw(self):
        if not self.draws:
            raise ScenarioError("no draw queued")
        r = self.draws.pop(0)
        self.calls.append(["draw", r])
        return r

    def cue(self, name):
        self.calls.append(["cue", name])

    # --- game lifecycle ---
    def form_load(self):
        m = self.m
        m.label1_visible = False
        m.label2_visible = False
        m.time_visible = False
        m.retry_visible = False
        m.quit_visible = False
        m.text1_visible = True
        m.starttime = self.clock
        m.endtime = 0.0
        m.lurro_left = f32(SCALE_WIDTH / 2 - m.lurro_w / 2)
        m.lurro_top = f32(SCALE_HEIGHT / 2 - 200)
        m.direction = self.pickdir()
        m.spear_enabled = True
        m.timmove_enabled = True
        m.timer1_enabled = True
        for i in range(5):
            m.j_visible[i] = True
        for i in range(5):
            m.struck[i] = 0

    def pickdir(self):
        m = self.m
        v = m.direction
        while True:
            self.reseed()
            r = self.draw()
            c = math.floor(9 * r + 1)
            m.direction = c  # the variable is passed by reference and written at once
            if c == v or c == 5:
                continue
            return c

    def end_game(self, message):
        m = self.m
        m.timmove_enabled = False
        m.timer1_enabled = False
        m.endtime = self.clock
        elapsed = m.endtime - m.starttime
        n = cint(abs(elapsed) * 86400.0) % 86400
        m.time_caption = "%d時間%d分%d秒" % (n // 3600, (n % 3600) // 60, n % 60)
        m.label1_caption = message
        m.label1_visible = True
        m.label2_visible = True
        m.time_visible = True
        m.text1_visible = False
        m.spear_enabled = False
        m.retry_visible = True
        m.quit_visible = True

    def make(self):
        self.end_game(MADE)

    def kati(self):
        self.end_game(WON)

    # --- steering and swimming ---
    def set_picture(self, name, w, h):
        m = self.m
        m.lurro_pic = name
        m.lurro_w = w
        m.lurro_h = h

    def form_keyup(self, code):
        m = self.m
        if code in KEYS:
            m.direction = KEYS[code]
        elif code in PICK_KEYS:
            m.direction = self.pickdir()
        self.stepfield()

    def timmove_timer(self):
        m = self.m
        dl, dt, arr = SWIM.get(m.direction, SWIM_OTHER)
        left, top = m.lurro_left, m.lurro_top
        m.lurro_left, m.lurro_top = f32(left + dl), f32(top + dt)
        r = self.draw()
        n, w, h = FRAME_ARRAYS[arr]
        k = cint(math.floor(n * r + 1) - 1)
        if k > n - 1:  # the largest draws below 1 would give n; the index stays below n
            k = n - 1
        self.set_picture("%s(%d)" % (arr, k), w, h)
        self.stepfield()

    def stepfield(self):
        self.spear_step()
        self.edge_turns()

    def edge_turns(self):
        m = self.m
        if m.lurro_left <= 0:
            mirror = {7: 9}
        elif m.lurro_left > f32(SCALE_WIDTH - m.lurro_w):
            mirror = {9: 7}
        elif m.lurro_top > f32(SCALE_HEIGHT - m.lurro_h - 2000):
            mirror = {3: 9, 1: 7}
        elif m.lurro_top < 0:
            mirror = {9: 3, 7: 1}
        else:
            return
        if m.direction in mirror:
            m.direction = mirror[m.direction]
        else:
            m.direction = self.pickdir()

    # --- spear ---
    def form_mousedown(self, x, y):
        m = self.m
        m.spear_left, m.spear_top = f32(x), f32(y)

    def spear_step(self):
        m = self.m
        if m.spear_top < 3500:
            left, top = m.spear_left, m.spear_top
            m.spear_left, m.spear_top = f32(left), f32(top + 30)
            self.spearhit()

    def spearhit(self):
        m = self.m
        sl, st = m.spear_left, m.spear_top
        ml, mt = m.lurro_left, m.lurro_top
        if f32(abs(ml + 100 - sl)) < 150 and f32(abs(mt + 200 - st)) < 150:
            m.spear_visible = False
            self.cue("ei.wav")
            self.set_picture(ARMED[0], ARMED[1], ARMED[2])
            for i in range(5):
                if (f32(abs(m.lurro_left + 100 - (m.j_left[i] + 300))) < 400
                        and f32(abs(m.lurro_top + 100 - (m.j_top[i] + 300))) < 400
                        and m.j_size[i] > 20 * PT
                        and m.struck[i] == 0):
                    m.j_caption[i] = GLYPH_STRUCK
                    self.cue("kurage.wav")
                    m.struck[i] = 1
        else:
            m.spear_visible = True
        if all(s == 1 for s in m.struck):
            self.kati()

    # --- swarm and banner ---
    def timer1_timer(self):
        m = self.m
        speed = 300
        for i in range(5):
            if m.struck[i] == 0:
                speed -= 50
        for i in range(5):
            if m.struck[i] != 0:
                continue
            if m.j_size[i] == 9 * PT:
                m.j_visible[i] = True
                r1 = self.draw()
                m.j_top[i] = f32(math.floor((SCALE_HEIGHT - 1000) * r1 - 1000))
                r2 = self.draw()
                m.j_left[i] = f32(math.floor((SCALE_WIDTH + 1000) * r2 - 300))
            left = m.j_left[i]
            if left > m.lurro_left:
                m.j_left[i] = f32(left - speed)
            else:
                m.j_left[i] = f32(left + speed)
            m.j_size[i] = realize(m.j_size[i] + 1 * PT)
            mt, ml = m.lurro_top, m.lurro_left
            jt, jl, size = m.j_top[i], m.j_left[i], m.j_size[i]
            if abs(jt + 350 - mt + 50) < 300 and abs(jl + 290 - ml + 50) < 300 and size > 60 * PT:
                self.make()
            if m.j_size[i] > 72 * PT:
                m.j_visible[i] = False
                m.j_size[i] = realize(8 * PT)
            n = div_even(m.j_size[i], PT) % 2
            m.j_caption[i] = LABEL3[n]
        self.banner_scroll()

    def banner_scroll(self):
        m = self.m
        if m.direction == 6:
            m.hscroll = 1
        if m.direction == 4:
            m.hscroll = -1
        if m.direction == 8:
            m.vscroll = 1
        if m.direction == 2:
            m.vscroll = -1
        if m.text1_multiline:
            self.calls.append(["scroll", m.hscroll, m.vscroll])

    # --- dump ---
    def dump(self):
        m = self.m
        parts = []
        parts.append('"direction":%d' % m.direction)
        parts.append('"struck":[%s]' % ",".join(str(s) for s in m.struck))
        parts.append('"starttime":"%s"' % ole_to_text(m.starttime))
        parts.append('"endtime":"%s"' % ole_to_text(m.endtime))
        parts.append('"hscroll":%d' % m.hscroll)
        parts.append('"vscroll":%d' % m.vscroll)
        parts.append('"imgLurro":{"Left":%s,"Top":%s,"Width":%s,"Height":%s,"Picture":%s}' % (
            fmt_f32(m.lurro_left), fmt_f32(m.lurro_top), fmt_f32(m.lurro_w), fmt_f32(m.lurro_h),
            json.dumps(m.lurro_pic)))
        parts.append('"Picture1(0)":{"Left":%s,"Top":%s,"Visible":%s,"Enabled":%s}' % (
            fmt_f32(m.spear_left), fmt_f32(m.spear_top), jb(m.spear_visible), jb(m.spear_enabled)))
        labels = []
        for i in range(5):
            labels.append('{"Left":%s,"Top":%s,"Font.Size":%s,"Visible":%s,"Caption":"U+%04X"}' % (
                fmt_f32(m.j_left[i]), fmt_f32(m.j_top[i]), fmt_points(m.j_size[i]), jb(m.j_visible[i]),
                ord(m.j_caption[i])))
        parts.append('"Label2":[%s]' % ",".join(labels))
        parts.append('"lblLabel1":{"Caption":%s,"Visible":%s}' % (
            json.dumps(m.label1_caption, ensure_ascii=False), jb(m.label1_visible)))
        parts.append('"lblLabel2":{"Visible":%s}' % jb(m.label2_visible))
        parts.append('"lblTime":{"Caption":%s,"Visible":%s}' % (
            json.dumps(m.time_caption, ensure_ascii=False), jb(m.time_visible)))
        parts.append('"cmdRetry":{"Visible":%s}' % jb(m.retry_visible))
        parts.append('"cmdQuit":{"Visible":%s}' % jb(m.quit_visible))
        parts.append('"Text1":{"Visible":%s}' % jb(m.text1_visible))
        parts.append('"timMove":{"Enabled":%s}' % jb(m.timmove_enabled))
        parts.append('"Timer1":{"Enabled":%s}' % jb(m.timer1_enabled))
        calls = []
        for c in self.calls:
            if c[0] == "reseed":
                calls.append('["reseed"]')
            elif c[0] == "draw":
                calls.append('["draw",%s]' % fmt_double(c[1]))
            elif c[0] == "cue":
                calls.append('["cue",%s]' % json.dumps(c[1]))
            else:
                calls.append('["scroll",%d,%d]' % (c[1], c[2]))
        parts.append('"calls":[%s]' % ",".join(calls))
        self.calls = []
        return "{" + ",".join(parts) + "}"

    # --- scenario lines ---
    def run_line(self, words):
        cmd, args = words[0], words[1:]
        if self.unloaded:
            raise ScenarioError("command after quit")
        if cmd == "clock":
            need(args, 2)
            self.clock = parse_clock(args[0], args[1])
            return
        if cmd == "draws":
            if not args:
                raise ScenarioError("missing word")
            for a in args:
                r = parse_decimal(a)
                if not (0 <= r < 1):
                    raise ScenarioError("draw out of [0, 1): %s" % a)
                self.draws.append(r)
            return
        if cmd == "load":
            need(args, 0)
            if self.m is not None:
                raise ScenarioError("second load")
            self.m = Model()
            self.form_load()
            return
        if cmd not in ("swim", "swarm", "key", "press", "retry", "quit", "set", "picture", "dump"):
            raise ScenarioError("unknown command %r" % cmd)
        if self.m is None:
            raise ScenarioError("%s before load" % cmd)
        if cmd in ("swim", "swarm"):
            if len(args) > 1:
                raise ScenarioError("extra word")
            n = parse_count(args[0]) if args else 1
            for _ in range(n):
                if cmd == "swim":
                    self.timmove_timer()
                else:
                    self.timer1_timer()
        elif cmd == "key":
            need(args, 1)
            self.form_keyup(parse_int(args[0], 16))
        elif cmd == "press":
            need(args, 2)
            x = parse_single(args[0])
            y = parse_single(args[1])
            self.form_mousedown(x, y)
        elif cmd == "retry":
            need(args, 0)
            self.form_load()
        elif cmd == "quit":
            need(args, 0)
            self.unloaded = True
            self.out.append('{"unloaded":true}')
        elif cmd == "set":
            need(args, 2)
            self.run_set(args[0], args[1])
        elif cmd == "picture":
            need(args, 2)
            if args[0] != "imgLurro":
                raise ScenarioError("unknown image %r" % args[0])
            self.run_picture(args[1])
        elif cmd == "dump":
            need(args, 0)
            self.out.append(self.dump())

    def run_picture(self, src):
        if src == ARMED[0]:
            self.set_picture(*ARMED)
            return
        mo = re.fullmatch(r"([A-Za-z]+)\((\d+)\)", src)
        if not mo or mo.group(1) not in FRAME_ARRAYS:
            raise ScenarioError("unknown image %r" % src)
        n, w, h = FRAME_ARRAYS[mo.group(1)]
        k = int(mo.group(2))
        if k >= n:
            raise ScenarioError("index out of range")
        self.set_picture("%s(%d)" % (mo.group(1), k), w, h)

    def run_set(self, name, value):
        m = self.m
        if name == "direction":
            m.direction = parse_int(value, 16)
            return
        if name in ("hscroll", "vscroll"):
            setattr(m, name, parse_int(value, 32))
            return
        if name == "imgLurro.Left":
            m.lurro_left = parse_single(value)
            return
        if name == "imgLurro.Top":
            m.lurro_top = parse_single(value)
            return
        if name == "Picture1(0).Left":
            m.spear_left = parse_single(value)
            return
        if name == "Picture1(0).Top":
            m.spear_top = parse_single(value)
            return
        if name == "Picture1(0).Visible":
            m.spear_visible = parse_bool(value)
            return
        mo = re.fullmatch(r"struck\((\d+)\)", name)
        if mo:
            i = parse_index(mo.group(1))
            m.struck[i] = parse_int(value, 16)
            return
        mo = re.fullmatch(r"Label2\((\d+)\)\.(Left|Top|Font\.Size|Visible)", name)
        if mo:
            i = parse_index(mo.group(1))
            prop = mo.group(2)
            if prop == "Left":
                m.j_left[i] = parse_single(value)
            elif prop == "Top":
                m.j_top[i] = parse_single(value)
            elif prop == "Visible":
                m.j_visible[i] = parse_bool(value)
            else:
                m.j_size[i] = realize(parse_font_size(value))
            return
        raise ScenarioError("unknown name %r" % name)


def jb(b):
    return "true" if b else "false"


def need(args, n):
    if len(args) < n:
        raise ScenarioError("missing word")
    if len(args) > n:
        raise ScenarioError("extra word")


DECIMAL_RE = re.compile(r"[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?")


def parse_decimal(s):
    if not DECIMAL_RE.fullmatch(s):
        raise ScenarioError("bad number %r" % s)
    v = float(s)
    if math.isinf(v):
        raise ScenarioError("bad number %r" % s)
    return v


def parse_single(s):
    v = parse_decimal(s)
    try:
        return struct.unpack("<f", struct.pack("<f", v))[0]
    except OverflowError:
        raise ScenarioError("number out of range %r" % s)


def parse_int(s, bits):
    if not re.fullmatch(r"[+-]?\d+", s):
        raise ScenarioError("bad number %r" % s)
    v = int(s)
    if not (-(1 << (bits - 1)) <= v < (1 << (bits - 1))):
        raise ScenarioError("number out of range %r" % s)
    return v


def parse_count(s):
    if not re.fullmatch(r"\d+", s):
        raise ScenarioError("bad count %r" % s)
    return int(s)


def parse_index(s):
    i = int(s)
    if not (0 <= i <= 4):
        raise ScenarioError("index out of range")
    return i


def parse_bool(s):
    if s == "true":
        return True
    if s == "false":
        return False
    raise ScenarioError("bad boolean %r" % s)


def parse_font_size(s):
    v = parse_decimal(s)
    try:
        d = Decimal(s).quantize(Decimal("0.0001"), rounding=ROUND_HALF_EVEN)  # held with four decimals
    except ArithmeticError:
        raise ScenarioError("number out of range %r" % s)
    size = int(d * PT)
    if not (-(1 << 63) <= size < (1 << 63)):
        raise ScenarioError("number out of range %r" % s)
    return size


def parse_clock(date, time):
    mo = re.fullmatch(r"(\d{4})-(\d{2})-(\d{2})", date)
    mt = re.fullmatch(r"(\d{2}):(\d{2}):(\d{2})", time)
    if not mo or not mt:
        raise ScenarioError("bad clock")
    try:
        dt = datetime.datetime(int(mo.group(1)), int(mo.group(2)), int(mo.group(3)),
                               int(mt.group(1)), int(mt.group(2)), int(mt.group(3)))
    except ValueError:
        raise ScenarioError("bad clock")
    return ole_from_datetime(dt)


def split_line(line):
    line = line.split("#", 1)[0]
    return line.replace("\t", " ").split()


def run(text, write=None):
    """Runs a scenario; returns (dump lines, exit status, error line number or None, message)."""
    o = Oracle()
    lines = text.split("\n")
    for no, line in enumerate(lines, 1):
        if line.endswith("\r"):
            line = line[:-1]
        words = split_line(line)
        if not words:
            continue
        try:
            o.run_line(words)
        except ScenarioError as e:
            return o.out, 2, no, "line %d: %s" % (no, e)
    return o.out, 0, None, None


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: pirunamo_oracle.py [SCENARIO]\n")
        return 2
    if len(argv) == 2:
        with open(argv[1], encoding="utf-8") as f:
            text = f.read()
    else:
        text = sys.stdin.read()
    out, status, _, msg = run(text)
    sys.stdout.write("".join(line + "\n" for line in out))
    if msg:
        sys.stderr.write(msg + "\n")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
