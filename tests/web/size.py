#!/usr/bin/python3
"""The field's size on screen: in an 800 x 600 window at device pixel ratios 1 to 2 it is at least
380 x 323 CSS pixels, each of its pixels a whole number of device pixels, and the controls and the
how-to-play fit without scrolling; on a 360 px phone it takes the screen's width and the how-to-play
follows under it. Screenshots of each go to SHOTS, if given.

    size.py SITE [SHOTS]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import ENGINE, Page, Site  # noqa: E402

# (width, height, ratio); GTK scales windows by whole numbers only, so WebKitGTK tries those.
ROOMS = [(800, 600, 1), (800, 600, 1.25), (800, 600, 1.5), (800, 600, 1.75), (800, 600, 2)]
PHONE = (360, 740, 3)
MEASURE = """
const box = (s) => document.querySelector(s).getBoundingClientRect();
const root = document.documentElement, c = box('canvas'), last = [box('#controls'), box('#howto')];
return {room: root.clientWidth, width: c.width, height: c.height, left: c.left, ratio: devicePixelRatio,
        bottom: Math.max(...last.map((b) => b.bottom)), right: Math.max(c.right, ...last.map((b) => b.right)),
        scrolls: root.scrollHeight > root.clientHeight || root.scrollWidth > root.clientWidth,
        howtoShown: box('#howto').height > 0};
"""


def fail(message):
    sys.exit(f"size.py: {message}")


def measure(url, room, shots):
    width, height, ratio = room
    with Page(url, width, height, ratio=ratio) as page:
        time.sleep(0.3)
        m = page.run(MEASURE)
        if shots:
            page.screenshot(os.path.join(shots, f"{ENGINE}-{width}x{height}@{ratio}.png"))
    print(f"size.py: {width} x {height} at {ratio}: the field {m['width']:.1f} x {m['height']:.1f} CSS px, "
          f"the page ends at {m['bottom']:.0f}")
    return m


def main():
    site_dir = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    with Site(site_dir) as site:
        for room in ROOMS:
            if ENGINE == "webkit" and room[2] != int(room[2]):
                continue
            m = measure(site.url, room, shots)
            device = m["width"] * m["ratio"] / 380
            if m["width"] < 380 - 0.01 or m["height"] < 323 - 0.01:
                fail(f"{room}: the field is smaller than 380 x 323 CSS px")
            if abs(device - round(device)) > 0.01:
                fail(f"{room}: each field pixel is {device:.3f} device pixels, not a whole number")
            if m["scrolls"] or m["bottom"] > room[1] or m["right"] > room[0]:
                fail(f"{room}: the controls and the how-to-play do not fit without scrolling")
        # WebKitGTK's MiniBrowser is never narrower than its toolbar (447 px): its phone is that wide.
        m = measure(site.url, PHONE, shots)
        room = m["room"] - 16
        if not 0.75 * room <= m["width"] <= room + 0.01 or not m["howtoShown"]:
            fail(f"on a {m['room']} px phone the field is {m['width']:.0f} CSS px wide, or the how-to-play is missing")


if __name__ == "__main__":
    main()
