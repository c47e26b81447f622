#!/usr/bin/python3
"""The sound figures, against the tests' PulseAudio server with its null sink (tests/services/services.sh):

- from play() to the cue's first sample at the sink, with the other core idle and fully loaded;
- from the window's close to the end of the process, after a game full of cues, with the server
  answering, frozen (SIGSTOP) and missing;
- start to first frame with a server and with none.

    bench/sound_bench/figures.py [BUILD_DIR]

Prints a Markdown table. The game windows use Qt's offscreen platform.
"""
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
HERE = os.path.dirname(os.path.abspath(__file__))
CUES = os.path.join(HERE, "..", "..", "assets", "cues")
SERVICES = os.path.join(HERE, "..", "..", "tests", "services", "services.sh")
ROUNDS = 10


def start_server(folder):
    """The tests' display and sound server; returns the sound server's process id and address."""
    subprocess.run([SERVICES, "start", folder], check=True, stdout=subprocess.DEVNULL)
    return int(open(os.path.join(folder, "pulse.pid")).read()), f"unix:{folder}/sound-socket"


def latency(address, load):
    out = subprocess.run([f"{BUILD}/bench/sound_bench/cue_latency", "40"] + (["busy"] if load else []),
                         env=dict(os.environ, PULSE_SERVER=address), capture_output=True, text=True)
    return json.loads(out.stdout)


def close_to_end_ms(address, server=None):
    """Plays a game that picks up the spear on every tick for 2 s, then closes its window."""
    env = dict(os.environ, PULSE_SERVER=address, QT_QPA_PLATFORM="offscreen")
    game = subprocess.Popen([f"{BUILD}/tests/sound/armed_game", CUES], env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    assert game.stdout.readline().strip() == "first frame"
    game.stdin.write("hold 100000\n")
    game.stdin.flush()
    time.sleep(1)
    if server:
        os.kill(server, signal.SIGSTOP)
    time.sleep(1)
    game.stdin.write("close\n")
    game.stdin.flush()
    closing = game.stdout.readline().split()
    game.wait(10)
    ended = time.monotonic_ns()
    if server:
        os.kill(server, signal.SIGCONT)
    assert closing[0] == "closing" and game.returncode == 0, (closing, game.returncode)
    return (ended - int(closing[1])) / 1e6


def first_frame_ms(address):
    env = dict(os.environ, PULSE_SERVER=address, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([f"{BUILD}/bench/window_bench/window_bench", "game", "1", str(time.time_ns())], env=env,
                         capture_output=True, text=True)
    return json.loads(out.stdout)["first_frame_ms"]


def spread(values, unit="ms"):
    return f"{statistics.median(values):.1f} {unit} (from {min(values):.1f} to {max(values):.1f})"


def main():
    folder = tempfile.mkdtemp(prefix="pirunamo-sound-figures.")
    server, address = start_server(folder)
    nowhere = "unix:/nonexistent/pirunamo-no-server"
    try:
        rows = []
        for load in (False, True):
            f = latency(address, load)
            rows.append((f"play() to the first sample at the sink, other core {'fully loaded' if load else 'idle'}",
                         f"median {f['latency_ms_median']} ms, p95 {f['p95']} ms, max {f['max']} ms "
                         f"({f['heard']} of {f['cues']} cues)"))
        for name, kwargs in (("answering", {"address": address}), ("frozen", {"address": address, "server": server}),
                             ("missing", {"address": nowhere})):
            rows.append((f"window closed to process ended, server {name}",
                         spread([close_to_end_ms(**kwargs) for _ in range(ROUNDS)])))
        with_server, without = [], []
        for _ in range(ROUNDS):
            with_server.append(first_frame_ms(address))
            without.append(first_frame_ms(nowhere))
        rows.append(("start to first frame, with a sound server", spread(with_server)))
        rows.append(("start to first frame, with none", spread(without)))
    finally:
        os.kill(server, signal.SIGCONT)
        subprocess.run([SERVICES, "stop", folder])
    print("| what | figure |\n|---|---|")
    for what, figure in rows:
        print(f"| {what} | {figure} |")


if __name__ == "__main__":
    main()
