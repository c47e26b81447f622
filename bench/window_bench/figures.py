#!/usr/bin/python3
"""The window's figures: the game beside an empty Qt window of the same size repainting at the same
rates, in one run, under Xvfb with the tests' display and sound server (tests/services/services.sh).

    bench/window_bench/figures.py [SECONDS] [BUILD_DIR] [ROUNDS]

ROUNDS rounds (default 3) of each window taking turns, SECONDS (default 15) each, the game once more
with its window hidden, the empty window showing the banner's words in the game's fonts (what text
alone costs), and both windows once more while stress-ng keeps the other core busy. Prints a
Markdown table: the median of the rounds with their range, and the game's median over the empty
window's beside the goal.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

SECONDS = sys.argv[1] if len(sys.argv) > 1 else "15"
BUILD = sys.argv[2] if len(sys.argv) > 2 else "build"
HERE = os.path.dirname(os.path.abspath(__file__))
SERVICES = os.path.join(HERE, "..", "..", "tests", "services", "services.sh")
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
BENCH = os.path.join(BUILD, "bench", "window_bench", "window_bench")


def measure(services, window):
    # Started straight from here, so that start-up counts only the program's own.
    display = open(os.path.join(services, "display")).read().strip()
    env = dict(os.environ, DISPLAY=f":{display}", PULSE_SERVER=f"unix:{services}/sound-socket")
    started = time.time_ns()
    bench = subprocess.Popen([BENCH, window, SECONDS, str(started)], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    line = bench.stdout.readline()
    bench.wait(60)
    ended = time.monotonic_ns()
    figures = json.loads(line)
    figures["close_to_end_ms"] = (ended - figures["closed_at_ns"]) / 1e6
    return figures


def spread(rounds, key, unit="", digits=1):
    values = [r[key] for r in rounds]
    lo, hi, mid = min(values), max(values), statistics.median(values)
    if len(values) == 1:
        return f"{mid:.{digits}f}{unit}"
    return f"{mid:.{digits}f}{unit} ({lo:.{digits}f}–{hi:.{digits}f})"


def ratio(game, empty, key):
    return f"{statistics.median(r[key] for r in game) / statistics.median(r[key] for r in empty):.2f}x"


def periods(rounds):
    # The rounds' medians' median, and their worst p99.
    def one(timer):
        median = statistics.median(r[f"{timer}_median_ms"] for r in rounds)
        return f"{median:.2f}/{max(r[f'{timer}_p99_ms'] for r in rounds):.2f}"
    return f"{one('timMove')} and {one('Timer1')} ms"


def main():
    if not os.access(BENCH, os.X_OK):
        sys.exit(f"figures.py: build {BENCH} first")
    services = tempfile.mkdtemp(prefix="pirunamo-figures.")
    subprocess.run([SERVICES, "start", services], check=True, stdout=subprocess.DEVNULL)
    try:
        game, empty = [], []
        for _ in range(ROUNDS):
            game.append(measure(services, "game"))
            empty.append(measure(services, "empty"))
        hidden = [measure(services, "hidden")]
        text = [measure(services, "text") for _ in range(ROUNDS)]
        stress = subprocess.Popen(["stress-ng", "--cpu", "1", "--quiet"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            game_loaded = [measure(services, "game")]
            empty_loaded = [measure(services, "empty")]
        finally:
            stress.terminate()
            stress.wait(10)
    finally:
        subprocess.run([SERVICES, "stop", services])

    words = lambda key, unit="": spread(text, key, unit)
    rows = [
        ("CPU while playing, s per s", spread(game, "cpu_s_per_s", digits=4),
         spread(empty, "cpu_s_per_s", digits=4), "-", ratio(game, empty, "cpu_s_per_s"), "at most 1.0x"),
        ("repaints per second", spread(game, "frames_per_s"), spread(empty, "frames_per_s"), "-",
         ratio(game, empty, "frames_per_s"), "-"),
        ("CPU with the window hidden, s per s", spread(hidden, "cpu_s_per_s", digits=4), "-", "-", "-", "-"),
        ("start to first frame", spread(game, "first_frame_ms", " ms"), spread(empty, "first_frame_ms", " ms"),
         words("first_frame_ms", " ms"), ratio(game, empty, "first_frame_ms"), "at most 1.3x"),
        ("peak RSS", spread(game, "peak_rss_mib", " MiB"), spread(empty, "peak_rss_mib", " MiB"),
         words("peak_rss_mib", " MiB"), ratio(game, empty, "peak_rss_mib"), "at most 1.25x"),
        ("private dirty memory", spread(game, "private_dirty_mib", " MiB"),
         spread(empty, "private_dirty_mib", " MiB"), words("private_dirty_mib", " MiB"),
         ratio(game, empty, "private_dirty_mib"), "at most 2x"),
        ("window closed to process ended, longest", f"{max(r['close_to_end_ms'] for r in game):.1f} ms",
         f"{max(r['close_to_end_ms'] for r in empty):.1f} ms", "-", "-", "under 100 ms"),
        ("`timMove` / `Timer1` period, median/p99", periods(game), periods(empty), "-", "-",
         "median within 1 %"),
        ("the same, other core fully loaded", periods(game_loaded), periods(empty_loaded), "-", "-",
         "median within 1 %"),
    ]
    print(f"| {SECONDS} s each, {ROUNDS} rounds | game | empty Qt window | the same with the banner's words "
          "| game / empty | goal |")
    print("|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print("\nall games still playing at the end:", all(r["still_playing"] for r in game + hidden + game_loaded))


if __name__ == "__main__":
    main()
