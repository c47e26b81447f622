#!/usr/bin/python3
"""The page and the desktop window show the same pixels: at the start of a game, with the spear in
her hands, after the banner has scrolled, after a loss and after a win with its time text, the
page's recording so far is replayed by the desktop game (pirunamo --replay, on the test's display),
and its client area must equal the page's canvas at that moment, pixel for pixel. Pictures of both
and of their difference are kept where they differ. A headless page plays on while the desktop
replays what it has taken so far; WebKit's window shares the display, so its replays come after.

    same_pixels.py SITE PIRUNAMO [MINUTES]
"""
import base64
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import ENGINE, Page, Site  # noqa: E402
from played_game import LOST, WON, drop_spear, steer  # noqa: E402

site_dir, game_exe = sys.argv[1:3]
minutes = float(sys.argv[3]) if len(sys.argv) > 3 else 6
WIDTH, HEIGHT = 380, 323
folder = tempfile.mkdtemp(prefix="pirunamo-pixels-")


def capture(page):
    """The recording so far and the canvas, taken together between two ticks."""
    text, pixels = page.run(
        "const c = document.querySelector('canvas');"
        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let s = ''; for (let i = 0; i < d.length; i += 8192)"
        "  s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
        "return [pirunamo.recording(), btoa(s)];")
    return text, base64.b64decode(pixels)


def desktop(recording):
    """The desktop window's client area once it has replayed the recording: RGB bytes."""
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen([game_exe, "--replay", recording], env=env)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--all", "--pid", str(game.pid), "--name",
                                "replay ended"],
                               capture_output=True, text=True, timeout=600)
        window = found.stdout.split()[0]
        title = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout
        if "as recorded" not in title:
            sys.exit(f"same_pixels.py: the desktop replay of {recording} says {title.strip()!r}")
        time.sleep(0.3)  # the last repaint
        return subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "rgb:-"],
                              capture_output=True, check=True).stdout
    finally:
        game.kill()
        game.wait()


def compare(name, recording, canvas):
    path = os.path.join(folder, name + ".scn")
    with open(path, "w", encoding="utf-8") as f:
        f.write(recording)
    window = desktop(path)
    if len(window) != WIDTH * HEIGHT * 3:
        sys.exit(f"same_pixels.py: {name}: the desktop window is not {WIDTH} x {HEIGHT}")
    page_rgb = bytes(b for i, b in enumerate(canvas) if i % 4 != 3)
    differ = sum(1 for i in range(0, len(window), 3) if window[i:i + 3] != page_rgb[i:i + 3])
    print(f"same_pixels.py: {name}: {differ} pixels differ")
    if differ:
        for label, rgb in (("desktop", window), ("page", page_rgb)):
            subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "-depth", "8", "rgb:-",
                            os.path.join(folder, f"{name}-{label}.png")], input=rgb, check=True)
        subprocess.run(["compare", os.path.join(folder, f"{name}-desktop.png"),
                        os.path.join(folder, f"{name}-page.png"), os.path.join(folder, f"{name}-diff.png")])
    return differ


def main():
    deadline = time.monotonic() + minutes * 60
    shots = {}
    # One desktop window at a time, so that none covers another.
    replays = concurrent.futures.ThreadPoolExecutor(max_workers=1)
    compared = []

    def replay(name):
        compared.append(replays.submit(compare, name.replace(" ", "_"), *shots[name]))

    def take(name, page):
        if name not in shots:
            shots[name] = capture(page)
            if ENGINE != "webkit":
                replay(name)

    with Site(site_dir) as site:
        while not {"won", "lost"} <= shots.keys():
            if time.monotonic() > deadline:
                sys.exit(f"same_pixels.py: no win and loss in time; have {sorted(shots)}")
            with Page(site.url) as page:
                take("start", page)
                began = time.monotonic()
                while time.monotonic() < deadline:
                    state = page.state()
                    if not state["Timer1"]["Enabled"]:
                        result = "won" if state["lblLabel1"]["Caption"] == WON else "lost"
                        assert state["lblLabel1"]["Caption"] in (WON, LOST)
                        take(result, page)
                        break
                    if state["imgLurro"]["Picture"] == "imgyarillurro":
                        take("spear held", page)
                    if time.monotonic() - began > 2 and (state["hscroll"] or state["vscroll"]):
                        take("banner scrolled", page)
                    steer(page, state)
                    drop_spear(page, state)
                    time.sleep(0.03)
    if ENGINE == "webkit":
        for name in shots:
            replay(name)
    differ = sum(done.result() for done in compared)
    if differ:
        sys.exit(f"same_pixels.py: the page and the window differ; pictures in {folder}")


main()
