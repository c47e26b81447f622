#!/usr/bin/python3
"""The package as a player gets it: installs it, starts /usr/games/pirunamo from another folder under
Xvfb, checks its title and size, has the mermaid take the spear so that the pick-up cue plays, checks
that the installed cue was heard (not the fallback beep), closes the window and removes the package.
Needs root.

    installed_game.py PACKAGE.deb
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVICES = os.path.join(HERE, "..", "services", "services.sh")
RATE = 44100
# Colours of her pictures that neither the reef, the jellyfish, the labels nor the spear use.
HER_COLOURS = {tuple(bytes.fromhex(c)) for c in (
    "0024A0 004870 0048E0 00A8C0 00A8C8 00B8D0 00E4E8 101870 1848D0 280848 2880FF 3080FF 68F4F0 881858 88C8FF "
    "904030 98FFFA C8FFFC D0F0FF D84088 D84860 E89870 FF78B0 FFA0A0 FFC0DC FFC8A0 FFE6CC").split()}
SEA_FLOOR_PX = 233  # a spear rests from 3500 twips down: above it, it sinks and can be taken


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout.strip()


def level(samples, hz):
    """The amplitude of one frequency in a stretch of samples."""
    re = im = 0.0
    for i, s in enumerate(samples):
        re += s * math.cos(2 * math.pi * hz * i / RATE)
        im -= s * math.sin(2 * math.pi * hz * i / RATE)
    return 2 * math.hypot(re, im) / max(1, len(samples))


def heard(raw_path, since):
    """The loudest 200 ms recorded after byte since, and how much of it is the pick-up chime and the beep."""
    with open(raw_path, "rb") as f:
        f.seek(since)
        data = f.read()
    samples = [v / 32768 for v in struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])]
    window = RATE // 5
    if len(samples) < window:
        return 0, 0, 0
    best = max(range(0, len(samples) - window, RATE // 100), key=lambda a: sum(abs(v) for v in samples[a:a + window:8]))
    part = samples[best:best + window]
    peak = max(abs(v) for v in part)
    chime = max(level(part, 784), level(part, 1175))  # G5 then D6
    return peak, chime, level(part, 1000)  # the beep is 1 kHz


def mermaid_box(window_id, env, folder):
    """The box of her inked pixels in the open sea, or None."""
    shot = os.path.join(folder, "shot.rgb")
    subprocess.run(["import", "-window", window_id, "-depth", "8", f"rgb:{shot}"], env=env, check=True)
    pixels = open(shot, "rb").read()
    width = 380
    found = [(i // 3 % width, i // 3 // width) for i in range(0, width * 3 * 192, 3)
             if tuple(pixels[i:i + 3]) in HER_COLOURS]
    if len(found) < 20:
        return None
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    return min(xs), min(ys), max(xs), max(ys)


def main():
    deb = os.path.abspath(sys.argv[1])
    run("apt-get", "install", "-y", "-q", deb)
    services = tempfile.mkdtemp(prefix="pirunamo-installed.")
    work = tempfile.mkdtemp(prefix="pirunamo-player.")
    game = recorder = None
    try:
        run(SERVICES, "start", services)
        env = dict(os.environ, DISPLAY=":" + open(f"{services}/display").read().strip(),
                   PULSE_SERVER=f"unix:{services}/sound-socket", XDG_RUNTIME_DIR=services)
        env.pop("QT_QPA_PLATFORM", None)
        raw = os.path.join(work, "heard.raw")
        recorder = subprocess.Popen(["parec", "-d", "cues.monitor", "--latency-msec=10", "--format=s16le",
                                     f"--rate={RATE}", "--channels=1", "--raw"], env=env, stdout=open(raw, "wb"))
        game = subprocess.Popen(["/usr/games/pirunamo"], cwd=work, env=env, stderr=subprocess.PIPE, text=True)
        wid = run("xdotool", "search", "--sync", "--onlyvisible", "--name", "ピルナモ", env=env).splitlines()[0]
        assert run("xdotool", "getwindowname", wid, env=env) == "ピルナモ！", "title"
        geometry = run("xdotool", "getwindowgeometry", wid, env=env)
        assert "Geometry: 380x323" in geometry, geometry
        run("xdotool", "windowfocus", "--sync", wid, env=env)

        # She swims on: drop the spear a little above and to the side of her, then sink it through her
        # reach at once with a run of key releases (every release is a spear step), until she takes it.
        taken = False
        seen = loudest = 0
        for attempt in range(80):
            box = mermaid_box(wid, env, work)
            seen += box is not None
            if box and box[1] < SEA_FLOOR_PX - 40:
                left, top = box[0], box[1]
                # Her ink starts 1 to 21 px inside her picture, by frame, and she swims on meanwhile.
                x = left + (-2, -12, 4, -18)[attempt % 4]
                since = os.path.getsize(raw)
                run("xdotool", "mousemove", "--window", wid, str(max(0, x)), str(max(0, top - 20)), "click", "1",
                    "key", "--delay", "1", *(["x"] * 24), env=env)
                time.sleep(0.5)
                peak, chime, beep = heard(raw, since)
                loudest = max(loudest, peak)
                if peak > 0.1:
                    taken = True
                    break
            time.sleep(0.2)
        assert taken, (f"she never took the spear: found on {seen} of {attempt + 1} screenshots, "
                       f"the loudest sound heard {loudest:.3f}")
        print(f"the pick-up cue after {attempt + 1} tries: peak {peak:.2f}, chime {chime:.3f}, 1 kHz {beep:.3f}")
        assert chime > 2 * beep, "the fallback beep played, not the installed ei.wav"

        run(sys.executable, os.path.join(HERE, "..", "services", "close_window.py"), wid, env=env)
        game.wait(10)
        errors = game.stderr.read()
        assert game.returncode == 0, f"exit status {game.returncode}: {errors}"
        assert "beep" not in errors, errors
        print("installed game: title, size, cue and exit as expected")
    finally:
        if game and game.poll() is None:
            game.kill()
        if recorder:
            recorder.terminate()
        subprocess.run([SERVICES, "stop", services])
        subprocess.run(["apt-get", "remove", "-y", "-q", "pirunamo"], capture_output=True)
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
