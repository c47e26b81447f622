#!/usr/bin/python3
"""The window's figures: the game beside an empty Qt window of the same size repainting at the same
rates, in one run, under Xvfb with the tests' display and sound server (tests/services/services.sh).

    bench/window_bench/figures.py [SECONDS] [BUILD_DIR]

Two rounds of each window (SECONDS, default 15, each), the game once more with its window hidden, and
both windows once more while stress-ng keeps the other core busy. Prints a Markdown table.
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
    lo, hi = min(values), max(values)
    text = f"{lo:.{digits}f}" if lo == hi else f"{lo:.{digits}f}–{hi:.{digits}f}"
    return text + unit


def periods(rounds):
    return "; ".join(f"{r['timMove_median_ms']:.2f}/{r['timMove_p99_ms']:.2f} and "
                     f"{r['Timer1_median_ms']:.2f}/{r['Timer1_p99_ms']:.2f} ms" for r in rounds)


def main():
    if not os.access(BENCH, os.X_OK):
        sys.exit(f"figures.py: build {BENCH} first")
    services = tempfile.mkdtemp(prefix="pirunamo-figures.")
    subprocess.run([SERVICES, "start", services], check=True, stdout=subprocess.DEVNULL)
    try:
        game, empty = [], []
        for _ in range(2):
            game.append(measure(services, "game"))
            empty.append(measure(services, "empty"))
        hidden = [measure(services, "hidden")]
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

    rows = [
        ("CPU while playing, s per s", spread(game, "cpu_s_per_s", digits=4),
         spread(empty, "cpu_s_per_s", digits=4)),
        ("CPU with the window hidden, s per s", spread(hidden, "cpu_s_per_s", digits=4), "-"),
        ("start to first frame", spread(game, "first_frame_ms", " ms"), spread(empty, "first_frame_ms", " ms")),
        ("peak RSS", spread(game, "peak_rss_mib", " MiB"), spread(empty, "peak_rss_mib", " MiB")),
        ("private dirty memory", spread(game, "private_dirty_mib", " MiB"),
         spread(empty, "private_dirty_mib", " MiB")),
        ("window closed to process ended", spread(game, "close_to_end_ms", " ms"),
         spread(empty, "close_to_end_ms", " ms")),
        ("`timMove` / `Timer1` period, median/p99", periods(game), periods(empty)),
        ("the same, other core fully loaded", periods(game_loaded), periods(empty_loaded)),
    ]
    print(f"| {SECONDS} s each | game | empty Qt window |\n|---|---|---|")
    for what, g, e in rows:
        print(f"| {what} | {g} | {e} |")
    print("\nall games still playing at the end:", all(r["still_playing"] for r in game + hidden + game_loaded))


if __name__ == "__main__":
    main()
