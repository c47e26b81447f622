#!/usr/bin/python3
"""A recording longer than any a reader may hold whole: a game's first state, then dumps, every
thousandth with the same quiet state, until the file is SIZE MiB. pirunamo-sim --check must agree with every state
in at most LIMIT MiB of address space, and pirunamo --replay (with no display) must run it whole
before it says there is no display, in the same bound.

    long_recording.py PIRUNAMO_SIM PIRUNAMO|- FOLDER SIZE_MIB LIMIT_MIB
"""
import os
import resource
import subprocess
import sys

sim, game, folder, size_mib, limit_mib = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
os.makedirs(folder, exist_ok=True)
path = os.path.join(folder, "long.scn")

start = "draws 0.1\nload\ndump\n"
first, quiet = subprocess.run([sim], input=start + "dump\n", capture_output=True, text=True,
                              check=True).stdout.splitlines()
with open(path, "w") as f:
    f.write(f"{start}# {first}\n")
    block = "dump\n" * 999 + f"dump\n# {quiet}\n"
    states = 1
    while f.tell() < size_mib << 20:
        f.write(block)
        states += 1


quiet_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def bounded(*command):
    """Runs command with its address space limited to LIMIT MiB."""
    limit = limit_mib << 20
    return subprocess.run(command, capture_output=True, text=True, env=quiet_env,
                          preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))


failed = False
check = bounded(sim, "--check", path)
if check.returncode != 0 or f"agrees with all {states} recorded states" not in check.stdout:
    print(f"--check: status {check.returncode}: {check.stdout}{check.stderr}")
    failed = True
if game != "-":
    replay = bounded(game, "--replay", path)
    if replay.returncode != 2 or not replay.stderr.startswith("pirunamo: no display"):
        print(f"--replay: status {replay.returncode}: {replay.stderr}")
        failed = True
os.remove(path)
print(f"long_recording.py: {size_mib} MiB, {states} states, in at most {limit_mib} MiB")
sys.exit(1 if failed else 0)
