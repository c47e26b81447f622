#!/usr/bin/python3
"""A recorded game that ends other than by its close box still ends its recording with the window's
last state, which pirunamo-sim --check agrees with: SIGINT, SIGTERM and SIGHUP close the window and
then end the program by the same signal; SIGHUP ignored from the start (as nohup does) is ignored; a
display that goes away (its Xvfb killed, or its Wayland compositor where weston and Qt's Wayland
platform are installed) ends the program with status 1.

    ended_recordings.py PIRUNAMO PIRUNAMO_SIM
"""
import glob
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from random_player import RandomPlayer

game_exe, sim = sys.argv[1:3]
folder = tempfile.mkdtemp(prefix="pirunamo-ended-")
failures = []


def start(name, env, **kwargs):
    recording = os.path.join(folder, name + ".scn")
    return subprocess.Popen([game_exe, "--record", recording], env=env, **kwargs), recording


def window_of(env):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "pirunamo"],
                           capture_output=True, text=True, timeout=20, env=env)
    return found.stdout.split()[0]


def check(name, game, recording, status):
    try:
        game.wait(10)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
    lines = open(recording, encoding="utf-8").read().splitlines()
    checked = subprocess.run([sim, "--check", recording], capture_output=True, text=True)
    ended = len(lines) >= 2 and lines[-2] == "dump" and lines[-1].startswith("# {")
    if game.returncode != status or not ended or checked.returncode != 0:
        failures.append(f"{name}: status {game.returncode} (wanted {status}), last line {lines[-1][:30]!r}, "
                        f"--check {checked.returncode}: {checked.stdout}{checked.stderr}")
    print(f"ended_recordings.py: {name}: status {game.returncode}, {len(lines)} lines, "
          f"--check {checked.returncode}", flush=True)


def on_display(env):
    """Ends a game on the tests' display with each signal, after a few seconds of play."""
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        game, recording = start(sig.name, env)
        player = RandomPlayer(window_of(env), random.Random(sig), quits=False)
        end = time.monotonic() + 2
        while time.monotonic() < end:
            player.step()
        game.send_signal(sig)
        check(sig.name, game, recording, -sig)
    game, recording = start("nohup", env, preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
    window_of(env)
    game.send_signal(signal.SIGHUP)
    time.sleep(1)
    if game.poll() is not None:
        failures.append(f"SIGHUP ignored from the start ended the game with status {game.returncode}")
    game.send_signal(signal.SIGTERM)
    check("SIGHUP ignored, then SIGTERM", game, recording, -signal.SIGTERM)


def x_display_lost(env):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    own = dict(env, DISPLAY=":" + os.read(read, 64).decode().strip())
    try:
        game, recording = start("Xvfb killed", own)
        window_of(own)
        time.sleep(2)
        xvfb.kill()
        check("Xvfb killed", game, recording, 1)
    finally:
        xvfb.kill()
        xvfb.wait()


def wayland_display_lost(env):
    if not shutil.which("weston") or not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        print("ended_recordings.py: no weston or no Qt Wayland platform here; the lost compositor is not tried")
        return
    runtime = tempfile.mkdtemp(prefix="pirunamo-wayland-")
    own = dict(env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="pirunamo-test", QT_QPA_PLATFORM="wayland")
    own.pop("DISPLAY", None)
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=pirunamo-test", "--idle-time=0"],
                              env=own, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        socket = os.path.join(runtime, "pirunamo-test")
        for _ in range(100):
            if os.path.exists(socket):
                break
            time.sleep(0.05)
        game, recording = start("weston killed", own)
        time.sleep(3)
        weston.kill()
        check("weston killed", game, recording, 1)
    finally:
        weston.kill()
        weston.wait()


def main():
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    on_display(env)
    x_display_lost(env)
    wayland_display_lost(env)
    if failures:
        sys.exit("ended_recordings.py: " + "\n".join(failures) + f"\nthe recordings are kept in {folder}")
    shutil.rmtree(folder)


if __name__ == "__main__":
    main()
