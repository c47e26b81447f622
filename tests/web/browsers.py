"""The three browser engines the page is tested in, each behind the same few calls: Chromium and
WebKitGTK through their WebDriver servers (chromedriver, WebKitWebDriver), Firefox ESR through the
WebDriver BiDi server it carries itself. Scripts and their answers cross as JSON, and input goes as
WebDriver action sequences, which every engine turns into the page's own trusted events.

    browser = launch("firefox", width, height, ratio); browser.goto(url); browser.run(body, args) ..."""
import base64
import ctypes
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

from selenium.common.exceptions import WebDriverException

PR_SET_PDEATHSIG = 1
ENGINES = ("chromium", "firefox", "webkit")
SCRIPT_TIMEOUT = 120  # seconds a script may run, a replay's promise included
LOST = "Could not parse script result"  # what WebKitWebDriver says when it loses a script's answer


def dies_with_test():
    """Run in a child before it starts: the kernel kills it when the test process ends, however that ends."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


# A script body runs as a function of its arguments (`arguments[i]`); its value comes back as JSON.
def sync_function(body):
    return ("function (argsJson) { const value = (function () {\n" + body + "\n}).apply(null, JSON.parse(argsJson));"
            " return value === undefined ? null : JSON.stringify(value); }")


def async_function(body):
    """The body ends by calling its last argument (done) with its value."""
    return ("function (argsJson) { return new Promise((resolve, reject) => { try { (function () {\n" + body +
            "\n}).apply(null, [...JSON.parse(argsJson), (v) => resolve(v === undefined ? null : JSON.stringify(v))]);"
            " } catch (e) { reject(e); } }); }")


def answer(value):
    return None if value is None else json.loads(value)


class Classic:
    """A browser behind a WebDriver server (selenium): Chromium and WebKitGTK."""

    def __init__(self, driver):
        self.driver = driver
        driver.set_script_timeout(SCRIPT_TIMEOUT)
        self.asked = 0  # scripts run for an answer that comes later
        self.behind = None  # what hides the page, while it is hidden

    def hide(self):
        """The page hidden as a player hides it: another tab in front (Chromium), the window
        minimised (WebKitGTK, whose tabs stay visible to the page)."""
        if self.driver.name == "chrome":
            self.behind = self.driver.execute_cdp_cmd("Target.createTarget", {"url": "about:blank"})["targetId"]
        else:
            self.behind = self.driver.get_window_rect()
            self.driver.minimize_window()

    def show(self):
        if self.driver.name == "chrome":
            self.driver.execute_cdp_cmd("Target.closeTarget", {"targetId": self.behind})
        else:
            self.driver.set_window_rect(**self.behind)
        self.behind = None

    def goto(self, url):
        self.driver.get(url)
        server = getattr(self.driver, "server", None)
        if server is not None:
            # MiniBrowser's window takes the display's focus, as a player's window has it: with no
            # window manager on the test display, nothing else gives it.
            for pid in subprocess.run(["pgrep", "-P", str(server.pid)], capture_output=True, text=True).stdout.split():
                for window in subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", pid, "--name", ""],
                                             capture_output=True, text=True).stdout.split():
                    subprocess.run(["xdotool", "windowfocus", window], check=False)

    def run(self, body, args):
        return answer(self.driver.execute_script(f"return ({sync_function(body)})(arguments[0]);", json.dumps(args)))

    def run_async(self, body, args):
        """Started, then its answer read from the page until it is there: WebKitWebDriver now and
        then loses the answer of a script that the page was slow to run ("Could not parse script
        result"), and a read that only looks can be asked again where the script itself cannot."""
        self.asked += 1
        key = str(self.asked)
        start = (f"window.pirunamoAnswers = window.pirunamoAnswers || {{}}; const key = arguments[0];"
                 f" pirunamoAnswers[key] = null; ({async_function(body)})(arguments[1])"
                 f".then((v) => {{ pirunamoAnswers[key] = ['ok', v]; }},"
                 f" (e) => {{ pirunamoAnswers[key] = ['thrown', String(e)]; }});")
        look = "const a = window.pirunamoAnswers || {}; return arguments[0] in a ? [a[arguments[0]]] : null;"
        for attempt in range(2):
            try:
                self.driver.execute_script(start, key, json.dumps(args))
                break
            except WebDriverException as e:
                if LOST not in str(e) or attempt == 1:
                    raise
                if self.patient(lambda: self.driver.execute_script(look, key)) is not None:
                    break  # it started; only its answer was lost
        deadline = time.monotonic() + SCRIPT_TIMEOUT
        while True:
            found = self.patient(lambda: self.driver.execute_script(look, key))
            if found is None:
                raise RuntimeError("the document that ran the script went away before it answered")
            if found[0] is not None:
                break
            if time.monotonic() > deadline:
                raise RuntimeError(f"the script gave no answer in {SCRIPT_TIMEOUT} s")
            time.sleep(0.02)
        kind, value = found[0]
        self.patient(lambda: self.driver.execute_script("delete window.pirunamoAnswers[arguments[0]];", key))
        if kind == "thrown":
            raise RuntimeError(f"the script threw: {value}")
        return answer(value)

    def query(self, body, args):
        """run() for a script that only reads, asked again while the driver loses its answer."""
        return self.patient(lambda: self.run(body, args))

    @staticmethod
    def patient(read):
        """A script that only reads, asked again while the driver loses its answer."""
        for attempt in range(5):
            try:
                return read()
            except WebDriverException as e:
                if LOST not in str(e) or attempt == 4:
                    raise
                time.sleep(0.1)

    def perform(self, sources):
        self.driver.execute("actions", {"actions": sources})

    def screenshot(self):
        """The viewport as PNG bytes."""
        return self.driver.get_screenshot_as_png()

    def set_files(self, selector, path):
        # Sent as typed keys, as the protocol gives a path to a file input; never uploaded first.
        element = self.driver.find_element("css selector", selector)
        self.driver.execute("sendKeysToElement", {"id": element.id, "text": path, "value": list(path)})

    def quit(self):
        self.driver.quit()
        server = getattr(self.driver, "server", None)  # a driver server started here, not by selenium
        if server is not None:
            server.kill()
            server.wait()


def chromium(width, height, ratio):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chromium.sh")
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--disable-background-networking", "--no-first-run",
                f"--window-size={width},{height}", f"--force-device-scale-factor={ratio}"):
        options.add_argument(arg)
    service = Service("/usr/bin/chromedriver", popen_kw={"preexec_fn": dies_with_test})
    driver = webdriver.Chrome(service=service, options=options)
    # The headless window's viewport is not the window's size: the viewport is set as asked.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
    return Classic(driver)


def webkit(width, height, ratio):
    """WebKitGTK's MiniBrowser on the display in DISPLAY; GTK scales by whole numbers only."""
    from selenium import webdriver
    from selenium.webdriver.webkitgtk.options import Options
    if ratio != int(ratio):
        raise ValueError(f"WebKitGTK takes whole device pixel ratios only, not {ratio}")
    options = Options()
    options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    options.add_argument("--automation")
    env = dict(os.environ, GDK_SCALE=str(int(ratio)), GDK_DPI_SCALE="1")
    # Its browser's log, where webkit_again.py asks for it: it says when the page process crashed.
    log = open(os.environ["PIRUNAMO_WEBKIT_LOG"], "a") if "PIRUNAMO_WEBKIT_LOG" in os.environ else subprocess.DEVNULL
    # A browser that cannot start (once, under load: "cannot open display") leaves the driver waiting
    # for ever: each command's answer is waited for a bounded time, and the start is tried once more.
    from selenium.webdriver.remote.remote_connection import RemoteConnection
    for attempt in range(2):
        with socket.socket() as probe:  # a free port for the driver's server
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        server = subprocess.Popen(["/usr/bin/WebKitWebDriver", f"--port={port}"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=log, preexec_fn=dies_with_test)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)
        RemoteConnection.set_timeout(SCRIPT_TIMEOUT + 30)
        try:
            driver = webdriver.Remote(command_executor=f"http://127.0.0.1:{port}", options=options)
            break
        except Exception as e:
            server.kill()
            server.wait()
            if attempt:
                raise
            print(f"browsers.py: WebKitGTK did not start ({type(e).__name__}); starting it again", flush=True)
        except BaseException:
            server.kill()
            raise
        finally:
            RemoteConnection.reset_timeout()
    driver.server = server
    browser = Classic(driver)
    inner = driver.execute_script("return [outerWidth - innerWidth, outerHeight - innerHeight]")
    driver.set_window_rect(width=width + inner[0], height=height + inner[1])
    return browser


class BiDi:
    """Firefox ESR, headless, driven over WebDriver BiDi on its own WebSocket."""

    def __init__(self, width, height, ratio):
        import websocket
        self.profile = tempfile.mkdtemp(prefix="pirunamo-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in (("browser.shell.checkDefaultBrowser", False), ("app.update.disabledForTesting", True),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("browser.startup.homepage_override.mstone", "ignore"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", False)):
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, preexec_fn=dies_with_test)
        address = None
        for line in self.process.stderr:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
                break
        if not address:
            self.quit()
            raise RuntimeError("Firefox did not start its WebDriver BiDi server")
        # Firefox keeps writing to stderr; read it away so that it never blocks.
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        self.socket = websocket.create_connection(address + "/session", timeout=SCRIPT_TIMEOUT + 10,
                                                    suppress_origin=True)  # the server refuses any Origin
        self.next_id = 0
        self.command("session.new", {"capabilities": {}})
        self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]
        self.command("browsingContext.setViewport", {"context": self.context,
                                                     "viewport": {"width": width, "height": height},
                                                     "devicePixelRatio": ratio})

    def command(self, method, params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") != self.next_id:
                continue  # an event
            if reply.get("type") == "error":
                raise RuntimeError(f"{method}: {reply.get('error')}: {reply.get('message')}")
            return reply["result"]

    def goto(self, url):
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def call(self, function, args):
        result = self.command("script.callFunction", {
            "functionDeclaration": function, "awaitPromise": True, "target": {"context": self.context},
            "arguments": [{"type": "string", "value": json.dumps(args)}], "resultOwnership": "none"})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise RuntimeError(f"the script threw: {details.get('text')}")
        value = result["result"]
        return value.get("value") if value["type"] == "string" else None

    def run(self, body, args):
        return answer(self.call(sync_function(body), args))


    def query(self, body, args):
        """run() for a script that only reads: the BiDi server never loses an answer."""
        return self.run(body, args)
    def run_async(self, body, args):
        return answer(self.call(async_function(body), args))

    def perform(self, sources):
        self.command("input.performActions", {"context": self.context, "actions": sources})

    def hide(self):
        """Another tab in front of the page."""
        self.behind = self.command("browsingContext.create", {"type": "tab"})["context"]

    def show(self):
        self.command("browsingContext.close", {"context": self.behind})
        self.command("browsingContext.activate", {"context": self.context})

    def screenshot(self):
        return base64.b64decode(self.command("browsingContext.captureScreenshot", {"context": self.context})["data"])

    def set_files(self, selector, path):
        found = self.command("script.evaluate", {
            "expression": f"document.querySelector({json.dumps(selector)})", "awaitPromise": False,
            "target": {"context": self.context}, "resultOwnership": "root"})
        self.command("input.setFiles", {"context": self.context, "element": {"sharedId": found["result"]["sharedId"]},
                                        "files": [path]})

    def quit(self):
        if getattr(self, "socket", None) is not None:
            try:
                self.command("browser.close", {})
            except Exception:
                pass  # it may be gone already
            self.socket.close()
            self.socket = None
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def launch(engine, width, height, ratio=1):
    """A browser of the engine with a viewport of width x height CSS pixels at the device pixel ratio."""
    if engine == "chromium":
        return chromium(width, height, ratio)
    if engine == "webkit":
        return webkit(width, height, ratio)
    if engine == "firefox":
        return BiDi(width, height, ratio)
    raise ValueError(f"no engine {engine!r}: one of {', '.join(ENGINES)}")
