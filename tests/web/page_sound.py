#!/usr/bin/python3
"""The page's cues are heard through pirunamo.audioOutput once a key has unlocked the sound: an
AudioWorklet taps the gain node while the game is played until the mermaid takes the spear (ei.wav).
A site whose ei.wav is broken plays the beep in its place, as loud as the module makes it.

    page_sound.py SITE
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import Page, Site  # noqa: E402
from played_game import drop_spear, steer  # noqa: E402

RETRY = (244, 264)
TAP = """
const output = pirunamo.audioOutput, context = output.context;
const source = "registerProcessor('tap', class extends AudioWorkletProcessor {" +
  "  process(inputs) { let m = 0; for (const channel of inputs[0]) for (const v of channel) m = Math.max(m, Math.abs(v));" +
  "    if (m > 0) this.port.postMessage(m); return true; } });";
context.audioWorklet.addModule(URL.createObjectURL(new Blob([source], {type: 'text/javascript'}))).then(() => {
  const tap = new AudioWorkletNode(context, 'tap'), silent = context.createGain();
  silent.gain.value = 0;
  output.connect(tap).connect(silent).connect(context.destination);
  window.heard = [];
  tap.port.onmessage = (e) => heard.push(e.data);
  done(context.state);
}, (e) => done(String(e)));
"""


def fail(message):
    sys.exit(f"page_sound.py: {message}")


def loudest_cue(folder, seconds=90):
    """The loudest sample heard through audioOutput while the game is played until she takes the spear."""
    site = Site(folder)
    page = Page(site.url)
    try:
        page.key("ArrowUp")  # a gesture: the sound may start
        state = page.run_async(TAP)
        if state != "running":
            fail(f"the page's audio did not start after a key: {state}")
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            state = page.state()
            if not state["Timer1"]["Enabled"]:
                page.press(*RETRY)
                continue
            if state["imgLurro"]["Picture"] == "imgyarillurro":
                time.sleep(0.5)  # the cue plays out through the tap
                return page.run("return Math.max(0, ...heard)")
            steer(page, state)
            drop_spear(page, state)
            time.sleep(0.03)
        fail("she never took the spear")
    finally:
        page.close()
        site.close()


def main():
    site_dir = sys.argv[1]
    heard = loudest_cue(site_dir)
    if heard < 0.05:
        fail(f"ei.wav was not heard through audioOutput (loudest sample {heard})")
    print(f"page_sound.py: ei.wav heard through audioOutput, loudest sample {heard:.3f}")

    folder = os.path.join(tempfile.mkdtemp(prefix="pirunamo-sound-"), "site")
    shutil.copytree(site_dir, folder)
    with open(os.path.join(folder, "ei.wav"), "wb") as f:
        f.write(b"RIFF\x04\x00\x00\x00WAVE")  # a RIFF header with no format and no samples
    beep = loudest_cue(folder)
    # The beep's sine is 0.4 of full scale.
    if not 0.3 < beep < 0.5:
        fail(f"a broken ei.wav did not play the beep (loudest sample {beep})")
    print(f"page_sound.py: a broken ei.wav played the beep, loudest sample {beep:.3f}")


if __name__ == "__main__":
    main()
