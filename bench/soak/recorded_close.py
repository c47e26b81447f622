#!/usr/bin/python3
"""How long a long recorded game takes to end: the real game under the tests' display and sound
server (tests/services/services.sh), played by a stranger (random keys, clicks and retries, never the
quit button) with --record for SECONDS, then closed as its close box would (WM_DELETE_WINDOW), or
left alone until the game is over and ended with 終わる. Prints the recording's size and the time from
the close or the click to the end of the process; the goal is under 100 ms.

    bench/soak/recorded_close.py [SECONDS] [BUILD_DIR] [--quit] [--plain] [--strace FILE] [--perf FILE]
      --quit          end with 終わる once the game is over (the recording stops growing for 3 s)
      --plain         the same game without --record, for comparison
      --strace FILE   strace -f -tt of the close into FILE
      --perf FILE     perf record -g of the close into FILE
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SERVICES = os.path.join(ROOT, "tests", "services", "services.sh")
sys.path.insert(0, os.path.join(ROOT, "tests", "window"))
import random_player  # noqa: E402
from Xlib import X, display  # noqa: E402
from Xlib.protocol import event  # noqa: E402


def close(window):
    d = display.Display()
    w = d.create_resource_object("window", int(window))
    proto, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
    w.send_event(event.ClientMessage(window=w, client_type=proto, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
    d.flush()
    return time.monotonic()


def wait_for_the_end(recording, game):
    """Until the game is over: with no ticks to record, the file stops growing."""
    size, still_since = -1, time.monotonic()
    while time.monotonic() - still_since < 3:
        if game.poll() is not None:
            sys.exit(f"recorded_close.py: the game ended by itself with status {game.returncode}")
        now = os.path.getsize(recording)
        if now != size:
            size, still_since = now, time.monotonic()
        time.sleep(0.2)


def main():
    args = argparse.ArgumentParser()
    args.add_argument("seconds", type=float, nargs="?", default=600)
    args.add_argument("build", nargs="?", default="build")
    args.add_argument("--quit", action="store_true")
    args.add_argument("--plain", action="store_true")
    args.add_argument("--strace")
    args.add_argument("--perf")
    a = args.parse_args()
    game_exe = os.path.join(a.build, "app", "pirunamo")
    seed = int(os.environ.get("PIRUNAMO_PLAY_SEED", time.time_ns() % 1000000))
    print(f"recorded_close.py: {a.seconds:.0f} s of play, seed {seed}", flush=True)
    services = tempfile.mkdtemp(prefix="pirunamo-close.")
    subprocess.run([SERVICES, "start", services], check=True, stdout=subprocess.DEVNULL)
    os.environ.update(DISPLAY=":" + open(os.path.join(services, "display")).read().strip(),
                      PULSE_SERVER=f"unix:{services}/sound-socket")
    os.environ.pop("QT_QPA_PLATFORM", None)
    recording = os.path.join(services, "game.scn")
    game = subprocess.Popen([game_exe] + ([] if a.plain else ["--record", recording]))
    tracer = None
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "pirunamo"],
                               capture_output=True, text=True, timeout=20)
        window = found.stdout.split()[0]
        player = random_player.RandomPlayer(window, random.Random(seed), quits=False)
        end = time.monotonic() + a.seconds
        while time.monotonic() < end and game.poll() is None:
            player.step()
        if game.poll() is not None:
            sys.exit(f"recorded_close.py: the game ended by itself with status {game.returncode}")
        if a.quit:
            wait_for_the_end(recording, game)
        if a.strace:
            tracer = subprocess.Popen(["strace", "-f", "-tt", "-o", a.strace, "-p", str(game.pid)])
        elif a.perf:
            tracer = subprocess.Popen(["perf", "record", "-g", "-F", "2000", "-o", a.perf, "-p", str(game.pid)])
        if tracer:
            time.sleep(2)
        time.sleep(1)  # the player's last keys and clicks are handled
        if a.quit:  # xdotool returns well after the click is sent, so the game's end is not waited behind it
            closed = time.monotonic()
            clicker = subprocess.Popen(["xdotool", "mousemove", "--window", window, *map(str, random_player.QUIT),
                                        "click", "1"])
        else:
            closed = close(window)
        status = game.wait(30)
        took = time.monotonic() - closed
        if a.quit:
            clicker.wait(10)
    finally:
        if game.poll() is None:
            game.kill()
        if tracer:
            tracer.wait(30)
    size = 0 if a.plain else os.path.getsize(recording)
    print(f"recorded_close.py: status {status}, recording {size / 1000:.0f} KB, "
          f"{'終わる clicked' if a.quit else 'window closed'} to process ended {took * 1000:.0f} ms", flush=True)
    subprocess.run([SERVICES, "stop", services], check=False)


if __name__ == "__main__":
    main()
