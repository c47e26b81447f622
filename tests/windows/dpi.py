#!/usr/bin/python3
"""The Windows program at the monitor's scale under Wine: at 125 % its client area keeps 380 x 323
pixels, and at 150 %, 175 % and 200 % it takes 760 x 646, each pixel of the field as 2 x 2 device
pixels (nearest neighbour), opening at its place scaled too. Run on a display of its own, big enough
for the doubled window at its place.

    dpi.py WINE PIRUNAMO_EXE RECORDING
"""
import os
import subprocess
import sys
import tempfile
import time

wine, exe, recording = sys.argv[1:4]
WIDTH, HEIGHT = 380, 323
OPEN_LEFT, OPEN_TOP = 148, 199
# Windows' DPI for each scale, and the whole factor the field is drawn at.
SCALES = [(96, 1), (120, 1), (144, 2), (168, 2), (192, 2)]


def fail(message):
    sys.exit(f"dpi.py: {message}")


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


def capture(env):
    """The window's place, size and client area (RGB bytes) once its replay has ended."""
    game = subprocess.Popen([wine, exe, "--replay", recording], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        window = run("xdotool", "search", "--sync", "--all", "--name", "replay ended", env=env,
                     timeout=120).stdout.split()[0]
        time.sleep(0.3)
        info = run("xwininfo", "-id", window, env=env).stdout
        field = {k: int(info.split(k + ":")[1].split()[0]) for k in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        rgb = subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "rgb:-"], env=env,
                             capture_output=True, check=True).stdout
        return field, rgb
    finally:
        game.kill()
        game.wait()
        while run("xdotool", "search", "--name", "replay ended", env=env).stdout:
            time.sleep(0.05)


def main():
    folder = tempfile.mkdtemp(prefix="pirunamo-windows-dpi-")
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        env = dict(os.environ, DISPLAY=":" + xvfb.stdout.readline().decode().strip(),
                   PIRUNAMO_WINEPREFIX=os.path.join(folder, "wine"))
        base = None
        for dpi, factor in SCALES:
            run(wine, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                str(dpi), "/f", env=env, check=True)
            field, rgb = capture(env)
            place = (field["Absolute upper-left X"], field["Absolute upper-left Y"], field["Width"], field["Height"])
            want = (OPEN_LEFT * factor, OPEN_TOP * factor, WIDTH * factor, HEIGHT * factor)
            print(f"dpi.py: {dpi * 100 // 96} %: client area at {place[:2]}, {place[2]} x {place[3]}")
            if place != want:
                fail(f"at {dpi * 100 // 96} % the client area is {place}, not {want}")
            if base is None:
                base = rgb
                continue
            width = WIDTH * factor
            differ = sum(1 for y in range(HEIGHT * factor) for x in range(width)
                         if rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
                         != base[((y // factor) * WIDTH + x // factor) * 3:((y // factor) * WIDTH + x // factor) * 3 + 3])
            if differ:
                fail(f"at {dpi * 100 // 96} %, {differ} device pixels are not the field's pixel scaled by whole pixels")
    finally:
        xvfb.kill()
        xvfb.wait()


main()
