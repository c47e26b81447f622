#!/usr/bin/python3
"""Recordings opened in the page. A game recorded by the desktop window (pirunamo --record, played by
the random player on the tests' display) replays in the page, through pirunamo.replay() and through
the page's file picker, to the state the window recorded last. Bad files, through both ways in, get
pirunamo-sim --check's one-line message in the page, and the page still plays a game afterwards.

    replays.py SITE PIRUNAMO PIRUNAMO_SIM CLOSE_WINDOW
"""
import json
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
from page_driver import Page, Site  # noqa: E402
from random_player import RandomPlayer  # noqa: E402

site_dir, game_exe, sim, close_window = sys.argv[1:5]
folder = tempfile.mkdtemp(prefix="pirunamo-web-replays-")

# Bad files, each with what is wrong with it.
BAD = {
    "empty": "",
    "unknown_command": "draws 0.1\nload\nfly 3\n",
    "no_load": "clock 2026-12-12 09:30:00\ndraws 0.1\n",
    "bad_number": "draws 0.1\nload\nswim many\n",
    "not_text": "\x00\x01\x02\xff\xfe",
}


def fail(message):
    sys.exit(f"replays.py: {message}")


def state_only(state):
    """A state without the seam calls since the last dump, which the recording holds apart."""
    state = dict(state)
    state.pop("calls", None)
    return state


def desktop_recording():
    path = os.path.join(folder, "desktop.scn")
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen([game_exe, "--record", path], env=env)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "pirunamo"],
                               capture_output=True, text=True, timeout=20)
        window = found.stdout.split()[0]
        player = RandomPlayer(window, random.Random(20261213), quits=False)
        end = time.monotonic() + 8
        while time.monotonic() < end:
            player.step()
        subprocess.run([sys.executable, close_window, window], check=True)
        game.wait(10)
    finally:
        if game.poll() is None:
            game.kill()
    text = open(path, encoding="utf-8").read()
    last = [line[2:] for line in text.splitlines() if line.startswith("# {")][-1]
    return path, text, json.loads(last)


def message_of(text):
    """What pirunamo-sim --check says of a file: its one line, without the program's name."""
    path = os.path.join(folder, "bad.scn")
    with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(text)
    check = subprocess.run([sim, "--check", path], capture_output=True, text=True)
    if check.returncode != 2:
        fail(f"pirunamo-sim --check accepted a bad file: {text!r}")
    line = check.stderr.strip()
    return line.removeprefix("pirunamo-sim: ").replace(path, "")


def main():
    path, text, recorded = desktop_recording()
    print(f"replays.py: the desktop recorded {len(text.splitlines())} lines")
    with Site(site_dir) as site, Page(site.url) as page:
        final = page.run_async("pirunamo.replay(arguments[0]).then(s => done(s), e => done('rejected: ' + e))", text)
        if final.startswith("rejected"):
            fail(f"the page would not replay the desktop recording: {final}")
        if state_only(json.loads(final)) != state_only(recorded):
            fail("the page's replay did not end in the recorded state")
        print("replays.py: pirunamo.replay() ended in the desktop's recorded state")

        page.open_file(path)
        opened = time.monotonic()
        deadline = time.monotonic() + 30  # checked first, beside the game
        while "再生しています" not in (said := page.query("return document.querySelector('#message').innerText")) \
                and time.monotonic() < deadline:
            time.sleep(0.1)
        if not ("再生しています" in said and "Playing a recording" in said and "stops it" in said):
            read = page.query("const p = document.querySelector('#message progress');"
                            "return p ? `${p.value} of ${p.max} bytes read` : 'no progress bar';")
            fail(f"while the recording played the page said {said!r} ({read}, "
                 f"{time.monotonic() - opened:.1f} s after the file was picked)")
        deadline = time.monotonic() + 120
        while "ended as recorded" not in page.query("return document.title") and time.monotonic() < deadline:
            time.sleep(0.2)
        if state_only(page.state()) != state_only(recorded):
            fail(f"the replay opened by the file picker ended as {page.query('return document.title')!r}")
        said = page.query("return document.querySelector('#message').innerText")
        if not ("記録どおり" in said and "as it was recorded" in said and "新しいゲーム" in said):
            fail(f"when the recording had played the page said {said!r}")
        print("replays.py: the file picker's replay ended as recorded, and the page said so in both languages")

        for name, bad in BAD.items():
            wanted = message_of(bad)
            said = page.run_async("pirunamo.replay(arguments[0]).then(s => done('resolved'), e => done(String(e)))", bad)
            if wanted not in said:
                fail(f"{name}: pirunamo.replay() said {said!r}, not {wanted!r}")
            bad_path = os.path.join(folder, name + ".scn")
            with open(bad_path, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(bad)
            page.run("document.querySelector('#message').replaceChildren()")
            page.open_file(bad_path)
            # The reason is the detail under the page's own words, once the file has been checked.
            deadline = time.monotonic() + 20
            while not (shown := page.query("const c = document.querySelector('#message code');"
                                         "return c ? c.textContent : ''")) and time.monotonic() < deadline:
                time.sleep(0.1)
            if wanted not in shown:
                fail(f"{name}: the page's detail was {shown!r}, not {wanted!r}")
        print(f"replays.py: {len(BAD)} bad files each gave the one-line message")

        page.run("document.querySelector('#new-game').click()")
        before = page.state()
        time.sleep(1)
        page.key("ArrowUp")
        after = page.state()
        # The key reached the new game's Form_Keyup (an edge may turn her at once, so her direction
        # is not what is read), and its ticks moved her.
        keys = [line for line in page.recording().splitlines() if line.startswith("key ")]
        if not after["timMove"]["Enabled"] or after["imgLurro"] == before["imgLurro"] or keys[-1:] != ["key 38"]:
            fail("the page did not play a new game after the bad files")
        print("replays.py: a new game plays after them")


main()
