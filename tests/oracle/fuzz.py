#!/usr/bin/env python3
"""Random scenarios run through pirunamo-sim and the oracle; their dumps are compared field by field.

Usage: fuzz.py --sim COMMAND [--count N] [--seed S] [--out DIR] [--keep-going]
"""
import argparse
import datetime
import json
import math
import os
import random
import re
import struct
import shlex
import subprocess
import sys

sys.dont_write_bytecode = True  # keeps the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pirunamo_oracle as oracle  # noqa: E402

TABLE_KEYS = [103, 55, 38, 104, 56, 105, 57, 37, 100, 85, 39, 102, 79, 97, 74, 40, 98, 75, 99, 76, 101, 73]
OTHER_KEYS = [0, 1, 13, 16, 17, 18, 27, 32, 65, 90, 96, 106, 110, 112, 186, 255, 300, 1000, 32767, -1, -32768,
              58, 54, 72, 86, 77]
FRAME_SOURCES = (["%s(%d)" % (a, k) for a, (n, _, _) in oracle.FRAME_ARRAYS.items() for k in range(n)]
                 + ["imgyarillurro"])


def num(v):
    """A decimal text for a number, in forms that any decimal reader takes."""
    if isinstance(v, str):
        return v
    if isinstance(v, int) or (isinstance(v, float) and v == int(v) and abs(v) < 1e15):
        return str(int(v))
    return repr(float(v))


class Gen:
    def __init__(self, rnd):
        self.r = rnd
        self.lines = []
        self.o = oracle.Oracle()
        self.lineno = 0
        self.dead = False
        self.now = datetime.datetime(2000, 1, 1)

    # executes a line on the oracle too, so that later lines can aim at the current scene
    def emit(self, line):
        if self.dead:
            return
        self.lines.append(line)
        words = oracle.split_line(line)
        if not words:
            return
        try:
            self.o.run_line(words)
        except oracle.ScenarioError:
            self.dead = True

    def draw_value(self):
        r = self.r
        x = r.random()
        if x < 0.08:
            return "0"
        if x < 0.16:
            return "0.9999999999999999"
        if x < 0.2:
            return repr(1 - 2.0 ** -r.randint(20, 53))
        if x < 0.3:
            return r.choice(["0.5", "0.25", "0.75", "0.1", "0.2", "0.3", "0.4", "0.6", "0.7", "0.8", "0.9",
                             "0.125", "0.875", "0.4444444444444444", "0.5555555555555556"])
        if x < 0.6:
            return "%.3f" % (r.randrange(1000) / 1000)
        return repr(r.random())

    def ensure_draws(self, n):
        have = len(self.o.draws)
        if have >= n:
            return
        want = n - have + self.r.randint(0, 10)
        while want > 0:
            k = min(want, 40)
            self.emit("draws " + " ".join(self.draw_value() for _ in range(k)))
            want -= k

    def clock_line(self):
        r = self.r
        x = r.random()
        if x < 0.6:
            self.now += datetime.timedelta(seconds=r.choice([0, 1, 1, 2, 30, 59, 60, 61, 3600, 3723,
                                                            r.randint(0, 5000)]))
        elif x < 0.7:
            self.now -= datetime.timedelta(seconds=r.randint(1, 90000))
        elif x < 0.8:
            self.now += datetime.timedelta(hours=r.choice([24, 25, 48, 23]), seconds=r.randint(0, 3))
        elif x < 0.9:
            self.now = datetime.datetime(self.now.year, self.now.month, self.now.day, 23, 59,
                                         r.randint(0, 59))
        else:
            self.now = datetime.datetime(r.randint(1900, 2100), r.randint(1, 12), r.randint(1, 28),
                                         r.randint(0, 23), r.randint(0, 59), r.randint(0, 59))
        if self.now.year < 1900:
            self.now = datetime.datetime(1950, 1, 1)
        if self.now.year > 9000:
            self.now = datetime.datetime(2050, 1, 1)
        self.emit("clock " + self.now.strftime("%Y-%m-%d %H:%M:%S"))

    def jitter(self, base):
        r = self.r
        return base + r.choice([0, 0, 0, 1, -1, 0.5, -0.5, 0.25, -0.25, 0.0001, -0.0001, 10, -10, 30, -30,
                                r.uniform(-60, 60)])

    def m(self):
        return self.o.m

    def press(self):
        r = self.r
        m = self.m()
        x = r.random()
        if x < 0.4:
            # lands next to her after one step: pick-up box edges included
            dx = r.choice([-50, -49.5, -49, 0, 100, 200, 249, 249.5, 250, r.uniform(-60, 260)])
            dy = r.choice([50, 50.5, 51, 150, 200, 349, 349.5, 350, r.uniform(40, 360)])
            if r.random() < 0.5:
                dx += {6: 40, 4: -40, 9: 40, 3: 40, 7: -40, 1: -40}.get(m.direction, 0 if m.direction in (8, 2) else 40)
                dy += {8: -40, 2: 40, 9: -40, 3: 40, 7: -40, 1: 40}.get(m.direction, 0)
            X, Y = m.lurro_left + dx, m.lurro_top + dy - 30
        elif x < 0.7:
            X = r.choice(["-0", 0, -1, 1, 0.5, -0.5, r.uniform(-500, 0), 5700, 5701, r.uniform(5700, 9000),
                          r.uniform(0, 5700)])
            Y = r.choice([0, -1, 3469, 3469.5, 3470, 3470.5, 3495, 3499, 3499.5, 3499.99, 3500, 3500.01, 3501,
                          3529, 3530, 3531, -30, r.uniform(3400, 3600), r.uniform(-500, 0),
                          r.uniform(5700, 8000)])
        else:
            X = r.uniform(-1000, 7000)
            Y = r.uniform(-1000, 6000)
            if r.random() < 0.5:
                X, Y = round(X), round(Y)
            else:
                X, Y = round(X, r.randint(0, 3)), round(Y, r.randint(0, 3))
        self.emit("press %s %s" % (num(X), num(Y)))

    def set_edge_place(self):
        r = self.r
        x = r.random()
        if x < 0.3:
            if r.random() < 0.1:
                self.emit("set imgLurro.Left -0")
            else:
                self.emit("set imgLurro.Left %s" % num(self.jitter(r.choice([0, 40, 4740, 4830, 4700, 4790, 5700]))))
        elif x < 0.6:
            self.emit("set imgLurro.Top %s" % num(self.jitter(r.choice([0, 40, 2365, 1885, 2230, 2185, 1840,
                                                                         2845, 2222.5]))))
        elif x < 0.7:
            self.emit("set imgLurro.Left %s" % num(r.uniform(-2000, 8000)))
        elif x < 0.8:
            self.emit("set imgLurro.Top %s" % num(r.uniform(-2000, 6000)))
        elif x < 0.9:
            self.emit("set Picture1(0).Top %s" % num(self.jitter(r.choice([3470, 3500, 3530, 0]))))
        else:
            self.emit("set Picture1(0).Left %s" % num(self.jitter(r.choice([0, 4320, 5700]))))

    def set_jelly(self):
        """Places a jellyfish around the eat box or the strike box of the mermaid, sizes at the thresholds."""
        r = self.r
        m = self.m()
        i = r.randrange(5)
        live = sum(1 for s in m.struck if s == 0)
        speed = 300 - 50 * live
        x = r.random()
        if x < 0.5:
            # eat box after the chase of the next swarm tick
            t_top = m.lurro_top - r.choice([100, 100.5, 101, 99.5, 400, 699, 699.5, 700, 700.5,
                                            r.uniform(80, 720)])
            t_left = m.lurro_left - r.choice([40, 40.5, 41, 39.5, 340, 639, 639.5, 640, 640.5,
                                              r.uniform(20, 660)])
            p_left = t_left - speed
            size = r.choice([59.25, 60, 60.75, 71.25, 72, 72.75, 8.25, 9, 8.25]) - 0.75
            self.emit("set Label2(%d).Top %s" % (i, num(t_top)))
            self.emit("set Label2(%d).Left %s" % (i, num(p_left)))
            self.emit("set Label2(%d).Font.Size %s" % (i, num(size)))
        else:
            # strike box around her
            self.emit("set Label2(%d).Left %s" % (i, num(m.lurro_left + r.choice([-600, -599.5, -599, -300, 0,
                                                                                   199, 199.5, 200,
                                                                                   r.uniform(-620, 220)]))))
            self.emit("set Label2(%d).Top %s" % (i, num(m.lurro_top + r.choice([-600, -599.5, -599, -300, 0,
                                                                                 199, 199.5, 200,
                                                                                 r.uniform(-620, 220)]))))
            self.emit("set Label2(%d).Font.Size %s" % (i, num(r.choice([19.5, 20, 20.25, 21, 30, 48, 9, 8.25,
                                                                         r.choice([18, 19, 19.9, 20.1, 20.2])]))))

    def setup_strike(self):
        """Most jellyfish struck, one in reach, and the spear dropped to be picked up on the next key release."""
        r = self.r
        m = self.m()
        i = r.randrange(5)
        for j in range(5):
            if j != i and r.random() < 0.85:
                self.emit("set struck(%d) 1" % j)
        self.emit("set Label2(%d).Left %s" % (i, num(m.lurro_left + r.choice([-599, -300, 0, 199, 199.5]))))
        self.emit("set Label2(%d).Top %s" % (i, num(m.lurro_top + r.choice([-599, -300, 0, 199, 199.5]))))
        self.emit("set Label2(%d).Font.Size %s" % (i, num(r.choice([20.25, 21, 30, 48, 20]))))
        self.emit("press %s %s" % (num(m.lurro_left + r.choice([0, 100, 200])),
                                   num(m.lurro_top + r.choice([100, 170, 250]))))
        self.ensure_draws(30)
        for _ in range(r.randint(1, 4)):
            self.emit("key %d" % r.choice(TABLE_KEYS + OTHER_KEYS))

    def near(self, x):
        """A single-precision value a few units in the last place from x, printed so that it reads back exactly."""
        bits = struct.unpack("<i", struct.pack("<f", oracle.f32(x)))[0]
        bits += self.r.choice([-3, -2, -1, -1, 0, 0, 1, 1, 2, 3])
        v = struct.unpack("<f", struct.pack("<i", bits))[0]
        return oracle.fmt_f32(v)

    def precision(self):
        """Places with many fractional digits, right at the limits of the pick-up, strike and eat tests."""
        r = self.r
        mag = r.choice([1, 10, 1000, 3000, 100000])
        self.emit("set imgLurro.Left %s" % self.near(r.uniform(-mag, mag)))
        self.emit("set imgLurro.Top %s" % self.near(r.uniform(-mag, mag)))
        m = self.m()
        ml, mt = m.lurro_left, m.lurro_top
        x = r.random()
        if x < 0.4:
            sl = ml + 100 + r.choice([-150, 150])
            st = mt + 200 + r.choice([-150, 150, 0]) - 30
            self.emit("press %s %s" % (self.near(sl), self.near(st)))
            if r.random() < 0.5:
                self.emit("press %s %s" % (self.near(ml + 100), self.near(mt + 200 - 30 + r.choice([-150, 150]))))
            i = r.randrange(5)
            self.emit("set Label2(%d).Left %s" % (i, self.near(ml + 100 - 300 + r.choice([-400, 400, 0]))))
            self.emit("set Label2(%d).Top %s" % (i, self.near(mt + 100 - 300 + r.choice([-400, 400, 0]))))
            self.emit("set Label2(%d).Font.Size 48" % i)
            self.ensure_draws(30)
            self.emit("key %d" % r.choice([0, 32, 37]))
        else:
            i = r.randrange(5)
            speed = 300 - 50 * sum(1 for s in m.struck if s == 0)
            self.emit("set struck(%d) 0" % i)
            speed = 300 - 50 * sum(1 for s in m.struck if s == 0)
            self.emit("set Label2(%d).Top %s" % (i, self.near(mt - 400 + r.choice([-300, 300, 0]))))
            self.emit("set Label2(%d).Left %s" % (i, self.near(ml - 340 + r.choice([-300, 300, 0]) - speed)))
            self.emit("set Label2(%d).Font.Size 66" % i)
            self.ensure_draws(30)
            self.emit("swarm")

    def set_other(self):
        r = self.r
        x = r.random()
        i = r.randrange(5)
        if x < 0.2:
            self.emit("set direction %d" % r.choice([1, 2, 3, 4, 6, 7, 8, 9, 0, 5, 10, -1, 32767]))
        elif x < 0.4:
            self.emit("set struck(%d) %d" % (i, r.choice([0, 1, 1, 1, 2, -1])))
        elif x < 0.5:
            self.emit("set %s %d" % (r.choice(["hscroll", "vscroll"]), r.choice([-1, 0, 1, 5, -7])))
        elif x < 0.6:
            self.emit("set Picture1(0).Visible %s" % r.choice(["true", "false"]))
        elif x < 0.7:
            self.emit("set Label2(%d).Visible %s" % (i, r.choice(["true", "false"])))
        elif x < 0.85:
            v = r.choice([8, 8.25, 9, 9.25, 9.75, 10, 12.5, 20, 20.25, 48, 49, 60, 60.75, 72, 72.75, 73,
                          round(r.uniform(1, 150), r.randint(0, 4))])
            self.emit("set Label2(%d).Font.Size %s" % (i, num(v)))
        else:
            self.emit("set Label2(%d).%s %s" % (i, r.choice(["Left", "Top"]),
                                                  num(r.choice([-1000, 0, 5700, 6399, 2844, r.uniform(-3000, 9000),
                                                                round(r.uniform(-3000, 9000), 2)]))))

    def malformed(self):
        r = self.r
        self.emit(r.choice([
            "swimm", "swim 1 2", "swim x", "key", "key 1 2", "key abc", "press 1", "press 1 2 3", "press a 1",
            "set direction", "set nothing 1", "set struck(5) 1", "set Label2(5).Left 1", "set Label2(0).Color 1",
            "set Picture1(0).Visible yes", "picture imgLurro imgUPLurro(4)", "picture imgLurro nothing",
            "picture imgFoo imgUPLurro(0)", "draws 1", "draws -0.1", "draws x", "clock 2000-13-01 00:00:00",
            "clock 2000-01-01", "clock 2000-01-01 24:00:00", "load", "dump 1", "retry now", "frobnicate",
            "set direction 40000", "set imgLurro.Left 1e39",
        ]))

    def action(self):
        r = self.r
        x = r.random()
        if x < 0.18:
            n = r.choice([1, 1, 2, 3, 5, 10, 20, 50, 100, 200])
            self.ensure_draws(n * 3 + 20)
            self.emit("swim %d" % n if n != 1 or r.random() < 0.5 else "swim")
        elif x < 0.34:
            n = r.choice([1, 1, 2, 3, 5, 10, 20, 50, 86, 100, 200])
            self.ensure_draws(min(n, 40) * 2 + 20)
            self.emit("swarm %d" % n if n != 1 or r.random() < 0.5 else "swarm")
        elif x < 0.42:
            # the two timers interleaved at their intervals (30 and 50 ms)
            self.ensure_draws(60)
            t = 0
            for _ in range(r.randint(5, 40)):
                t += 10
                if t % 30 == 0:
                    self.emit("swim")
                if t % 50 == 0:
                    self.emit("swarm")
        elif x < 0.54:
            self.ensure_draws(30)
            self.emit("key %d" % (r.choice(TABLE_KEYS) if r.random() < 0.7 else r.choice(OTHER_KEYS)))
        elif x < 0.64:
            self.press()
        elif x < 0.67:
            self.ensure_draws(30)
            self.emit("retry")
        elif x < 0.74:
            self.set_edge_place()
        elif x < 0.81:
            self.set_jelly()
        elif x < 0.84:
            self.set_other()
        elif x < 0.86:
            self.setup_strike() if r.random() < 0.5 else self.precision()
        elif x < 0.89:
            self.emit("picture imgLurro %s" % r.choice(FRAME_SOURCES))
        elif x < 0.92:
            self.clock_line()
        else:
            self.emit("dump")
        if r.random() < 0.25:
            self.emit("dump")
        if r.random() < 0.03:
            self.emit(r.choice(["", "# a comment", "   ", "\tdump\t# tab", "dump # trailing"]))


def generate(seed):
    r = random.Random(seed)
    g = Gen(r)
    if r.random() < 0.5:
        g.clock_line()
    g.ensure_draws(r.randint(1, 30))
    if r.random() < 0.1:
        g.emit(r.choice(["dump", "swim", "key 37", "retry"]))  # before load: an error
    g.emit("load")
    g.emit("dump")
    steps = r.randint(10, 120)
    bad_at = r.randrange(steps) if r.random() < 0.04 else -1
    for k in range(steps):
        if g.dead:
            break
        if k == bad_at:
            g.malformed()
        else:
            g.action()
    g.emit("dump")
    if r.random() < 0.1:
        g.emit("quit")
        if r.random() < 0.5:
            g.emit("dump")
    return "\n".join(g.lines) + "\n"


# --- comparison ---

def parse_dump(line):
    return json.loads(line, object_pairs_hook=lambda pairs: ("obj", pairs),
                      parse_float=lambda s: ("num", s), parse_int=lambda s: ("num", s))


def diff(a, b, path):
    """First difference between two parsed dumps, or None."""
    if isinstance(a, tuple) and a[0] == "obj":
        if not (isinstance(b, tuple) and b[0] == "obj"):
            return path, a, b
        ka = [k for k, _ in a[1]]
        kb = [k for k, _ in b[1]]
        if ka != kb:
            return path + " (keys)", ka, kb
        for (k, va), (_, vb) in zip(a[1], b[1]):
            d = diff(va, vb, path + "." + k if path else k)
            if d:
                return d
        return None
    if isinstance(a, tuple) and a[0] == "num":
        if not (isinstance(b, tuple) and b[0] == "num"):
            return path, a, b
        fa, fb = float(a[1]), float(b[1])
        if fa == fb and math.copysign(1.0, fa) != math.copysign(1.0, fb):
            return path + " (sign of zero)", a[1], b[1]
        if fa != fb:
            if oracle.f32(fa) == oracle.f32(fb) and "calls" not in path:
                return path + " (same single, other text)", a[1], b[1]
            return path, a[1], b[1]
        return None
    if isinstance(a, list):
        if not isinstance(b, list) or len(a) != len(b):
            return path + " (length)", a, b
        for i, (va, vb) in enumerate(zip(a, b)):
            d = diff(va, vb, "%s[%d]" % (path, i))
            if d:
                return d
        return None
    if a != b:
        return path, a, b
    return None


def show(v):
    if isinstance(v, tuple) and v[0] == "num":
        return v[1]
    return json.dumps(strip(v), ensure_ascii=False)


def strip(v):
    if isinstance(v, tuple) and v[0] == "obj":
        return {k: strip(x) for k, x in v[1]}
    if isinstance(v, tuple) and v[0] == "num":
        return float(v[1])
    if isinstance(v, list):
        return [strip(x) for x in v]
    return v


def compare(sim, text):
    try:
        p = subprocess.run(shlex.split(sim), input=text.encode("utf-8"), capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return "sim timed out"
    s_out = p.stdout.decode("utf-8", "replace").splitlines()
    s_err = p.stderr.decode("utf-8", "replace")
    o_out, o_status, o_line, o_msg = oracle.run(text)
    if p.returncode != o_status:
        return "exit status: sim %d, oracle %d (sim stderr %r; oracle %r)" % (p.returncode, o_status,
                                                                               s_err.strip(), o_msg)
    if o_status != 0:
        mo = re.match(r"line (\d+):", s_err)
        s_line = int(mo.group(1)) if mo else None
        if s_line != o_line:
            return "error line: sim %r, oracle %r (sim stderr %r; oracle %r)" % (s_line, o_line, s_err.strip(),
                                                                                 o_msg)
    for k in range(max(len(s_out), len(o_out))):
        if k >= len(s_out) or k >= len(o_out):
            return "number of output lines: sim %d, oracle %d" % (len(s_out), len(o_out))
        try:
            a = parse_dump(s_out[k])
        except ValueError as e:
            return "output %d of sim is not JSON: %s: %r" % (k + 1, e, s_out[k][:200])
        b = parse_dump(o_out[k])
        d = diff(a, b, "")
        if d:
            return "output %d, field %s: sim %s, oracle %s" % (k + 1, d[0], show(d[1]), show(d[2]))
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sim", required=True)
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="/tmp/pirunamo-fuzz")
    ap.add_argument("--keep-going", action="store_true", help="go on after a disagreement")
    args = ap.parse_args()
    passed = failed = 0
    for k in range(args.count):
        seed = args.seed * 1000003 + k
        text = generate(seed)
        res = compare(args.sim, text)
        if res is None:
            passed += 1
            continue
        failed += 1
        os.makedirs(args.out, exist_ok=True)
        path = os.path.join(args.out, "scenario-%d.txt" % seed)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("DISAGREE %s: %s" % (path, res))
        if not args.keep_going:
            break
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
