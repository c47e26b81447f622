#!/usr/bin/python3
"""What the page sends to its sound output, tapped inside the page (an AudioWorklet on
pirunamo.audioOutput) while it plays cues of the test's own: tones with an end mark, so a cue cut
short shows. The pick-up cue restarted by a run of pick-ups ends heard whole, one voice at a time;
the strike cue is heard when a jellyfish is struck; a cue file that fails the WAV check plays the
beep.

    cues.py SITE [MINUTES]
"""
import base64
import glob
import math
import os
import shutil
import struct
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import Page, Site  # noqa: E402
from played_game import drop_spear, steer  # noqa: E402

RATE = 44100
BODY_MS, END_MS = 200, 50
EI = (440, 1250)  # body and end mark, in Hz
KURAGE = (700, 1900)
KURAGE_BODY_MS = 230  # unlike the pick-up's, so that the start log tells the two cues apart
BEEP_HZ, BEEP_MS = 1000, 120
BEEP_FRAMES = RATE * BEEP_MS // 1000  # the module's cues are at 44.1 kHz
AMPLITUDE = 0.5
RETRY = (244, 264)  # もう一度's centre, in pixels

# The tap: every block the output carries, channel 0, posted to the page's list with the frame it
# starts at, so that cue starts (logged in frames too) can be placed among the samples.
TAP = """
class Tap extends AudioWorkletProcessor {
  process(inputs) {
    const ch = inputs[0] && inputs[0][0];
    this.port.postMessage([currentFrame, ch ? ch.slice() : new Float32Array(128)]);
    return true;
  }
}
registerProcessor('tap', Tap);
"""


def fail(message):
    sys.exit(f"cues.py: {message}")


def tone_wav(path, parts):
    frames = []
    for hz, ms in parts:
        for i in range(RATE * ms // 1000):
            frames.append(int(32767 * AMPLITUDE * math.sin(2 * math.pi * hz * i / RATE)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{len(frames)}h", *frames))


def site_with(site_dir, cues):
    """A copy of the site whose cue files are replaced: name -> tone parts, or bytes as they are."""
    folder = tempfile.mkdtemp(prefix="pirunamo-web-cues-")
    shutil.copytree(site_dir, folder, dirs_exist_ok=True)
    for name, content in cues.items():
        found = glob.glob(os.path.join(folder, "**", name), recursive=True)
        if not found:
            fail(f"the site has no {name}")
        for path in found:
            if isinstance(content, bytes):
                with open(path, "wb") as f:
                    f.write(content)
            else:
                tone_wav(path, content)
    return folder


def open_tapped(url):
    """The page with sound started by a key, the tap on its output and the output's clock running."""
    page = Page(url)
    try:
        page.key("KeyI")  # a gesture: the page may start its sound
        failed = page.run_async(
            "(async () => {"
            "  const out = pirunamo.audioOutput; const ctx = out.context;"
            "  await ctx.resume();"
            "  await ctx.audioWorklet.addModule(URL.createObjectURL("
            "      new Blob([arguments[0]], {type: 'application/javascript'})));"
            "  const tap = new AudioWorkletNode(ctx, 'tap');"
            "  window.heard = []; tap.port.onmessage = e => window.heard.push(e.data);"
            "  window.starts = []; const start = AudioBufferSourceNode.prototype.start;"
            "  AudioBufferSourceNode.prototype.start = function (...a) {"
            "    window.starts.push([Math.round(this.context.currentTime * this.context.sampleRate),"
            "                        this.buffer ? this.buffer.length : 0]);"
            "    return start.apply(this, a); };"
            "  const quiet = ctx.createGain(); quiet.gain.value = 0;"
            "  out.connect(tap); tap.connect(quiet); quiet.connect(ctx.destination);"
            "  window.heardRate = ctx.sampleRate;"
            # The output device may take half a second to start pulling: cues started before then
            # all start at the same moment of its clock.
            "  const from = ctx.currentTime, until = Date.now() + 10000;"
            "  while (ctx.currentTime < from + 0.1 && Date.now() < until)"
            "    await new Promise(r => setTimeout(r, 20));"
            "  if (ctx.currentTime < from + 0.1) throw new Error('the output clock does not run');"
            "})().then(() => done(null), e => done(String(e)))", TAP)
        if failed:
            fail(f"the tap did not start: {failed}")
    except BaseException:
        page.close()
        raise
    return page


def heard(page, with_starts=False):
    """Everything tapped so far: (samples, rate), and with_starts the cues started, as (sample index,
    the cue's length in frames)."""
    data, rate, first, starts = page.run(
        "const all = window.heard; window.heard = [];"
        "let n = 0; for (const b of all) n += b[1].length;"
        "const pcm = new Int16Array(n); let at = 0;"
        "for (const b of all) for (const v of b[1]) pcm[at++] = Math.max(-32767, Math.min(32767, v * 32767));"
        "const bytes = new Uint8Array(pcm.buffer); let s = '';"
        "for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));"
        "const starts = window.starts; window.starts = [];"
        "return [btoa(s), window.heardRate, all.length ? all[0][0] : 0, starts];")
    raw = base64.b64decode(data)
    samples = [v / 32767 for v in struct.unpack(f"<{len(raw) // 2}h", raw)]
    if with_starts:
        return samples, rate, [(at - first, frames) for at, frames in starts]
    return samples, rate


def bursts(samples, rate, bridge_ms=15):
    """Where the sound is on, as (start, end) sample indices; gaps shorter than bridge_ms are bridged."""
    on = [i for i, v in enumerate(samples) if abs(v) > 0.02]
    spans, bridge = [], rate * bridge_ms // 1000
    for i in on:
        if spans and i - spans[-1][1] <= bridge:
            spans[-1][1] = i + 1
        else:
            spans.append([i, i + 1])
    return spans


def pitch(samples, rate):
    """The frequency of a stretch of one tone, from its zero crossings."""
    crossings = sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0))
    return crossings * rate / (2 * len(samples)) if samples else 0


def near(hz, want):
    return abs(hz - want) < want * 0.05


def power(samples, rate, hz):
    """The strength of one frequency in a stretch of samples (Goertzel)."""
    k = 2 * math.cos(2 * math.pi * hz / rate)
    a = b = 0.0
    for v in samples:
        a, b = v + k * a - b, a
    return a * a + b * b - k * a * b


def tone_runs(samples, rate, start, end, tones, step_ms=5):
    """The burst read in short windows, each named by the strongest of tones: [(Hz, ms), ...]."""
    step = rate * step_ms // 1000
    runs = []
    for at in range(start, end - step + 1, step):
        hz = max(tones, key=lambda t: power(samples[at:at + step], rate, t))
        if runs and runs[-1][0] == hz:
            runs[-1][1] += step_ms
        else:
            runs.append([hz, step_ms])
    return runs


def swim_left(page, state):
    """Keeps her swimming left, into the spear dropped at her left; a game that ends starts again."""
    if not state["Timer1"]["Enabled"]:
        page.press(*RETRY)
    elif state["direction"] != 4:
        page.key("KeyU")


def pick_up(page, again, deadline):
    """Presses beside her until she takes the spear (the pick-up cue), then `again` presses more
    where she takes it back at once, each a new pick-up cue cutting off the one before."""
    while time.monotonic() < deadline:
        state = page.state()
        if state["imgLurro"]["Picture"] == "imgyarillurro":
            break
        swim_left(page, state)
        drop_spear(page, state)
        time.sleep(0.06)
    else:
        fail("she did not take the spear")
    for _ in range(again):
        drop_spear(page, page.state())
        time.sleep(0.08)


def picked_up(url, again, deadline, settle_s=0):
    """What a page sent out for a pick-up and `again` more, and a second after: samples, rate and the
    cues started. settle_s: how long the output runs first."""
    with open_tapped(url) as page:
        time.sleep(settle_s)
        pick_up(page, again, deadline)
        time.sleep(1.0)
        return heard(page, with_starts=True)


def last_pick_ups(url, again, deadline, what):
    """What the page sent out for a pick-up and `again` more, as it dies away: samples, rate, the
    last burst's (start, end) and the cues started within it after its first moment, as (sample
    index, the cue's length in frames)."""
    samples, rate, starts = picked_up(url, again, deadline)
    spans = bursts(samples, rate)
    if not spans:
        fail(f"nothing was heard for {what}")
    start, end = spans[-1]
    later = start + rate * 20 // 1000
    return samples, rate, (start, end), [(at, frames) for at, frames in starts if later <= at < end]


def first_beep(starts, rate, own_ms):
    """The first beep started that sounded own_ms before another cue started, as (start, end)
    sample indices; None when none did."""
    times = sorted(at for at, _ in starts)
    for at, frames in starts:
        end = min([t for t in times if t > at] + [at + frames])
        if frames == BEEP_FRAMES and end - at >= rate * own_ms // 1000:
            return at, end
    return None


def restarts_then_whole(url, deadline):
    # The game decides whether a press is taken back at once (she may have swum out of reach):
    # a page that started no cue again within its last burst is tried again.
    for attempt in range(3):
        samples, rate, (start, end), started = last_pick_ups(url, 5, deadline, "a run of pick-ups")
        if started:
            break
        print(f"cues.py: attempt {attempt + 1} gave no pick-up after the first; trying again")
    else:
        fail("three pages in a row gave no run of pick-ups")
    peak = max(abs(v) for v in samples)
    if peak > AMPLITUDE * 1.1:
        fail(f"the output peaks at {peak:.2f}, above one cue's {AMPLITUDE}: two cues sounded at once")
    runs = tone_runs(samples, rate, start, end, EI)
    body, mark = runs[-2:] if len(runs) >= 2 else (None, None)
    ms = (end - start) * 1000 / rate
    print(f"cues.py: the last pick-ups ({len(started)} restarts) sound for {ms:.0f} ms: {runs} (Hz, ms)")
    if not (body and body[0] == EI[0] and body[1] >= BODY_MS - 10 and mark[0] == EI[1]
            and abs(mark[1] - END_MS) <= 10):
        fail("the pick-up cue after its restarts was not heard whole: its body and then its end mark")
    if ms < BODY_MS + END_MS + 20:
        fail(f"a pick-up and {len(started)} restarts were heard as one cue of {ms:.0f} ms, not a run of restarts")


def strike_heard(url, deadline):
    # A cue started soon after the strike's cuts it, as a new cue does (her next pick-up often comes
    # a tick later, 30 ms, which the output's clock may see as 23 to 29), and an engine that renders
    # its output in long blocks may start both in one: a page where the strike had no 20 ms of its
    # own, or was not heard, is tried again, twice.
    tones, runs, own_ms = EI + KURAGE, [], 20
    for attempt in range(3):
        samples, rate, starts = struck_page(url, deadline)
        strike = (KURAGE_BODY_MS + END_MS) * 44100 // 1000  # the cue's frames at its file's rate
        times = sorted(at for at, _ in starts)
        uncut = [at for at, frames in starts if frames == strike
                 and not any(at < other < at + rate * own_ms // 1000 for other in times)]
        runs = [run for a, b in bursts(samples, rate) for run in tone_runs(samples, rate, a, b, tones)]
        if uncut and any(hz == KURAGE[0] for hz, _ in runs):
            print("cues.py: the strike cue was heard")
            return
        print(f"cues.py: attempt {attempt + 1}: {'no' if not uncut else 'a'} strike with {own_ms} ms of its own, "
              f"heard as {runs} (Hz, ms); trying again")
    fail(f"the strike cue was not heard on three pages: {runs} (Hz, ms)")


def struck_page(url, deadline):
    """What a page sent out until a jellyfish was struck and a moment after: samples, rate, starts."""
    with open_tapped(url) as page:
        struck = None
        while time.monotonic() < deadline:
            state = page.state()
            if struck is None:
                struck = sum(state["struck"])
            if sum(state["struck"]) > struck:
                break
            if not state["Timer1"]["Enabled"]:
                page.press(*RETRY)
                struck = None
            steer(page, state)
            drop_spear(page, state)
            time.sleep(0.03)
        else:
            fail("no jellyfish was struck in time")
        time.sleep(0.5)
        return heard(page, with_starts=True)


def beep_for_bad_file(url, deadline):
    # The good strike cue cuts the beep, as a new cue does, when she strikes a jellyfish as she takes
    # the spear, and a busy engine's output may leave a gap in it: the first beep started that had its
    # whole length before another cue is judged, and a page without one, or where it was not heard
    # whole, is tried again. A bad file that plays no beep, or less of one, does so on every page.
    for attempt in range(3):
        # WebKitGTK's output, in its first second, lost the beep restarted 67 ms after it on 6 pages
        # of 14 here (the sink heard the same), and on none of 14 once it had run 1.5 s.
        samples, rate, starts = picked_up(url, 0, deadline, settle_s=1.5)
        beep = first_beep(starts, rate, BEEP_MS - 15)
        if beep is None:
            print(f"cues.py: no beep sounded whole before another cue (cues of "
                  f"{sorted({frames for _, frames in starts})} frames started)")
        else:
            at, end = beep
            spans = bursts(samples[at:end + rate * 20 // 1000], rate)
            first, last = (at + spans[0][0], at + spans[-1][1]) if spans else (at, at)
            ms, hz = (last - first) * 1000 / rate, pitch(samples[first:last], rate)
            print(f"cues.py: a bad cue file sounds {ms:.0f} ms at {hz:.0f} Hz")
            if near(hz, BEEP_HZ) and ms >= BEEP_MS - 15:
                return
        if attempt < 2:
            print(f"cues.py: attempt {attempt + 1} did not hear the beep whole; trying again")
    fail("a cue file that fails the check did not play the beep on three pages")


def main():
    site_dir = sys.argv[1]
    minutes = float(sys.argv[2]) if len(sys.argv) > 2 else 4
    deadline = time.monotonic() + minutes * 60
    tones = site_with(site_dir, {"ei.wav": [(EI[0], BODY_MS), (EI[1], END_MS)],
                       "kurage.wav": [(KURAGE[0], KURAGE_BODY_MS), (KURAGE[1], END_MS)]})
    bad = site_with(site_dir, {"ei.wav": b"RIFF\x10\x00\x00\x00WAVEjunkjunkjunk"})
    for folder, checks in ((tones, (restarts_then_whole, strike_heard)), (bad, (beep_for_bad_file,))):
        try:
            with Site(folder) as site:
                for check in checks:
                    check(site.url, deadline)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
