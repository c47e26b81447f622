#!/usr/bin/python3
"""The Windows program's figures under Wine, beside an empty Win32 window of the same client size and
style repainting from a DIB at the same two paces (empty_window.cpp), in one run, on the tests'
Xvfb display and PulseAudio null sink (tests/services/services.sh), in a Wine prefix of its own kept
warm by an idle cmd.exe, as a desktop whose Wine is already up:
- start to first frame (the line PIRUNAMO_FIRST_FRAME makes each print at its first WM_PAINT);
- CPU of the prefix's Wine processes while a game is played: the program's own process, Wine's
  helpers (services.exe, explorer.exe, winedevice.exe, ...) and the wineserver, which every program
  of the prefix shares; a steering key every half second (xdotool, to the focused window) and
  もう一度 clicked once the picture has stood still for half a second (the game ended); the empty
  window gets the same keys and checks;
- the peak working set (VmHWM) of the program's process; the sizes of the packaged program and zip.
Prints a Markdown table: the median of the rounds, taken in turn, with their range; each round's
figures go to standard error.

    bench/windows/figures.py [SECONDS] [BUILD_DIR] [ROUNDS] [PACKAGE_DIR]

BUILD_DIR is a windows preset tree with pirunamo-windows and windows_empty_window built (default
build-windows); PACKAGE_DIR is what scripts/package.sh windows made (default build-windows-package).
"""
import glob
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

SECONDS = float(sys.argv[1]) if len(sys.argv) > 1 else 15
BUILD = sys.argv[2] if len(sys.argv) > 2 else "build-windows"
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
PACKAGE = sys.argv[4] if len(sys.argv) > 4 else "build-windows-package"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SERVICES = os.path.join(ROOT, "tests", "services", "services.sh")
WINE = os.path.join(ROOT, "cmake", "wine.sh")
CLOSE = os.path.join(ROOT, "tests", "services", "close_window.py")
PROGRAMS = {"game": (os.path.join(BUILD, "windows", "pirunamo.exe"), "^ピルナモ！$"),
            "empty": (os.path.join(BUILD, "bench", "windows", "windows_empty_window.exe"), "^empty window$")}
KEYS = ("u", "8", "o", "k")
RETRY = (244, 264)  # もう一度, in the client area
TICKS = os.sysconf("SC_CLK_TCK")


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, check=True).stdout


def cpu(pid):
    """User and system seconds of a process, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS
    except (OSError, IndexError):
        return None


def wine_processes(prefix):
    """The processes of the Wine prefix, by the WINEPREFIX in their environment: pid to command."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix}".encode() not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                found[int(pid)] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            pass
    return found


def first_frame(process, started_ns):
    """ms from the process's start to its first-frame line."""
    ready, _, _ = select.select([process.stdout], [], [], 60)
    line = process.stdout.readline() if ready else ""
    if not line.startswith("first frame at "):
        sys.exit(f"figures.py: no first frame, but {line!r}")
    return float(line.split()[-1]) - started_ns / 1e6


def picture(screen, window):
    return screen.create_resource_object("window", window).get_image(0, 0, 380, 323, X.ZPixmap,
                                                                     0xFFFFFFFF).data


def start_only(name, env):
    """ms to the first frame of a launch that is closed straight after it."""
    exe, title = PROGRAMS[name]
    started = time.time_ns()
    process = subprocess.Popen([WINE, exe], env=dict(env, PIRUNAMO_FIRST_FRAME="1"), stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    try:
        ms = first_frame(process, started)
        subprocess.run([CLOSE, xdotool("search", "--sync", "--all", "--name", title).split()[0]], check=True)
        process.wait(30)
        return ms
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def measure(name, env, prefix, quiet, servers):
    exe, title = PROGRAMS[name]
    started = time.time_ns()
    process = subprocess.Popen([WINE, exe], env=dict(env, PIRUNAMO_FIRST_FRAME="1"), stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    try:
        figures = {"first_frame_ms": first_frame(process, started)}
        window = xdotool("search", "--sync", "--all", "--name", title).split()[0]
        xdotool("windowfocus", "--sync", window)
        time.sleep(1)  # from one second in, after start-up
        screen = display.Display(env["DISPLAY"])
        before = {pid: cpu(pid) for pid in wine_processes(prefix) if pid not in quiet}
        servers_before = sum(cpu(pid) for pid in servers)
        began, n, restarts, last = time.monotonic(), 0, 0, None
        while time.monotonic() < began + SECONDS:
            time.sleep(0.5)
            xdotool("key", KEYS[n % len(KEYS)])
            n += 1
            last, shot = picture(screen, int(window)), last
            if shot == last:  # nothing moved for half a second: the game has ended
                xdotool("mousemove", "--window", window, *map(str, RETRY), "click", "1", "mousemove", "0", "0")
                restarts += 1
        seconds = time.monotonic() - began
        after = {pid: cpu(pid) for pid in wine_processes(prefix) if pid not in quiet}
        spent = {pid: (after[pid] or 0) - (before.get(pid) or 0) for pid in after if after[pid] is not None}
        commands = wine_processes(prefix)
        server = sum(s for pid, s in spent.items() if "wineserver" in commands.get(pid, ""))
        helpers = sum(s for pid, s in spent.items() if pid != process.pid and "wineserver" not in commands.get(pid, ""))
        figures.update(
            program=spent.get(process.pid, 0) / seconds, wineserver=server / seconds, helpers=helpers / seconds,
            servers=(sum(cpu(pid) for pid in servers) - servers_before) / seconds, restarts=restarts)
        figures["wine"] = figures["program"] + figures["wineserver"] + figures["helpers"]
        with open(f"/proc/{process.pid}/status") as f:
            figures["peak_mib"] = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:")) / 1024
        subprocess.run([CLOSE, window], env=env, check=True)
        process.wait(30)
        screen.close()
        return figures
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def spread(rounds, key, unit="", digits=1):
    values = [r[key] for r in rounds]
    mid = statistics.median(values)
    if len(values) == 1:
        return f"{mid:.{digits}f}{unit}"
    return f"{mid:.{digits}f}{unit} ({min(values):.{digits}f}–{max(values):.{digits}f})"


def ratio(game, empty, key):
    below = statistics.median(r[key] for r in empty)
    return f"{statistics.median(r[key] for r in game) / below:.2f}x" if below else "-"


def sizes():
    """The packaged program and zip, in MB."""
    exe = os.path.join(PACKAGE, "folder", "pirunamo.exe")
    zips = glob.glob(os.path.join(PACKAGE, "pirunamo-*-windows-x86_64.zip"))
    if not os.path.isfile(exe) or not zips:
        return "-", "-"
    return f"{os.path.getsize(exe) / 1e6:.2f} MB", f"{os.path.getsize(zips[0]) / 1e6:.2f} MB"


def main():
    for exe, _ in PROGRAMS.values():
        if not os.path.isfile(exe):
            sys.exit(f"figures.py: build {exe} first")
    services = tempfile.mkdtemp(prefix="pirunamo-windows-figures.")
    prefix = os.path.join(services, "wine")
    subprocess.run([SERVICES, "start", services], check=True, stdout=subprocess.DEVNULL)
    os.environ["DISPLAY"] = ":" + open(os.path.join(services, "display")).read().strip()
    env = dict(os.environ, PULSE_SERVER=f"unix:{services}/sound-socket", PIRUNAMO_WINEPREFIX=prefix)
    servers = [int(open(os.path.join(services, f"{s}.pid")).read()) for s in ("xvfb", "pulse")]
    keep = subprocess.Popen([WINE, "cmd", "/k"], env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        while not any("cmd.exe" in c for c in wine_processes(prefix).values()):
            time.sleep(0.2)
        time.sleep(2)
        quiet = {pid for pid, c in wine_processes(prefix).items() if "cmd.exe" in c or "start.exe" in c}
        # A first launch of each, which finds nothing of it in the system's caches yet.
        first = {name: start_only(name, env) for name in PROGRAMS}
        game, empty = [], []
        for _ in range(ROUNDS):
            game.append(measure("game", env, prefix, quiet, servers))
            empty.append(measure("empty", env, prefix, quiet, servers))
    finally:
        keep.stdin.close()
        keep.wait(30)
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=dict(env, WINEPREFIX=prefix))
        subprocess.run([SERVICES, "stop", services])

    print("rounds:", {"game": game, "empty": empty}, file=sys.stderr)
    cpu_row = lambda what, key, goal="-": (what, spread(game, key, digits=4), spread(empty, key, digits=4),
                                           ratio(game, empty, key), goal)
    exe_size, zip_size = sizes()
    rows = [
        cpu_row("CPU of the Wine processes while playing (the program, Wine's helpers, the shared "
                "wineserver), s per s", "wine", "at most 1.0x"),
        cpu_row("of which the program's own process", "program"),
        cpu_row("of which the wineserver", "wineserver"),
        cpu_row("of which Wine's helpers", "helpers"),
        cpu_row("Xvfb and PulseAudio meanwhile (not counted above)", "servers"),
        ("start to first frame", spread(game, "first_frame_ms", " ms"), spread(empty, "first_frame_ms", " ms"),
         ratio(game, empty, "first_frame_ms"), "at most 1.3x"),
        ("the same, the first launch in a new Wine prefix", f"{first['game']:.1f} ms", f"{first['empty']:.1f} ms",
         f"{first['game'] / first['empty']:.2f}x", "-"),
        ("peak working set of the program's process (VmHWM)", spread(game, "peak_mib", " MiB"),
         spread(empty, "peak_mib", " MiB"), ratio(game, empty, "peak_mib"), "at most 1.25x"),
        ("`pirunamo.exe`, stripped as packaged", exe_size, "-", "-", "at most 4 MB"),
        ("the zip", zip_size, "-", "-", "at most 2 MB"),
    ]
    print(f"| {SECONDS:g} s each, {ROUNDS} rounds | game | empty Win32 window | game / empty | goal |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print(f"\ngames restarted: {sum(r['restarts'] for r in game)}; "
          f"the empty window clicked: {sum(r['restarts'] for r in empty)}")


if __name__ == "__main__":
    main()
