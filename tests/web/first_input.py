#!/usr/bin/python3
"""No stall at the player's first key or first click, where the page starts its sound: on a fresh
page the longest gap between two ticks of timMove (30 ms) from just before it to 600 ms after stays
within 40 ms. A tick can be some 10 ms late at any moment, key or no key (Firefox's, on an idle
two-core machine, up to 42 ms apart in 3 s of a page left alone), so each is tried on up to five
fresh pages and two of them must hold: a stall of the sound's start shows on every page. The page
resumes its output where at least RESUME_ROOM_MS are left before the next tick; where the engine's
own resume() holds the page longer than that (WebKitGTK: 26-37 ms in an empty page, 31-59 ms beside
the game on a two-core machine), 40 ms cannot be met in that engine, and the gap may be the
engine's hold, timed in the page and said, and at most two periods more (the tick before it and the
one after).

    first_input.py SITE
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import Page, Site  # noqa: E402

LONGEST_MS, PAGES, HOLDING = 40, 5, 2
RESUME_ROOM_MS = 16  # page.js
# Times how long each resume() of an audio output holds the page, into window.resumeHeld.
TIME_RESUME = """window.resumeHeld = [];
for (const Audio of [window.AudioContext, window.webkitAudioContext]) {
  if (!Audio || Audio.prototype.resume.timed) continue;
  const resume = Audio.prototype.resume;
  Audio.prototype.resume = function () {
    const t = performance.now(), r = resume.call(this);
    resumeHeld.push(performance.now() - t);
    return r;
  };
  Audio.prototype.resume.timed = true;
}"""


def fail(message):
    sys.exit(f"first_input.py: {message}")


def longest_gap(url, act):
    """The longest gap between timMove's ticks around the first act on a fresh page, and how long the
    engine's resume() held the page."""
    with Page(url) as page:
        time.sleep(1.0)
        page.run(TIME_RESUME)
        at = page.query("return performance.now()")
        act(page)
        time.sleep(1.2)
        swim = [t for t in page.query("return pirunamo.ticks.swim") if at - 150 <= t <= at + 600]
        held = max(page.query("return window.resumeHeld"), default=0)
    if len(swim) < 10:
        fail(f"only {len(swim)} ticks ran around the first input")
    return max(b - a for a, b in zip(swim, swim[1:])), held


def main():
    with Site(sys.argv[1]) as site:
        for what, act in (("key", lambda page: page.key("KeyI")), ("click", lambda page: page.press(20, 40))):
            gaps = []  # (longest gap, its bound)
            while sum(g <= bound for g, bound in gaps) < HOLDING and len(gaps) < PAGES:
                gap, held = longest_gap(site.url, act)
                gaps.append((gap, LONGEST_MS if held <= RESUME_ROOM_MS else max(LONGEST_MS, held + 60)))
                if held > RESUME_ROOM_MS:
                    print(f"first_input.py: the engine's resume() held the page {held:.1f} ms")
            figures = ", ".join(f"{g:.1f} (at most {bound:.1f})" for g, bound in gaps)
            print(f"first_input.py: first {what}: longest gap between ticks {figures} ms")
            if sum(g <= bound for g, bound in gaps) < HOLDING:
                fail(f"the first {what} held the ticks up: {figures} ms (within {LONGEST_MS} ms on fewer than "
                     f"{HOLDING} of {len(gaps)} pages)")


if __name__ == "__main__":
    main()
