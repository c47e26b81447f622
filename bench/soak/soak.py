#!/usr/bin/python3
"""An hour of play: the real game under the tests' display and sound server (tests/services/
services.sh), played by a stranger with random keys, clicks and retries (never the quit button),
its memory and CPU sampled every 30 s. Prints the curve and, after the first minute, the resident
memory's spread and slope; the goal is flat within 1 MB.

    bench/soak/soak.py [SECONDS] [BUILD_DIR]      (default 3600 and build; the seed is printed)
"""
import os
import random
import subprocess
import sys
import tempfile
import time

SECONDS = float(sys.argv[1]) if len(sys.argv) > 1 else 3600
BUILD = sys.argv[2] if len(sys.argv) > 2 else "build"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SERVICES = os.path.join(ROOT, "tests", "services", "services.sh")
GAME = os.path.join(BUILD, "app", "pirunamo")
SAMPLE_EVERY = 30
SETTLED_AFTER = 60  # start-up and the first games fill caches; the curve is judged from here on
sys.path.insert(0, os.path.join(ROOT, "tests", "window"))
from random_player import RandomPlayer  # noqa: E402


def sample(pid):
    """Resident and private dirty memory in MiB, CPU seconds used so far, open file descriptors."""
    status = dict(l.split(":", 1) for l in open(f"/proc/{pid}/status"))
    rollup = dict(l.split(":", 1) for l in open(f"/proc/{pid}/smaps_rollup").readlines()[1:])
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime
    return (int(status["VmRSS"].split()[0]) / 1024, int(rollup["Private_Dirty"].split()[0]) / 1024, cpu,
            len(os.listdir(f"/proc/{pid}/fd")))


def slope_per_hour(points):
    n = len(points)
    mt, mv = sum(t for t, _ in points) / n, sum(v for _, v in points) / n
    spread = sum((t - mt) ** 2 for t, _ in points)
    return 3600 * sum((t - mt) * (v - mv) for t, v in points) / spread if spread else 0.0


def main():
    if not os.access(GAME, os.X_OK):
        sys.exit(f"soak.py: build {GAME} first")
    seed = int(os.environ.get("PIRUNAMO_PLAY_SEED", time.time_ns() % 1000000))
    print(f"soak.py: {SECONDS:.0f} s of play, seed {seed}", flush=True)
    player_rng = random.Random(seed)
    services = tempfile.mkdtemp(prefix="pirunamo-soak.")
    subprocess.run([SERVICES, "start", services], check=True, stdout=subprocess.DEVNULL)
    display = open(os.path.join(services, "display")).read().strip()
    os.environ.update(DISPLAY=f":{display}", PULSE_SERVER=f"unix:{services}/sound-socket")
    os.environ.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen([GAME], stderr=subprocess.PIPE, text=True)
    rows = []
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "pirunamo"],
                               capture_output=True, text=True, timeout=20)
        player = RandomPlayer(found.stdout.split()[0], player_rng, quits=False)
        start = time.monotonic()
        next_sample, cpu_before, steps = start, 0.0, 0
        print("| minute | RSS MiB | private dirty MiB | CPU s per s | open files | actions |\n|---|---|---|---|---|---|",
              flush=True)
        while game.poll() is None:
            now = time.monotonic()
            if now >= next_sample:
                rss, dirty, cpu, fds = sample(game.pid)
                rate = (cpu - cpu_before) / SAMPLE_EVERY if rows else 0.0
                rows.append((now - start, rss, dirty, rate, fds))
                print(f"| {(now - start) / 60:.1f} | {rss:.2f} | {dirty:.2f} | {rate:.4f} | {fds} | {steps} |",
                      flush=True)
                cpu_before, next_sample = cpu, next_sample + SAMPLE_EVERY
                if now - start >= SECONDS:
                    break
            player.step()
            steps += 1
        if game.poll() is not None:
            sys.exit(f"soak.py: the game ended by itself with status {game.returncode}: {game.stderr.read()}")
        game.terminate()
        game.wait(10)
    finally:
        if game.poll() is None:
            game.kill()
        subprocess.run([SERVICES, "stop", services], check=False)
    settled = [r for r in rows if r[0] >= SETTLED_AFTER]
    if len(settled) < 2:
        return
    rss = [r[1] for r in settled]
    print(f"\nafter the first minute, {len(settled)} samples: RSS {min(rss):.2f}–{max(rss):.2f} MiB "
          f"(spread {max(rss) - min(rss):.2f} MiB), slope {slope_per_hour([(r[0], r[1]) for r in settled]):+.3f} "
          f"MiB per hour; private dirty slope {slope_per_hour([(r[0], r[2]) for r in settled]):+.3f} MiB per hour; "
          f"CPU {sum(r[3] for r in settled) / len(settled):.4f} s per s; open files {settled[0][4]}–{settled[-1][4]}")
    print("flat within 1 MB" if max(rss) - min(rss) <= 1 else "NOT flat within 1 MB")


if __name__ == "__main__":
    main()
