"""The page as the browser tests drive it: the site served from its folder on 127.0.0.1, opened in
the engine that PIRUNAMO_BROWSER names (chromium, the default, firefox or webkit; see browsers.py),
with keys and presses sent as the browser's own input events (so they count as the player's gestures)
and the page API within reach. Both are context managers, and whatever they start ends with the test:
closed on the way out, at exit, on SIGTERM, and killed by the kernel if the test process dies first."""
import atexit
import base64
import json
import os
import re
import signal
import subprocess
import sys

from browsers import ENGINES, dies_with_test, launch

ENGINE = os.environ.get("PIRUNAMO_BROWSER", "chromium")
if ENGINE not in ENGINES:
    sys.exit(f"PIRUNAMO_BROWSER={ENGINE}: not one of {', '.join(ENGINES)}")

# Key names (KeyboardEvent.code) with the key value WebDriver sends for them: a character, or one of
# its own code points for keys that have none (the keypad's digits are its own keys).
KEYS = {
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Digit7": "7", "Digit8": "8", "Digit9": "9", "KeyU": "u", "KeyI": "i", "KeyO": "o", "KeyJ": "j", "KeyK": "k",
    "KeyL": "l", "Space": " ", "Enter": "\ue006", "NumpadEnter": "\ue007", "Tab": "\ue004", "Escape": "\ue00c",
    **{f"Numpad{n}": chr(0xE01A + n) for n in range(10)},
}


# A test stopped by SIGTERM unwinds, saying so, so that its servers and browsers close.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"{os.path.basename(sys.argv[0])}: stopped by SIGTERM"))


class Site:
    """python3 -m http.server on a free port of 127.0.0.1, serving folder."""

    def __init__(self, folder):
        self.server = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, preexec_fn=dies_with_test)
        atexit.register(self.close)
        line = self.server.stdout.readline()
        found = re.search(r"port (\d+)", line)
        if not found:
            self.close()
            raise RuntimeError(f"the static server did not start: {line!r}")
        self.url = f"http://127.0.0.1:{found.group(1)}/"

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        atexit.unregister(self.close)
        if self.server.poll() is None:
            self.server.kill()
        self.server.wait()
        self.server.stdout.close()


class Page:
    """One tab of the engine on a page of the site, ready once the page says so."""

    def __init__(self, url, width=480, height=480, ready="pirunamo.ready", ratio=1, engine=None):
        """ready: an expression for a promise that settles once the page is ready."""
        self.engine = engine or ENGINE
        self.browser = launch(self.engine, width, height, ratio)
        atexit.register(self.close)
        try:
            self.goto(url, ready)
        except BaseException:
            self.close()
            raise

    def goto(self, url, ready="pirunamo.ready"):
        self.browser.goto(url)
        failed = self.run_async(f"({ready}).then(() => done(null), e => done(String(e)))")
        if failed:
            raise RuntimeError(f"the page at {url} did not get ready in {self.engine}: {failed}")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def run(self, script, *args):
        """script is a function body that may return a value; arguments[i] are its arguments."""
        return self.browser.run(script, list(args))

    def query(self, script, *args):
        """run() for a script that only reads, which the driver may ask again."""
        return self.browser.query(script, list(args))

    def run_async(self, script, *args):
        """script ends by calling done(value); its value is returned."""
        return self.browser.run_async("const done = arguments[arguments.length - 1];\n" + script, list(args))

    def state(self):
        return json.loads(self.query("return pirunamo.state()"))

    def recording(self):
        return self.query("return pirunamo.recording()")

    def keys(self, *steps):
        """Keys as a keyboard sends them: ("down", code) and ("up", code), in order."""
        self.browser.perform([{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown" if kind == "down" else "keyUp", "value": KEYS[code]} for kind, code in steps]}])

    def key(self, code):
        """A key pressed and released."""
        self.keys(("down", code), ("up", code))

    def canvas_point(self, x, y):
        """The page's point (CSS pixels) at the centre of the field's pixel x, y."""
        box = self.query("const r = document.querySelector('canvas').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")
        return box[0] + (x + 0.5) * box[2] / 380, box[1] + (y + 0.5) * box[3] / 323

    def pointer(self, *steps):
        """The mouse's steps at page points: ("move", x, y), ("down", button), ("up", button)."""
        actions = []
        for step in steps:
            if step[0] == "move":
                actions.append({"type": "pointerMove", "x": int(step[1]), "y": int(step[2]), "origin": "viewport",
                                "duration": 0})
            else:
                actions.append({"type": "pointerDown" if step[0] == "down" else "pointerUp", "button": step[1]})
        self.browser.perform([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                               "actions": actions}])

    def press(self, x, y, button=0):
        """A click at the field's pixel x, y: pressed and released there (button 0 left, 2 right)."""
        px, py = self.canvas_point(x, y)
        self.pointer(("move", px, py), ("down", button), ("up", button))

    def click(self, selector):
        """A click at the middle of the page's element."""
        x, y = self.query("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                        "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        self.pointer(("move", x, y), ("down", 0), ("up", 0))

    def open_file(self, path):
        """The file given to the page's file picker, as a player picks it."""
        self.browser.set_files("input[type=file]", path)

    def hide(self):
        """The page hidden as a player hides it (another tab in front, or the window minimised)."""
        self.browser.hide()

    def show(self):
        """The page in front again."""
        self.browser.show()

    def screenshot(self, path):
        """What the viewport shows, saved as PNG."""
        with open(path, "wb") as f:
            f.write(self.browser.screenshot())

    def pixels(self):
        """The canvas's own pixels: 380 x 323 RGBA bytes."""
        data = self.run("const c = document.querySelector('canvas');"
                        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
                        "let s = ''; for (let i = 0; i < d.length; i += 8192)"
                        "  s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
                        "return btoa(s);")
        return base64.b64decode(data)

    def close(self):
        """Quits the browser and its driver; closing again does nothing."""
        atexit.unregister(self.close)
        if self.browser is not None:
            browser, self.browser = self.browser, None
            browser.quit()
