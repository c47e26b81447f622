#!/usr/bin/python3
"""The page against files and hosts that try to break it. Recordings opened through the file picker
(too big, a folder, one that changes while it is read, escaped characters, a long valid one, a
costly one checked while the game ticks on, and cancelled), pirunamo.replay() given what is not a
recording, hosts that serve the module broken, and cue files that are huge or slow: each gets its
one line in both languages, or the beep, and the game plays on.

    hostile.py SITE PIRUNAMO_SIM
"""
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cues import BEEP_HZ, first_beep, heard, open_tapped, pick_up, power  # noqa: E402
from page_driver import ENGINE, Page  # noqa: E402

site_dir, sim = sys.argv[1:3]
folder = tempfile.mkdtemp(prefix="pirunamo-web-hostile-")
MIB = 1 << 20
MAX_RECORDING = 64 * MIB  # page.js
CUE_WAIT_S = 5  # page.js: a cue that has not arrived by then beeps

NOT_LOADED = ("ゲームを読み込めませんでした。", "The game could not be loaded.")
CANNOT_PLAY = ("その記録は再生できません。", "This recording cannot be played.")
CANNOT_READ = ("その記録は読めません。", "This recording cannot be read.")
TOO_BIG = ("その記録は大きすぎます。", "This recording is too big.")
CANNOT_CHECK = ("その記録を確かめられません。", "This recording cannot be checked.")
CANCELLED = ("記録の確認を取り消しました。", "The check of the recording was cancelled.")


def fail(message):
    sys.exit(f"hostile.py: {message}")


# --- A host of the test's own: http://.../CASE/FILE serves the site's FILE, or CASE's fault for it.
stop = threading.Event()


def status(code):
    def serve(handler):
        handler.send_error(code)
    return serve


def body(data, kind="application/wasm"):
    def serve(handler):
        handler.send_response(200)
        handler.send_header("Content-Type", kind)
        handler.send_header("Content-Length", str(len(data)))
        handler.end_headers()
        handler.wfile.write(data)
    return serve


def endless(sized):
    """200 MB of a cue at 2 MB a second, sent as long as the page reads it, with its length said or not."""
    def serve(handler):
        handler.send_response(200)
        handler.send_header("Content-Type", "audio/wav")
        if sized:
            handler.send_header("Content-Length", str(200 * 1000 * 1000))
        handler.end_headers()
        try:
            for _ in range(200 * 1000 * 1000 // 65536):
                handler.wfile.write(bytes(65536))
                if stop.wait(0.03):
                    break
        except OSError:
            pass  # the page stopped reading
    return serve


def late(handler):
    """The cue only after the page has given up on it."""
    stop.wait(CUE_WAIT_S * 4)
    try:
        handler.send_error(503)
    except OSError:
        pass  # the page gave up on it


with open(os.path.join(site_dir, "pirunamo.wasm"), "rb") as f:
    WASM = f.read()

FAULTS = {
    "good": {},
    "wasm_missing": {"pirunamo.wasm": status(404)},
    "wasm_failing": {"pirunamo.wasm": status(500)},
    "wasm_truncated": {"pirunamo.wasm": body(WASM[:len(WASM) // 3])},
    "wasm_not_wasm": {"pirunamo.wasm": body(b"<!doctype html><title>Not here</title>", "text/html")},
    "js_missing": {"pirunamo.js": status(404)},
    "checker_missing": {"checker.js": status(404)},
    "cue_huge": {"ei.wav": endless(sized=True)},
    "cue_huge_unsized": {"ei.wav": endless(sized=False)},
    "cue_slow": {"ei.wav": late},
}


class Host(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=site_dir, **kwargs)

    def serve(self, plain):
        case, _, name = self.path.lstrip("/").partition("/")
        fault = FAULTS.get(case, {}).get(name.partition("?")[0])
        if fault:
            return fault(self)
        self.path = "/" + name
        return plain()

    def do_GET(self):
        self.serve(super().do_GET)

    def do_HEAD(self):
        self.serve(super().do_HEAD)

    def log_message(self, *_):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Host)
server.daemon_threads = True
threading.Thread(target=server.serve_forever, daemon=True).start()
BASE = f"http://127.0.0.1:{server.server_address[1]}/"


# --- What the page shows.
def said(page):
    """The status line: its words, and the detail (the <code> inside it)."""
    return page.query("const m = document.querySelector('#message'), c = m.querySelector('code');"
                    "return [m.innerText, c ? c.textContent : ''];")


def expect_said(page, what, words, detail="", shown=None):
    """shown: the line's (words, detail) as read before; the line as it stands now if none."""
    text, code = shown or said(page)
    if not all(w in text for w in words) or detail not in code:
        fail(f"{what}: the page said {text!r} ({code!r}), not {words} ({detail!r})")


def wait_for(page, what, script, seconds):
    deadline = time.monotonic() + seconds
    while not page.query(script):
        if time.monotonic() > deadline:
            fail(f"{what}: timed out")
        time.sleep(0.1)


def plays_on(page, what):
    """The game's timers still tick, and a key still reaches it. A game that ended by its rules while a
    slow check ran (she is eaten if left alone long enough) is replaced by a new one first."""
    if not page.state()["timMove"]["Enabled"]:
        print(f"hostile.py: {what}: the game had ended by its rules; 新しいゲーム first")
        page.click("#new-game")
    before = len(page.query("return pirunamo.ticks.swim"))
    time.sleep(0.3)
    page.key("ArrowUp")
    if len(page.query("return pirunamo.ticks.swim")) <= before or "key 38" not in page.recording():
        fail(f"{what}: the game did not play on")


def message_of(path):
    """What pirunamo-sim --check says of a file, without the program's name."""
    check = subprocess.run([sim, "--check", path], capture_output=True, text=True)
    return check.stderr.strip().removeprefix("pirunamo-sim: ")


# --- Recordings through the file picker.
def write(name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def sparse(size):
    path = os.path.join(folder, "huge.scn")
    with open(path, "wb") as f:
        f.truncate(size)
    return path


def long_valid(size):
    """A recording of valid lines (dumps, every thousandth with its state) of size bytes."""
    start = "draws 0.1\nload\ndump\n"
    first, quiet = subprocess.run([sim], input=start + "dump\n", capture_output=True, text=True,
                                  check=True).stdout.splitlines()
    path = os.path.join(folder, "long.scn")
    with open(path, "w") as f:
        f.write(f"{start}# {first}\n")
        block = "dump\n" * 999 + f"dump\n# {quiet}\n"
        while f.tell() < size:
            f.write(block)
    return path


def costly(blocks=4):
    """A recording whose every few bytes cost thousands of ticks to check: blocks of runs of them,
    each with the draws they take."""
    path = os.path.join(folder, "costly.scn")
    with open(path, "w") as f:
        for block in range(blocks):
            f.write("draws " + " ".join(["0.3"] * 250000) + "\n")
            if block == 0:
                f.write("load\ndump\n")
            f.write("swarm 2000\ndump\n" * 700)
    return path


def checking(page):
    return page.query("const p = document.querySelector('#message progress'); return p ? p.value : null")


def refused_at_once(page):
    """A recording far past the cap is refused before a byte is read: the module's memory stays."""
    heap = page.query("return pirunamo.heapBytes")
    path = sparse(2048 * MIB)
    page.open_file(path)
    wait_for(page, "2 GiB", "return document.querySelector('#message').innerText.includes('too big')", 5)
    expect_said(page, "2 GiB", TOO_BIG, "2048.0 MiB")
    if page.query("return pirunamo.heapBytes") != heap:
        fail("2 GiB: the module's memory grew for a file it refused")
    os.remove(path)


def unreadable(page):
    """A folder, and a file that changes while it is checked. Firefox's automation gives a file input
    files only, as its own file chooser does, so there no folder can be tried."""
    if ENGINE != "firefox":
        page.open_file(folder)
        wait_for(page, "a folder", "return !document.querySelector('#message progress')", 10)
        expect_said(page, "a folder", CANNOT_READ, "cannot read the recording")
    path = costly()
    # Every line the status shows from here on: a game that ends after the check (she may be eaten
    # within seconds) puts its result in place of the check's line.
    page.run("window.saidSince = []; const m = document.querySelector('#message');"
             "new MutationObserver(() => { const c = m.querySelector('code');"
             "  saidSince.push([m.innerText, c ? c.textContent : '']); })"
             ".observe(m, {childList: true, subtree: true, characterData: true});")
    page.open_file(path)
    wait_for(page, "a changing file", "return document.querySelector('#message progress')?.value > 0", 20)
    with open(path, "a") as f:
        f.write("dump\n")
    wait_for(page, "a changing file", "return !document.querySelector('#message progress')", 20)
    # Chromium and WebKit refuse to read a file changed since it was picked; Firefox reads it as it
    # now is, which no longer ends in a recorded state. Either way the page says so and plays on.
    shown = next((line for line in reversed(page.query("return window.saidSince"))
                  if CANNOT_PLAY[0] in line[0] or CANNOT_READ[0] in line[0]), None)
    if shown and CANNOT_PLAY[0] in shown[0]:
        expect_said(page, "a changing file", CANNOT_PLAY, "no recorded state", shown)
    else:
        expect_said(page, "a changing file", CANNOT_READ, "cannot read the recording", shown)


def escaped(page):
    """Characters that would hide or reorder a message's words reach it escaped, as --check says it."""
    path = write("bidi.scn", "draws 0.1\nload\nlo\u202eda\u202dol\u200b\ufeff\n")
    wanted = message_of(path)
    if "\\xe2\\x80\\xae" not in wanted:
        fail(f"pirunamo-sim --check did not escape U+202E: {wanted!r}")
    before = page.query("return document.querySelector('#message code')?.textContent ?? ''")
    page.open_file(path)
    # A new detail, not the one the case before left showing.
    wait_for(page, "escaped", "const c = document.querySelector('#message code');"
             f"return !!c && c.textContent !== {json.dumps(before)}", 20)
    expect_said(page, "escaped", CANNOT_PLAY, wanted)


def long_in_bounded_memory(page):
    """A long valid recording is checked beside the game and copied into the module once."""
    size = 16 * MIB
    path = long_valid(size)
    heap = page.query("return pirunamo.heapBytes")
    page.open_file(path)
    wait_for(page, "a long recording", "return document.title.includes('ended as recorded')", 120)
    grown = page.query("return pirunamo.heapBytes") - heap
    print(f"hostile.py: a {size / MIB:.0f} MiB recording replayed; the module grew by {grown / MIB:.1f} MiB")
    if grown > 1.5 * size:
        fail(f"a long recording: the module grew by {grown / MIB:.1f} MiB for {size / MIB:.0f} MiB")
    os.remove(path)
    page.run("document.querySelector('#new-game').click()")


def costly_cancelled(page):
    """A costly recording is checked while the game ticks on, with progress, and cancel stops it."""
    start = page.query("return performance.now()")
    page.open_file(costly(40))
    wait_for(page, "a costly recording", "return document.querySelector('#message progress')?.value > 0", 20)
    time.sleep(0.5)
    if checking(page) is None:
        fail("a costly recording: the check ended before it could be cancelled")
    page.run("document.querySelector('#cancel-check').click()")
    expect_said(page, "cancel", CANCELLED)
    gaps = page.query("const t = pirunamo.ticks.swim.filter((x) => x > arguments[0]);"
                    "return t.slice(1).map((x, i) => x - t[i]);", start)
    print(f"hostile.py: the game ticked {len(gaps)} times while a costly recording was checked, "
          f"at most {max(gaps):.0f} ms apart")
    if len(gaps) < 20 or max(gaps) > 500:
        fail("a costly recording: the game did not tick on while it was checked")
    time.sleep(1)
    expect_said(page, "cancel, a second later", CANCELLED)


def not_recordings(page):
    """pirunamo.replay() rejects, never throws, whatever it is given."""
    for given in ("-1", "null", "undefined", "({})", f"new Uint8Array({MAX_RECORDING + 1})"):
        answer = page.run_async(
            f"let p; try {{ p = pirunamo.replay({given}); }} catch (e) {{ return done('threw ' + e); }}"
            "p.then(() => done('resolved'), (e) => done('rejected ' + e.message));")
        if not answer.startswith("rejected"):
            fail(f"pirunamo.replay({given}) {answer}")
    expect_said(page, "a huge typed array", TOO_BIG, "64 MiB")


def files():
    with Page(BASE + "good/") as page:
        for check in (refused_at_once, not_recordings, unreadable, escaped, long_in_bounded_memory,
                      costly_cancelled):
            check(page)
            plays_on(page, check.__name__)
    print("hostile.py: every hostile recording got its line, and the game played on")


# --- Hosts that serve the module broken.
BROKEN = {
    "wasm_missing": "pirunamo.wasm: 404",
    "wasm_failing": "pirunamo.wasm: 500",
    "wasm_truncated": "pirunamo.wasm: ",
    "wasm_not_wasm": "pirunamo.wasm: ",
    "js_missing": "pirunamo.js: 404",
}


def broken_hosts():
    with Page(BASE + "good/") as page:
        for case, detail in BROKEN.items():
            page.run("location.href = arguments[0]", BASE + case + "/")
            wait_for(page, case, f"return location.pathname === '/{case}/' && document.readyState === 'complete'", 10)
            answer = page.run_async("pirunamo.ready.then(() => done('ready'), (e) => done(String(e)))")
            if detail not in answer:
                fail(f"{case}: ready gave {answer!r}, not a rejection naming {detail!r}")
            expect_said(page, case, NOT_LOADED, detail)
        # With no checker the game plays, and a recording opened is refused with that said.
        page.run("location.href = arguments[0]", BASE + "checker_missing/")
        wait_for(page, "checker_missing",
                 "return location.pathname === '/checker_missing/' && document.readyState === 'complete'", 10)
        answer = page.run_async("pirunamo.ready.then(() => pirunamo.replay(pirunamo.recording()))"
                                ".then(() => done('resolved'), (e) => done(String(e)))")
        if "checker.js" not in answer:
            fail(f"checker_missing: a replay gave {answer!r}")
        expect_said(page, "checker_missing", CANNOT_CHECK, "checker.js")
        plays_on(page, "checker_missing")
    print(f"hostile.py: {len(BROKEN)} broken hosts each said which file failed, and ready was rejected; "
          "a host with no checker refused a recording")


# --- Cue files that are huge or slow: the beep, as a broken one plays.
def beep_tone(samples, rate, starts):
    """The strongest tone of the first beep started that sounded 40 ms before another cue cut it;
    None when no beep did."""
    beep = first_beep(starts, rate, 40)
    if beep is None:
        return None
    at, end = beep
    return max((BEEP_HZ, 500, 800, 1250, 2000), key=lambda hz: power(samples[at:end], rate, hz))


def cues():
    deadline = time.monotonic() + 180
    for case in ("cue_huge", "cue_huge_unsized", "cue_slow"):
        # The good strike cue cuts the beep, as a new cue does, when she strikes a jellyfish as she
        # takes the spear: a page where no beep sounded 40 ms of its own is tried again.
        for attempt in range(3):
            with open_tapped(BASE + case + "/") as page:
                time.sleep(CUE_WAIT_S + 1)
                pick_up(page, 0, deadline)
                time.sleep(1)
                samples, rate, starts = heard(page, with_starts=True)
                heap = page.query("return pirunamo.heapBytes")
            tone = beep_tone(samples, rate, starts)
            if tone is not None:
                break
            print(f"hostile.py: {case}: attempt {attempt + 1}: no beep sounded 40 ms of its own (cues of "
                  f"{sorted({frames for _, frames in starts})} frames started); trying again")
        if tone != BEEP_HZ:
            fail(f"{case}: the pick-up did not play the beep "
                 f"({f'it sounded strongest at {tone} Hz' if tone else 'no beep started'})")
        if heap > 32 * MIB:
            fail(f"{case}: the module holds {heap / MIB:.0f} MiB")
    print("hostile.py: huge and slow cue files each played the beep")


def main():
    try:
        files()
        broken_hosts()
        cues()
    finally:
        stop.set()
        server.shutdown()
        shutil.rmtree(folder, ignore_errors=True)


main()
