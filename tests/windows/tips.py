#!/usr/bin/python3
"""The Windows program's tips under Wine, as the desktop window shows them: with the pointer at rest
over an object, its tip (the desktop window's text for it) shows after the desktop's 700 ms and not
before; none shows over the open sea or the banner; a tip goes as soon as the pointer leaves it, for
another object or out of the window. The window shows the start of a game, replayed, so that
nothing moves; the tip's X window is found by its map state, its text read by TIP_TEXT_EXE.

    tips.py WINE PIRUNAMO_EXE TIP_TEXT_EXE RECORDING
"""
import os
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import xtest

wine, windows_exe, tip_text, recording = sys.argv[1:5]
# Where the pointer rests, in client-area pixels, and the tip that shows there: none over the banner,
# whose tip never shows as it takes no press.
CASES = [((20, 165), "mailto:ronvi@example.org"),
         ((298, 243), "マウス・クリックで人魚へわたせる。"),
         ((190, 164), "矢印キー（←↑→↓）で方向替え。（テンキーも可）"),
         ((40, 235), "みどりクラゲ"),
         ((150, 60), ""),
         ((100, 280), ""),
         ((20, 165), "mailto:ronvi@example.org")]
EARLY, LATE = 0.65, 1.5  # s after the pointer comes to rest: no tip before, one by then
OUTSIDE = (900, 700)  # on the display, away from the window and its tips

screen = display.Display()
root = screen.screen().root


def fail(message):
    sys.exit(f"tips.py: {message}")


def move(x, y):
    """The pointer to the display's point, as a mouse moves it; the time it was sent."""
    xtest.fake_input(screen, X.MotionNotify, x=x, y=y)
    screen.sync()
    return time.monotonic()


def shown_tip(window):
    """The game's other window mapped on the display, a tip: its geometry, or None."""
    for child in root.query_tree().children:
        try:
            if child.id == window or child.get_attributes().map_state != X.IsViewable:
                continue
            if (child.get_wm_class() or ("",))[0] != "pirunamo.exe":
                continue
            g = child.get_geometry()
        except Exception:  # gone meanwhile
            continue
        if g.width > 1:
            return g
    return None


def tip_at(window, at, tip):
    """Rests the pointer at the client area's point: when the tip shows, and its text."""
    origin = root.translate_coords(window, 0, 0)
    sent = move(origin.x + at[0], origin.y + at[1])
    while shown_tip(window):  # the last tip, which goes as the pointer leaves it
        if time.monotonic() - sent > 0.3:
            fail(f"the last tip stayed 0.3 s after the pointer left it for {at}")
        time.sleep(0.02)
    while time.monotonic() - sent < (LATE if tip else LATE + 0.5):
        if shown_tip(window):
            shown = time.monotonic() - sent
            if shown < EARLY:
                fail(f"a tip showed {shown:.2f} s after the pointer came to rest at {at}")
            text = subprocess.run([wine, tip_text], capture_output=True, check=True).stdout.decode()
            if text != tip:
                fail(f"the tip at {at} says {text!r}, not {tip!r}")
            return shown
        time.sleep(0.02)
    if tip:
        fail(f"no tip showed at {at} within {LATE} s")
    return None


def main():
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen([wine, windows_exe, "--replay", recording], env=env, stdout=subprocess.DEVNULL)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--all", "--name", "replay ended as recorded"],
                               capture_output=True, text=True, timeout=120)
        window = int(found.stdout.split()[0])
        move(*OUTSIDE)
        time.sleep(0.5)
        delays = [tip_at(window, at, tip) for at, tip in CASES]
        left = move(*OUTSIDE)
        while shown_tip(window):
            if time.monotonic() - left > 0.5:
                fail("the tip stayed 0.5 s after the pointer left the window")
            time.sleep(0.02)
    finally:
        game.kill()
        game.wait()
    print("tips.py: tips after " + ", ".join(f"{d:.2f}" for d in delays if d) + " s, none over the sea and the banner")


main()
