#!/usr/bin/python3
"""The Windows program's one voice under Wine, heard from the tests' null sink as a player hears it:
after a run of cues each one cutting off the one before, the run's last cue and then each lone cue
are heard whole (their tone and then their end mark); a cue file that fails the check plays the beep;
and with no sound server nothing sounds and nothing fails.

    voice.py WINE VOICE_PLAYER_EXE
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from cues import BEEP_HZ, BEEP_MS, BODY_MS, EI, END_MS, bursts, pitch, tone_runs, tone_wav  # noqa: E402

wine, player = sys.argv[1:3]
RATE = 44100
RUN, LONE = 20, 5
folder = tempfile.mkdtemp(prefix="pirunamo-windows-voice-")


def fail(message):
    sys.exit(f"voice.py: {message}")


def heard(cues, steps, env=None):
    """What the null sink's monitor carried while the player played steps (FILE:MS) from a folder
    holding cues (name: tone parts, or bytes as they are): samples at RATE, one channel."""
    where = tempfile.mkdtemp(dir=folder)
    for name, content in cues.items():
        if isinstance(content, bytes):
            with open(os.path.join(where, name), "wb") as f:
                f.write(content)
        else:
            tone_wav(os.path.join(where, name), content)
    raw = os.path.join(where, "heard.raw")
    with open(raw, "wb") as out:
        tap = subprocess.Popen(["parec", "-d", "cues.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
                                "--channels=1"], stdout=out)
        try:
            time.sleep(0.3)
            # With no server, Wine's other sound driver says why it has no device either.
            played = subprocess.run([wine, player, where, *steps], env=env, timeout=120,
                                    stderr=subprocess.DEVNULL if env else None)
            if played.returncode != 0:
                fail(f"the player ended with status {played.returncode}")
            time.sleep(0.5)
        finally:
            tap.send_signal(signal.SIGINT)
            tap.wait()
    with open(raw, "rb") as f:
        data = f.read()
    return [int.from_bytes(data[i:i + 2], "little", signed=True) / 32767 for i in range(0, len(data) - 1, 2)]


def run_and_lone_cues(tones):
    """Why the run and the lone cues were not heard whole, or None."""
    samples = heard(tones, [*["ei.wav:30"] * RUN, "ei.wav:1000", *["ei.wav:1000"] * (LONE - 1), "ei.wav:600"])
    spans = bursts(samples, RATE)
    print(f"voice.py: {len(spans)} bursts: " + ", ".join(f"{(b - a) * 1000 / RATE:.0f} ms" for a, b in spans))
    if len(spans) < LONE + 1:
        return f"a run and {LONE} lone cues were heard as {len(spans)} bursts"
    for k, (start, end) in enumerate(spans[-(LONE + 1):]):
        runs = tone_runs(samples, RATE, start, end, EI)
        ms = (end - start) * 1000 / RATE
        whole = len(runs) >= 2 and runs[-2][0] == EI[0] and runs[-1][0] == EI[1] and \
            abs(runs[-1][1] - END_MS) <= 10
        if not whole or (k > 0 and abs(ms - (BODY_MS + END_MS)) > (BODY_MS + END_MS) * 0.05):
            return f"{'the run' if k == 0 else f'lone cue {k}'} was not heard whole: {ms:.0f} ms, {runs} (Hz, ms)"
    return None


def main():
    tones = {"ei.wav": [(EI[0], BODY_MS), (EI[1], END_MS)]}
    # Heard twice at most: on this two-core machine Wine's sound thread is now and then starved, and
    # the sink drops what comes late; a fault of the voice fails both hearings.
    why = run_and_lone_cues(tones)
    if why:
        print(f"voice.py: heard again, as the first hearing said: {why}")
        why = run_and_lone_cues(tones)
    if why:
        fail(why)

    samples = heard({"ei.wav": b"RIFF\x10\x00\x00\x00WAVEjunkjunkjunk"}, ["ei.wav:800"])
    spans = bursts(samples, RATE)
    if len(spans) != 1 or not abs(pitch(samples[spans[0][0]:spans[0][1]], RATE) - BEEP_HZ) < BEEP_HZ * 0.05 \
            or (spans[0][1] - spans[0][0]) * 1000 / RATE < BEEP_MS - 15:
        fail(f"a broken cue file did not play the beep: bursts {spans}")

    env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(folder, "no-server"))
    begun = time.monotonic()
    heard(tones, ["ei.wav:100"] * 3, env)
    print(f"voice.py: with no sound server the cues played silently in {time.monotonic() - begun:.1f} s")
    shutil.rmtree(folder, ignore_errors=True)


main()
