#!/usr/bin/python3
"""A stranger's game, recorded, checked and replayed: the real program under the tests' display plays
for a while with random keys (arrows, the keypad with NumLock on and off, 789/UIO/JKL, held keys
that repeat, Shift held) and random clicks everywhere, the buttons included once a game has ended,
with --record; then pirunamo-sim --check must agree with every state the window recorded, and
--replay, twice, must end both times in the state the window recorded last, saying so in its title.
A replay that departs from its recording ends with status 1, as --check does, and says so too.

    recorded_play.py PIRUNAMO PIRUNAMO_SIM CLOSE_WINDOW [SECONDS]
"""
import os
import random
import subprocess
import sys
import tempfile
import time

from random_player import RandomPlayer

game_exe, sim, close_window = sys.argv[1:4]
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20
seed = int(os.environ.get("PIRUNAMO_PLAY_SEED", time.time_ns() % 1000000))
rng = random.Random(seed)
print(f"recorded_play.py: seed {seed} (set PIRUNAMO_PLAY_SEED to play the same input again)")


def main():
    folder = tempfile.mkdtemp(prefix="pirunamo-recorded-")
    recording = os.path.join(folder, "game.scn")
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen([game_exe, "--record", recording], env=env)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "pirunamo"],
                               capture_output=True, text=True, timeout=20)
        window = found.stdout.split()[0]
        end = time.monotonic() + seconds
        player = RandomPlayer(window, rng, quits=True)  # the quit button ends the recording with its quit
        while time.monotonic() < end and game.poll() is None:
            player.step()
        if game.poll() is None:
            subprocess.run(["/usr/bin/python3", close_window, window], check=True)
        status = game.wait(10)
    finally:
        if game.poll() is None:
            game.kill()
    if status != 0:
        sys.exit(f"recorded_play.py: the game ended with status {status}")
    lines = open(recording, encoding="utf-8").read().splitlines()
    print(f"recorded_play.py: {len(lines)} lines, {sum(l.startswith('key') for l in lines)} keys, "
          f"{sum(l.startswith('press') for l in lines)} presses, {sum(l == 'retry' for l in lines)} retries, "
          f"{sum(l == 'dump' for l in lines)} states")
    check = subprocess.run([sim, "--check", recording], capture_output=True, text=True)
    sys.stdout.write(check.stdout + check.stderr)
    if check.returncode != 0:
        keep(recording, "pirunamo-sim --check failed")
    finals = [replay(recording, env) for _ in range(2)]
    recorded = [l[2:] for l, before in zip(lines[1:], lines) if before == "dump" and l.startswith("# {")][-1]
    if finals[0] != finals[1] or '"calls":[]' not in finals[0]:
        keep(recording, "two replays ended in different states")
    if finals[0].split(',"calls":')[0] != recorded.split(',"calls":')[0]:
        keep(recording, "the replay did not end in the recorded state")
    print("recorded_play.py: both replays ended in the recorded state")
    departs(folder, env)


def departs(folder, env):
    """A recording whose one state the replay cannot reach: status 1, and the title says so."""
    start = "draws 0.1\nload\ndump\n"
    state = subprocess.run([sim], input=start, capture_output=True, text=True, check=True).stdout
    recording = os.path.join(folder, "departs.scn")
    with open(recording, "w") as f:
        f.write(start + "# " + state.replace('"Left":2370,', '"Left":2385,', 1))
    status, _, title, said = play_back(recording, env, "departed from the recording")
    wanted = "pirunamo: the replay departs from the recording at line 3: the replay differs at /imgLurro/Left"
    if status != 1 or wanted not in said or title is None:
        sys.exit(f"recorded_play.py: a departing replay ended with status {status}, "
                 f"title {title!r}, saying: {said}")
    print(f"recorded_play.py: a departing replay ended with status 1, titled {title!r}")


def wait_for_title(ending, game):
    """The game's window title once it contains ending, or None after 10 s or once the game has
    ended (a recording that ends with its quit closes the window)."""
    end = time.monotonic() + 10
    while time.monotonic() < end and game.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "pirunamo"],
                               capture_output=True, text=True)
        for window in found.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout
            if ending in name:
                return name.strip()
        time.sleep(0.1)
    return None


def close_all():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "pirunamo"],
                           capture_output=True, text=True, timeout=20)
    for window in found.stdout.split():
        subprocess.run(["/usr/bin/python3", close_window, window], check=False)


def keep(recording, why):
    kept = os.path.join(tempfile.gettempdir(), f"pirunamo-recorded-{seed}.scn")
    os.replace(recording, kept)
    sys.exit(f"recorded_play.py: {why}; the recording is kept in {kept}")


def play_back(recording, env, ending):
    """Plays the recording back in the window until its title ends as told, then closes it; returns
    the exit status, the state it printed, the title (None if it never came, as when the recording's
    quit closed the window) and standard error."""
    game = subprocess.Popen([game_exe, "--replay", recording], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    try:
        final = game.stdout.readline().strip()  # printed when the replay has ended
        title = wait_for_title(ending, game)
        close_all()
        game.wait(10)
    finally:
        if game.poll() is None:
            game.kill()
    return game.returncode, final, title, game.stderr.read()


def replay(recording, env):
    """Plays the recording back in the window; returns the state it ends in."""
    status, final, title, said = play_back(recording, env, "replay ended as recorded")
    sys.stdout.write(said)
    quits = open(recording, encoding="utf-8").read().splitlines()[-1] == "quit"
    if status != 0 or "the replay has ended as recorded" not in said or (title is None and not quits):
        keep(recording, f"the replay ended with status {status} and did not say it ended as recorded"
                        " on standard error and in its title")
    return final


if __name__ == "__main__":
    main()
