"""The page as the browser tests drive it: the site served from its folder on 127.0.0.1, opened in
headless Chromium through chromedriver, with keys and presses sent as the browser's own input events
(so they count as the player's gestures) and the page API within reach. Both are context managers,
and whatever they start ends with the test: closed on the way out, at exit, on SIGTERM, and killed by
the kernel if the test process dies first."""
import atexit
import base64
import ctypes
import json
import os
import re
import signal
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# Key names (KeyboardEvent.code) with the key and the Windows key code Chromium reports for them.
KEYS = {
    "ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38), "ArrowRight": ("ArrowRight", 39),
    "ArrowDown": ("ArrowDown", 40), "Digit7": ("7", 55), "Digit8": ("8", 56), "Digit9": ("9", 57),
    "KeyU": ("u", 85), "KeyI": ("i", 73), "KeyO": ("o", 79), "KeyJ": ("j", 74), "KeyK": ("k", 75),
    "KeyL": ("l", 76), "Space": (" ", 32), "Enter": ("Enter", 13), "Tab": ("Tab", 9),
}


PR_SET_PDEATHSIG = 1


def dies_with_test():
    """Run in a child before it starts: the kernel kills it when the test process ends, however that ends."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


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
    """One tab of headless Chromium on a page of the site, ready once the page says so."""

    def __init__(self, url, width=480, height=480, ready="pirunamo.ready"):
        """ready: an expression for a promise that settles once the page is ready."""
        options = webdriver.ChromeOptions()
        options.binary_location = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chromium.sh")
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                    "--disable-background-networking", "--no-first-run", "--mute-audio",
                    f"--window-size={width},{height}"):
            options.add_argument(arg)
        service = Service("/usr/bin/chromedriver", popen_kw={"preexec_fn": dies_with_test})
        self.driver = webdriver.Chrome(service=service, options=options)
        atexit.register(self.close)
        try:
            self.driver.set_script_timeout(120)
            self.driver.get(url)
            failed = self.run_async(f"({ready}).then(() => done(null), e => done(String(e)))")
        except BaseException:
            self.close()
            raise
        if failed:
            self.close()
            raise RuntimeError(f"the page at {url} did not get ready: {failed}")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def run_async(self, script, *args):
        """script ends by calling done(value); its value is returned."""
        return self.driver.execute_async_script("const done = arguments[arguments.length - 1];\n" + script, *args)

    def state(self):
        return json.loads(self.run("return pirunamo.state()"))

    def recording(self):
        return self.run("return pirunamo.recording()")

    def key(self, code):
        """A key pressed and released, as a keyboard sends it."""
        key, vk = KEYS[code]
        for kind in ("keyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "code": code, "key": key, "windowsVirtualKeyCode": vk,
                "text": key if kind == "keyDown" and len(key) == 1 else ""})

    def canvas_point(self, x, y):
        """The page's point (CSS pixels) at the centre of the field's pixel x, y."""
        box = self.run("const r = document.querySelector('canvas').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")
        return box[0] + (x + 0.5) * box[2] / 380, box[1] + (y + 0.5) * box[3] / 323

    def mouse(self, kind, x, y, button="left"):
        px, py = self.canvas_point(x, y)
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": px, "y": py, "button": button, "buttons": 1 if kind == "mousePressed" else 0,
            "clickCount": 1})

    def press(self, x, y, button="left"):
        """A click at the field's pixel x, y: pressed and released there."""
        self.mouse("mousePressed", x, y, button)
        self.mouse("mouseReleased", x, y, button)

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
        if self.driver is not None:
            driver, self.driver = self.driver, None
            driver.quit()
