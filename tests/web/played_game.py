#!/usr/bin/python3
"""A game played in the page as a player would: keys that steer, presses that drop the spear beside
the mermaid so that she picks it up, games played until one is lost and one is won, もう一度 between
them, then 終わる. The page must then show its ended screen, and its recording must pass
pirunamo-sim --check.

    played_game.py SITE PIRUNAMO_SIM [MINUTES]
"""
import math
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import Page, Site  # noqa: E402

TWIPS = 15  # to the pixel
RETRY = (244, 264)  # the buttons' centres, in pixels
QUIT = (344, 296)
CREDIT = (120, 2400, 1695, 735)  # Label1, which takes presses, in twips
WON, LOST = "人魚は救われました。", "人魚は食われました。"
# The keys that set each direction: the letters and digits of the main keyboard.
STEER = {7: "Digit7", 8: "Digit8", 9: "Digit9", 4: "KeyU", 6: "KeyO", 1: "KeyJ", 2: "KeyK", 3: "KeyL"}


def fail(message):
    sys.exit(f"played_game.py: {message}")


def inside(x, y, rect):
    left, top, width, height = rect
    return left <= x < left + width and top <= y < top + height


def free(state, x, y):
    """Whether a press at (x, y) twips reaches the window's handler: no visible object takes it."""
    m = state["imgLurro"]
    if inside(x, y, (m["Left"], m["Top"], m["Width"], m["Height"])) or inside(x, y, CREDIT):
        return False
    spear = state["Picture1(0)"]
    if spear["Visible"] and spear["Enabled"] and inside(x, y, (spear["Left"], spear["Top"], 810, 105)):
        return False
    return not any(j["Visible"] and inside(x, y, (j["Left"], j["Top"], j["Font.Size"] * 20, j["Font.Size"] * 20))
                   for j in state["Label2"])


def steer(page, state):
    """Turns her toward the largest live jellyfish, so that her spear meets it."""
    live = [j for j, s in zip(state["Label2"], state["struck"])
            if not s and j["Visible"] and j["Font.Size"] > 12 and -300 < j["Left"] < 5400]
    if not live:
        return
    target = max(live, key=lambda j: j["Font.Size"])
    m = state["imgLurro"]
    dx = target["Left"] + 300 - (m["Left"] + 100)
    dy = target["Top"] + 300 - (m["Top"] + 100)
    if abs(dy) > 150:
        want = (7 if dx < 0 else 9) if dy < 0 else (1 if dx < 0 else 3)
        if abs(dx) <= 300:
            want = 8 if dy < 0 else 2
    else:
        want = 4 if dx < 0 else 6
    if want != state["direction"]:
        page.key(STEER[want])


def drop_spear(page, state):
    """A press just left of her, where the sinking spear is hers to pick up."""
    m = state["imgLurro"]
    x = math.ceil((m["Left"] - 49) / TWIPS)
    if x * TWIPS >= m["Left"] or x < 0:
        return
    for dy in (200, 140, 260, 80):
        y = math.ceil((m["Top"] + dy) / TWIPS)
        if 0 <= y < 323 and free(state, x * TWIPS, y * TWIPS):
            page.press(x, y)
            return


def play_one(page, deadline):
    """Plays until the game ends; returns its message and whether she ever held the spear."""
    armed = False
    while time.monotonic() < deadline:
        state = page.state()
        if not state["Timer1"]["Enabled"]:
            return state["lblLabel1"]["Caption"], armed
        armed = armed or state["imgLurro"]["Picture"] == "imgyarillurro"
        steer(page, state)
        drop_spear(page, state)
        time.sleep(0.03)
    fail("no game ended in time")


def main():
    site_dir, sim = sys.argv[1:3]
    minutes = float(sys.argv[3]) if len(sys.argv) > 3 else 4
    with Site(site_dir) as site, Page(site.url) as page:
        if page.query("return document.title") != "ピルナモ！":
            fail(f"the page's title is {page.query('return document.title')!r}")
        # Keys from each part of the key table reach Form_Keyup with the desktop's key codes (the
        # direction each sets may be turned at once by an edge, as the rules say).
        for code, key_code in (("ArrowLeft", 37), ("Digit9", 57), ("KeyJ", 74), ("ArrowDown", 40)):
            page.key(code)
            keys = [line for line in page.recording().splitlines() if line.startswith("key ")]
            if not keys or keys[-1] != f"key {key_code}":
                fail(f"{code} reached the game as {keys[-1:]}, not key {key_code}")
        deadline = time.monotonic() + minutes * 60
        seen, games, armed = set(), 0, False
        while True:
            message, held = play_one(page, deadline)
            games += 1
            armed = armed or held
            seen.add(message)
            print(f"played_game.py: game {games}: {message}")
            # The status line announces the result and the time, in both languages.
            said = page.query("return document.querySelector('#message').innerText")
            english = "saved" if message == WON else "eaten"
            if not (message in said and "かかった時間は" in said and english in said and "took" in said):
                fail(f"the status line said {said!r} for {message}")
            if seen == {WON, LOST}:
                break  # 終わる is shown beside もう一度 only while a game's result is
            page.press(*RETRY)
            if not page.state()["Timer1"]["Enabled"]:
                fail("もう一度 did not start a new game")
        if not armed:
            fail("she never held the spear")
        page.press(*QUIT)
        ended = page.run("const e = document.querySelector('#ended');"
                         "return e && getComputedStyle(e).display !== 'none' ? e.innerText : null")
        if not ended:
            fail("終わる did not show the ended screen")
        folder = tempfile.mkdtemp(prefix="pirunamo-web-")
        path = os.path.join(folder, "page.scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(page.recording())
        check = subprocess.run([sim, "--check", path], capture_output=True, text=True)
        sys.stdout.write(check.stdout + check.stderr)
        if check.returncode != 0:
            fail(f"the page's recording failed pirunamo-sim --check; it is kept in {path}")
        print(f"played_game.py: {games} games, the recording ({os.path.getsize(path)} bytes) checks")
        # The ended screen's own button starts a new game.
        page.click("#ended button")
        if not page.state()["Timer1"]["Enabled"] or page.query("return !document.querySelector('#ended').hidden"):
            fail("the ended screen's button did not start a new game")


if __name__ == "__main__":
    main()
