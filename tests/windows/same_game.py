#!/usr/bin/python3
"""The Windows program under Wine plays the game the desktop window plays, through the same X
display: the same keys, typed into each as a keyboard types them (arrows, the keypad with Num Lock
off and then on, 7 8 9 / U I O / J K L, Shift held, Space), reach Form_Keyup with the same codes, as
their recordings show; presses on the sea reach Form_Mousedown where they were pressed; and the
Windows program's recording passes pirunamo-sim --check and replays in the window as recorded.

    same_game.py WINE PIRUNAMO_EXE PIRUNAMO PIRUNAMO_SIM CLOSE_WINDOW
"""
import os
import re
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

wine, windows_exe, desktop_exe, sim, close_window = sys.argv[1:6]
folder = tempfile.mkdtemp(prefix="pirunamo-windows-game-")
# Typed as the keyboard types them (XTEST, by key code), from Num Lock off, as Wine takes it to be
# when it starts: the keypad's keys once with it off, once with it on.
KEYS = ["Left", "Up", "Right", "Down", "KP_Home", "KP_Up", "KP_Prior", "KP_Left", "KP_Begin", "KP_Right", "KP_End",
        "KP_Down", "KP_Next", "KP_Insert", "KP_Delete", "Num_Lock", "KP_7", "KP_8", "KP_9", "KP_4", "KP_5", "KP_6",
        "KP_1", "KP_2", "KP_3", "KP_0", "KP_Decimal", "Num_Lock", "7", "8", "9", "u", "i", "o", "j", "k", "l",
        "Shift_L+k", "space", "a"]
PRESSES = [(60, 40), (200, 30), (320, 50)]  # on the open sea, above the jellyfish's usual places
TWIPS = 15


def fail(message):
    sys.exit(f"same_game.py: {message}")


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, check=True).stdout


# One connection for every key typed: the server forgets keys a connection typed once it closes.
keyboard = display.Display()


def type_keys(names):
    """Each key pressed and let go by its key code, as a keyboard sends it (xdotool types a keysym,
    toggling Num Lock itself to reach a keypad's); A+B with A held."""
    def send(kind, name):
        xtest.fake_input(keyboard, kind, keyboard.keysym_to_keycode(XK.string_to_keysym(name)))
        keyboard.sync()
    for name in names:
        held = name.split("+")
        for key in held:
            send(X.KeyPress, key)
        for key in reversed(held):
            send(X.KeyRelease, key)
        time.sleep(0.06)


def num_lock_on():
    """Whether the display's Num Lock is on: its light."""
    return bool(keyboard.get_keyboard_control().led_mask & 2)


def play(command, name):
    """Types the keys and presses into the game the command opens with --record, then closes it:
    the recording's text."""
    recording = os.path.join(folder, name + ".scn")
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    if num_lock_on():
        type_keys(["Num_Lock"])
    game = subprocess.Popen(command + ["--record", recording], env=env)
    try:
        window = xdotool("search", "--sync", "--all", "--name", "^ピルナモ！$").split()[0]
        time.sleep(1.0)  # the first frame, and the timers running
        xdotool("windowfocus", "--sync", window)
        type_keys(KEYS)
        for x, y in PRESSES:
            xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")
            time.sleep(0.1)
        subprocess.run(["/usr/bin/python3", close_window, window], check=True)
        game.wait(timeout=30)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    with open(recording, encoding="utf-8") as f:
        return recording, f.read()


def lines(text, word):
    return [line for line in text.split("\n") if line.split(" ")[0] == word]


def main():
    windows_recording, windows_text = play([wine, windows_exe], "windows")
    _, desktop_text = play([desktop_exe], "desktop")
    keys = lines(windows_text, "key")
    if len(keys) < len(KEYS) or keys != lines(desktop_text, "key"):
        fail(f"the keys reached Form_Keyup as {keys} under Wine and as {lines(desktop_text, 'key')} in the window")
    pressed = {f"press {x * TWIPS} {y * TWIPS}" for x, y in PRESSES}
    presses = [re.sub(r"^(press \d+ \d+).*", r"\1", line) for line in lines(windows_text, "press")]
    if not presses or not set(presses) <= pressed:
        fail(f"presses at {PRESSES} reached Form_Mousedown as {presses}")
    checked = subprocess.run([sim, "--check", windows_recording], capture_output=True, text=True)
    if checked.returncode != 0:
        fail(f"pirunamo-sim --check refused the Windows program's recording: {checked.stderr.strip()}")
    game = subprocess.Popen([desktop_exe, "--replay", windows_recording], stdout=subprocess.DEVNULL)
    try:
        window = xdotool("search", "--sync", "--all", "--name", "replay ended").split()[0]
        title = xdotool("getwindowname", window).strip()
        if "as recorded" not in title:
            fail(f"the window replayed the Windows program's recording to {title!r}")
    finally:
        game.kill()
        game.wait()
    print(f"same_game.py: {len(keys)} keys and {len(presses)} presses alike; the recording checks and replays")


main()
