#!/usr/bin/python3
"""The page hidden and shown again, as a player switches tabs: a key and a pad button held as the
page loses the focus are let go (their release reaches the game, once); while hidden the game pauses (no tick of either
timer); back in front the page says it was paused and each timer resumes with one late tick and then
its usual pace, never a burst; the game's recording passes pirunamo-sim --check and replays in the
page to the state it recorded.

    hidden.py SITE PIRUNAMO_SIM
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import Page, Site  # noqa: E402

site_dir, sim = sys.argv[1:3]
HIDDEN_S = 1.5


def fail(message):
    sys.exit(f"hidden.py: {message}")


def ticks(page):
    return page.query("return [pirunamo.ticks.swim.slice(), pirunamo.ticks.swarm.slice(), performance.now()]")


def main():
    with Site(site_dir) as site, Page(site.url) as page:
        time.sleep(0.5)
        # ArrowLeft and the pad's ↑ held down (no release yet) as the page goes behind another tab.
        page.run("document.querySelector('#pad').hidden = false")
        x, y = page.run("const r = document.querySelector('#pad [data-code=Numpad8]').getBoundingClientRect();"
                        "return [r.left + r.width / 2, r.top + r.height / 2];")
        page.pointer(("move", x, y), ("down", 0))
        page.keys(("down", "ArrowLeft"))
        # When the page itself learnt it was hidden: a busy browser may take a while to tell it.
        page.run("document.addEventListener('visibilitychange', () => {"
                 "  if (document.hidden) window.hiddenAt = performance.now(); }, {once: true})")
        page.hide()
        if page.query("return document.visibilityState") != "hidden":
            fail("the page did not become hidden")
        time.sleep(HIDDEN_S)
        swim, swarm, hidden_until = ticks(page)
        hidden_at = page.query("return window.hiddenAt")
        page.show()
        time.sleep(1.0)
        swim_after, swarm_after, _ = ticks(page)
        for when in ("as the page was hidden", "and then released"):
            keys = [line for line in page.recording().splitlines() if line in ("key 37", "key 104")]
            if keys.count("key 37") != 1 or keys.count("key 104") != 1:
                fail(f"the arrow and the pad's button held {when} reached the game as {keys}, not once each")
            if when == "as the page was hidden":
                page.pointer(("up", 0))
                page.keys(("up", "ArrowLeft"))
        for name, before, after, period in (("swim", swim, swim_after, 30), ("swarm", swarm, swarm_after, 50)):
            during = [t for t in before if hidden_at < t <= hidden_until]
            if during:
                fail(f"{len(during)} {name} ticks ran while the page was hidden")
            resumed = [t for t in after if t > hidden_until]
            if len(resumed) < 5:
                fail(f"the {name} timer did not resume: {len(resumed)} ticks in the second after")
            gaps = [b - a for a, b in zip(resumed, resumed[1:])]
            # A burst would make up the hidden time's ticks at once: far more than a second's worth.
            first_second = [t for t in resumed if t < resumed[0] + 1000]
            if len(first_second) > 1000 / period + 3:
                fail(f"the {name} timer made up for the pause with a burst: {len(first_second)} ticks in a "
                     f"second, gaps {[round(g) for g in gaps[:8]]} ms")
            print(f"hidden.py: {name}: none while hidden, then every {sum(gaps) / len(gaps):.1f} ms on average")
        said = page.query("return document.querySelector('#message').innerText")
        if "止まっていました" not in said or "paused" not in said:
            fail(f"the page did not say it had paused: {said!r}")
        text = page.recording()
        recorded = [line for line in text.splitlines() if line.startswith("# {")][-1][2:]

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "hidden.scn")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            check = subprocess.run([sim, "--check", path], capture_output=True, text=True)
            if check.returncode != 0:
                fail(f"the recording of a paused game fails --check: {check.stdout}{check.stderr}")
        final = page.run_async("pirunamo.replay(arguments[0]).then(done, e => done('rejected: ' + e))", text)
        # The seam calls since the last dump are held apart from the state the recording writes.
        if final.startswith("rejected") or {**json.loads(final), "calls": None} != {**json.loads(recorded), "calls": None}:
            fail(f"the recording of a paused game replayed to {final[:200]}")
        print("hidden.py: the paused game's recording checks and replays to its state")


if __name__ == "__main__":
    main()
