#!/usr/bin/python3
"""The Windows program under Wine and the desktop window show the same pixels: each recording of a
moment (the start of a game, the spear in her hands, the banner scrolled, a loss, a win) is replayed
by both on the tests' display, and their client areas must be equal, pixel for pixel, once each says
its replay ended as recorded. Pictures of both and of their difference are kept where they differ.

    same_pixels.py WINE PIRUNAMO_EXE PIRUNAMO MOMENTS_FOLDER
"""
import glob
import os
import subprocess
import sys
import tempfile
import time

wine, windows_exe, desktop_exe, moments = sys.argv[1:5]
WIDTH, HEIGHT = 380, 323
folder = tempfile.mkdtemp(prefix="pirunamo-windows-pixels-")


def fail(message):
    sys.exit(f"same_pixels.py: {message}")


def settled(window):
    """The window's RGB bytes once two captures a moment apart agree: the title may change before
    the last repaint reaches the display, later still on a busy machine."""
    shot = None
    for _ in range(40):
        time.sleep(0.25)
        last, shot = shot, subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "rgb:-"],
                                          capture_output=True, check=True).stdout
        if shot == last:
            return shot
    fail(f"window {window} kept changing for 10 s after its replay ended")


def client_area(command, recording):
    """The client area of the window the command opens, once its replay of the recording has ended
    as recorded: RGB bytes."""
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen(command + ["--replay", recording], env=env, stdout=subprocess.DEVNULL)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--all", "--name", "replay ended"],
                               capture_output=True, text=True, timeout=120)
        window = found.stdout.split()[0]
        title = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout
        if "as recorded" not in title:
            fail(f"{command[-1]} replayed {recording} to {title.strip()!r}")
        return settled(window)
    finally:
        game.kill()
        game.wait()
        # Gone before the next replay's window is looked for.
        while subprocess.run(["xdotool", "search", "--name", "replay ended"], capture_output=True).stdout:
            time.sleep(0.05)


def main():
    recordings = sorted(glob.glob(os.path.join(moments, "*.scn")))
    if len(recordings) < 5:
        fail(f"only {len(recordings)} moments in {moments}")
    differing = 0
    for recording in recordings:
        name = os.path.splitext(os.path.basename(recording))[0]
        shots = {"windows": client_area([wine, windows_exe], recording),
                 "desktop": client_area([desktop_exe], recording)}
        for label, rgb in shots.items():
            if len(rgb) != WIDTH * HEIGHT * 3:
                fail(f"{name}: the {label} window is not {WIDTH} x {HEIGHT}")
        a, b = shots["windows"], shots["desktop"]
        differ = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
        print(f"same_pixels.py: {name}: {differ} pixels differ")
        if differ:
            differing += 1
            for label, rgb in shots.items():
                subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "-depth", "8", "rgb:-",
                                os.path.join(folder, f"{name}-{label}.png")], input=rgb, check=True)
            subprocess.run(["compare", os.path.join(folder, f"{name}-windows.png"),
                            os.path.join(folder, f"{name}-desktop.png"), os.path.join(folder, f"{name}-diff.png")])
    if differing:
        fail(f"the Windows program and the window differ at {differing} moments; pictures in {folder}")


main()
