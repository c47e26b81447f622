#!/usr/bin/python3
"""The page's figures in headless Chromium, each beside an empty canvas page of the same size that
repaints at the same two paces (empty.html), measured in the same run:
- what the page loads, each file compressed with gzip -9;
- navigation start to the first frame of the field (the page's 'first-frame' mark), median of rounds
  taken in turn with the empty page's; and to the last of the files the page loads before it;
- CPU of every Chromium process (browser, renderer, GPU, utility) while a game is played, beside the
  empty page as it is and as it is with an audio output opened at its first key, as the page opens
  its own (empty.html#audio);
- the two timers' tick periods, median and 99th percentile.
Prints a Markdown table for docs/figures.md.

    page_figures.py SITE [SECONDS] [ROUNDS]
"""
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time
from urllib.parse import urlparse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from page_driver import Page, Site  # noqa: E402

site_dir = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 15
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
TICKS = os.sysconf("SC_CLK_TCK")


def processes_below(root):
    """Every process descended from root, by /proc."""
    children = {}
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open(f"/proc/{pid}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(pid))
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, IndexError):
            pass
    return total / TICKS


def weight(page, folder):
    """The gzip -9 size of every file the page loaded from the site, by name."""
    names = page.run("return [location.href, ...performance.getEntriesByType('resource').map(e => e.name)]")
    sizes = {}
    for url in names:
        path = urlparse(url).path.lstrip("/") or "index.html"
        local = os.path.join(folder, path)
        if os.path.isfile(local):
            with open(local, "rb") as f:
                sizes[path] = len(gzip.compress(f.read(), 9))
    return sizes


def first_frame(page):
    return page.run("const m = performance.getEntriesByName('first-frame');"
                    "return m.length ? m[0].startTime : null")


def files_in(page):
    """When the last file the page loaded before its first frame had arrived."""
    return page.run("const f = performance.getEntriesByName('first-frame')[0].startTime;"
                    "return Math.max(...performance.getEntriesByType('resource')"
                    "  .filter(e => e.startTime < f).map(e => e.responseEnd))")


def periods(times, restarts):
    """Median and 99th percentile of the gaps between ticks, leaving out the pauses between games."""
    gaps = sorted(b - a for a, b in zip(times, times[1:]) if not any(a < r < b for r in restarts))
    return statistics.median(gaps), gaps[int(len(gaps) * 0.99)]


def keep_playing(page, until):
    """A player's pace of input until the time is up: a steering key every half second, and
    もう一度 once a game has ended (no swarm tick for 200 ms), so that both timers run throughout.
    The empty page gets the same keys and checks. Returns the page's times of the restarts."""
    keys = ("KeyU", "Digit8", "KeyO", "KeyK")
    n, restarts = 0, []
    while time.monotonic() < until:
        time.sleep(0.5)
        page.key(keys[n % len(keys)])
        n += 1
        ended = page.run("const t = window.pirunamo && pirunamo.ticks && pirunamo.ticks.swarm;"
                         "return !!t && t.length > 0 && performance.now() - t[t.length - 1] > 200"
                         "  ? performance.now() : null")
        if ended is not None:
            restarts.append(ended)
            page.press(244, 264)
    return restarts


def first_frames(pages):
    """Navigation start to the first frame, for each (url, ready) of pages: rounds of each, taken in
    turn so that the machine's drift falls on all of them alike; and for the first page, to the last
    of its files arriving."""
    starts, files = [[] for _ in pages], []
    for _ in range(rounds):
        for found, (url, ready) in zip(starts, pages):
            page = Page(url, ready=ready)
            deadline = time.monotonic() + 10
            while first_frame(page) is None and time.monotonic() < deadline:
                time.sleep(0.05)
            found.append(first_frame(page))
            if found is starts[0]:
                files.append(files_in(page))
            page.close()
    return starts, files


def measure(url, ticks_expression, ready):
    page = Page(url, ready=ready)
    try:
        time.sleep(2)
        pids = processes_below(page.browser.driver.service.process.pid)[1:]  # chromedriver itself left out
        before, began = cpu_seconds(pids), time.monotonic()
        restarts = keep_playing(page, began + seconds)
        cpu = (cpu_seconds(processes_below(page.browser.driver.service.process.pid)[1:]) - before) / (
            time.monotonic() - began)
        ticks = page.run(f"return {ticks_expression}")
        return {"cpu": cpu, "swim": periods(ticks["swim"], restarts),
                "swarm": periods(ticks["swarm"], restarts), "page": page}
    except Exception:
        page.close()
        raise


def main():
    folder = tempfile.mkdtemp(prefix="pirunamo-figures-")
    shutil.copytree(site_dir, os.path.join(folder, "site"))
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "empty.html"),
                os.path.join(folder, "site", "empty.html"))
    site = Site(os.path.join(folder, "site"))
    try:
        (game_starts, empty_starts), files = first_frames([(site.url, "pirunamo.ready"),
                                                           (site.url + "empty.html", "Promise.resolve()")])
        game = measure(site.url, "pirunamo.ticks", "pirunamo.ready")
        sizes = weight(game["page"], os.path.join(folder, "site"))
        game["page"].close()
        empty = measure(site.url + "empty.html", "baseline.ticks", "Promise.resolve()")
        empty["page"].close()
        sounding = measure(site.url + "empty.html#audio", "baseline.ticks", "Promise.resolve()")
        sounding["page"].close()
        for figures, starts in ((game, game_starts), (empty, empty_starts)):
            figures["starts"], figures["start"] = starts, statistics.median(starts)
    finally:
        site.close()
    total = sum(sizes.values())
    print(f"| what | game page | empty canvas page | game / empty | goal |")
    print("|---|---|---|---|---|")
    print(f"| loaded, gzip -9 | {total / 1024:.1f} KiB ({', '.join(f'{n} {s / 1024:.1f}' for n, s in sorted(sizes.items()))}) "
          f"| - | - | at most 160 KiB |")
    print(f"| navigation start to first frame, median of {rounds} | {game['start']:.1f} ms "
          f"({min(game['starts']):.1f}–{max(game['starts']):.1f}) | {empty['start']:.1f} ms "
          f"({min(empty['starts']):.1f}–{max(empty['starts']):.1f}) | {game['start'] / empty['start']:.2f}x | at most 1.2x |")
    arrived = statistics.median(files)
    print(f"| navigation start to the last of the page's files arriving, before its first frame | {arrived:.1f} ms "
          f"({min(files):.1f}–{max(files):.1f}) | - | {arrived / empty['start']:.2f}x | - |")
    print(f"| CPU of Chromium's processes, s per s over {seconds:.0f} s | {game['cpu']:.4f} | {empty['cpu']:.4f} "
          f"| {game['cpu'] / empty['cpu']:.2f}x | at most 1.2x |")
    print(f"| the same, the empty page opening an audio output at its first key | {game['cpu']:.4f} "
          f"| {sounding['cpu']:.4f} | {game['cpu'] / sounding['cpu']:.2f}x | - |")
    for name, interval in (("swim", 30), ("swarm", 50)):
        g, e = game[name], empty[name]
        print(f"| {'timMove' if name == 'swim' else 'Timer1'} period, median/p99 | {g[0]:.2f}/{g[1]:.2f} ms "
              f"| {e[0]:.2f}/{e[1]:.2f} ms | - | median within 1 % of {interval} ms |")


main()
