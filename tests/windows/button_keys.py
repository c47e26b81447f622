#!/usr/bin/python3
"""The Windows program's もう一度 and 終わる by keyboard under Wine, as in the desktop window: once a
game is lost they show with the window keeping the focus, so Enter and Space click neither; Tab
(Shift+Tab back) moves the focus through the window, 終わる and もう一度, and so does an arrow from
a focused button (Left and Up back); Space clicks the focused button as it comes up, Enter as it goes
down. Space on もう一度 starts a new game, and Enter on 終わる closes the window with status 0, the
recording ending with the quit.

    button_keys.py WINE PIRUNAMO_EXE
"""
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

wine, windows_exe = sys.argv[1:3]
WIDTH = 380
QUIT_FACE = [(316, 276), (350, 276), (316, 296)]  # 終わる's face, where the banner lies in a game
FACE = b"\xef\xef\xef"

keyboard = display.Display()  # one connection for every key: the server forgets a closed one's keys


def fail(message):
    sys.exit(f"button_keys.py: {message}")


def key(name, kind=None):
    """A key by its key code, as a keyboard sends it: pressed and let go, or only one of those."""
    code = keyboard.keysym_to_keycode(XK.string_to_keysym(name))
    for k in [kind] if kind else [X.KeyPress, X.KeyRelease]:
        xtest.fake_input(keyboard, k, code)
        keyboard.sync()
    time.sleep(0.1)


def type_keys(names):
    """Keys typed in turn; A+B with A held."""
    for name in names:
        held = name.split("+")
        for k in held:
            key(k, X.KeyPress)
        for k in reversed(held):
            key(k, X.KeyRelease)


def buttons_show(window):
    rgb = subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    return all(rgb[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3] == FACE for x, y in QUIT_FACE)


def wait_until(what, test, seconds):
    end = time.monotonic() + seconds
    while not test():
        if time.monotonic() > end:
            fail(f"{what} within {seconds} s")
        time.sleep(0.2)


def recorded(recording):
    """The recording's lines so far (the program writes them out each second)."""
    time.sleep(1.3)
    with open(recording, encoding="utf-8") as f:
        return f.read().split("\n")


def main():
    recording = os.path.join(tempfile.mkdtemp(prefix="pirunamo-windows-buttons-"), "game.scn")
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen([wine, windows_exe, "--record", recording], env=env)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--all", "--name", "^ピルナモ！$"],
                                capture_output=True, text=True, timeout=120).stdout.split()[0]
        time.sleep(1.0)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        # Left alone, she is eaten.
        wait_until("no game was lost", lambda: buttons_show(window), 120)
        type_keys(["Return", "space"])
        if not buttons_show(window) or {"retry", "quit"} & set(recorded(recording)):
            fail("Enter or Space clicked a button when the window had the focus")

        # The window, 終わる, もう一度: Space on it clicks as it comes up.
        type_keys(["Tab", "Tab"])
        key("space", X.KeyPress)
        time.sleep(0.4)
        if not buttons_show(window):
            fail("Space clicked もう一度 as it went down")
        key("space", X.KeyRelease)
        wait_until("Space on もう一度 started no game", lambda: not buttons_show(window), 5)
        if "retry" not in recorded(recording):
            fail("the new game is not もう一度's: the recording has no retry")

        wait_until("the second game was not lost", lambda: buttons_show(window), 120)
        # Back from the window to もう一度, then Left to 終わる: Enter on it quits as it goes down.
        type_keys(["Shift_L+Tab", "Left"])
        key("Return", X.KeyPress)
        try:
            status = game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("Enter on 終わる did not close the window")
        finally:
            key("Return", X.KeyRelease)
        if status != 0:
            fail(f"the program ended with status {status} after 終わる")
        ending = recorded(recording)[-3:]
        if ending[-2:] != ["quit", ""]:
            fail(f"the recording does not end with the quit: {ending}")
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    print("button_keys.py: Tab, Shift+Tab and Left reach the buttons; Space on もう一度 began a game as it came "
          "up, Enter on 終わる closed the window as it went down, with status 0")


main()
