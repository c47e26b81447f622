#!/usr/bin/python3
"""The page offline and installable, its site published at a path of its own. The app icons are the
seal scaled by whole pixels, the maskable one inside its safe zone; the manifest's URLs resolve to
the site's folder and its colours are the page's. After a first visit the service worker controls
the page and has cached the whole site, and nothing else is stored; with the server stopped, a
reload loads and plays. A host holding half of a new build leaves the old one in place; a whole new
build at the same origin is cached whole while the old one serves, and on the next visit once no
page of the old build is open, the page has every file of the new build and none of the old (each
file marked with its build), and the old cache is gone. In Chromium, it is installable with no errors.

    offline.py SITE
"""
import functools
import hashlib
import http.server
import json
import math
import os
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(REPO, "web", "page"))
sys.path.insert(0, os.path.join(REPO, "assets", "src"))
import png  # noqa: E402
import site_version  # noqa: E402
from page_driver import Page  # noqa: E402

WORKER_SOURCE = os.path.join(REPO, "web", "page", "service-worker.js")



def js_mark(name):
    return lambda b: b + f"\n;(window.builds = window.builds || {{}})['{name}'] = 'new';\n".encode()


# How the new build marks each file whose build the page can read back, and how the page reads it.
MARKS = {
    "index.html": lambda b: b.replace(b"</head>", b'<meta name="build" content="new">\n</head>'),
    "page.css": lambda b: b + b"\n:root { --build: new; }\n",
    "page.js": js_mark("page.js"),
    "pirunamo.js": js_mark("pirunamo.js"),
    "offline.js": js_mark("offline.js"),
    # A custom section, which the module ignores: id 0, its size, its name's size, name, contents.
    "pirunamo.wasm": lambda b: b + bytes([0, 1 + 5 + 3, 5]) + b"build" + b"new",
}
BUILDS = """
(async () => {
  const section = WebAssembly.Module.customSections(await window.pirunamoWasm, 'build');
  const js = (name) => (window.builds || {})[name] || 'old';
  return {
    'index.html': document.querySelector('meta[name=build]') ? 'new' : 'old',
    'page.css': getComputedStyle(document.documentElement).getPropertyValue('--build').trim() || 'old',
    'page.js': js('page.js'), 'pirunamo.js': js('pirunamo.js'), 'offline.js': js('offline.js'),
    'pirunamo.wasm': section.length ? new TextDecoder().decode(section[0]) : 'old',
  };
})().then(done, (e) => done(String(e)));
"""
# The manifest as the page links it: its URLs resolved, the sizes its icons load at, its colours and
# the page's own background.
MANIFEST = """
const link = document.querySelector('link[rel=manifest]');
fetch(link.href).then((r) => r.json()).then(async (m) => {
  const at = (u) => new URL(u, link.href).href;
  const sizes = await Promise.all(m.icons.map((icon) => new Promise((loaded) => {
    const image = new Image();
    image.onload = () => loaded(`${image.naturalWidth}x${image.naturalHeight}`);
    image.onerror = () => loaded('none');
    image.src = at(icon.src);
  })));
  done({start: at(m.start_url), scope: at(m.scope), lang: m.lang, display: m.display,
        theme: m.theme_color, background: m.background_color, sizes, stated: m.icons.map((i) => i.sizes),
        purposes: m.icons.map((i) => i.purpose || 'any'),
        page: getComputedStyle(document.documentElement).backgroundColor});
}).catch((e) => done(String(e)));
"""
# Everything the page's origin stores: caches with the URLs each holds, cookies, web storage, databases.
STORED = """
(async () => {
  const stored = {cookies: document.cookie, local: localStorage.length, session: sessionStorage.length,
                  databases: indexedDB.databases ? (await indexedDB.databases()).map((d) => d.name) : [],
                  caches: {}};
  for (const name of await caches.keys()) {
    stored.caches[name] = (await (await caches.open(name)).keys()).map((r) => r.url).sort();
  }
  return stored;
})().then(done, (e) => done(String(e)));
"""
# Each file as the service worker answers it now, by its SHA-256.
SERVED = """
Promise.all(arguments[0].map(async (name) => {
  const body = await (await fetch(name)).arrayBuffer();
  return [name, Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', body)),
                           (b) => b.toString(16).padStart(2, '0')).join('')];
})).then((pairs) => done(Object.fromEntries(pairs)), (e) => done(String(e)));
"""
# The outcome of the next new build the browser tries to install: "installed" or "redundant" (failed).
WATCH = """
navigator.serviceWorker.getRegistration().then((r) => {
  window.installed = new Promise((settle) => r.addEventListener('updatefound', () => {
    const worker = r.installing;
    const settled = () => ['installed', 'redundant'].includes(worker.state) && settle(worker.state);
    worker.addEventListener('statechange', settled);
    settled();
  }));
  done(true);
});
"""
# The browser asked to look for a new build, every two seconds until one has been tried.
UPDATE = """
const look = () => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {});
const again = setInterval(look, 2000);
look();
installed.then((outcome) => { clearInterval(again); done(outcome); });
"""


def fail(message):
    sys.exit(f"offline.py: {message}")


class Server:
    """A static server on 127.0.0.1 that keeps its port when stopped (the network off) and started
    again, on the same folder or another (a new build at the same origin)."""

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *_):
            pass

    def __init__(self):
        self.port, self.httpd = 0, None

    def start(self, folder):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port),
                                                     functools.partial(self.Quiet, directory=folder))
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return f"http://127.0.0.1:{self.port}/"

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


def picture(path):
    """Rows of RGBA tuples."""
    with open(path, "rb") as f:
        w, h, _, rgba = png.read(f.read())
    return [[tuple(rgba[(y * w + x) * 4 : (y * w + x) * 4 + 4]) for x in range(w)] for y in range(h)]


def check_icons(site):
    seal = picture(os.path.join(REPO, "assets", "pictures", "icon.png"))
    inked = [(x, y) for y, row in enumerate(seal) for x, c in enumerate(row) if c[3]]
    for name in ("icon-192.png", "icon-512.png", "icon-maskable.png"):
        icon = picture(os.path.join(site, name))
        ground = icon[0][0]
        ink = [(x, y) for y, row in enumerate(icon) for x, c in enumerate(row) if c != ground]
        # The factor and the seal's top-left corner, from the ink's width and where it starts.
        span = [max(x for x, _ in dots) + 1 - min(x for x, _ in dots) for dots in (ink, inked)]
        factor = span[0] // span[1]
        at = min(x for x, _ in ink) - min(x for x, _ in inked) * factor
        for y, row in enumerate(icon):
            for x, c in enumerate(row):
                sx, sy = (x - at) // factor, (y - at) // factor
                want = seal[sy][sx] if 0 <= sx < 32 and 0 <= sy < 32 and seal[sy][sx][3] else ground
                if c != want:
                    fail(f"{name} at ({x}, {y}) is {c}, not the seal scaled by {factor} ({want})")
        side = len(icon)
        if name == "icon-maskable.png":
            reach = max(math.hypot(x + dx - side / 2, y + dy - side / 2)
                        for x, y in ink for dx in (0, 1) for dy in (0, 1))
            if ground[3] != 255 or reach > 0.4 * side:
                fail(f"{name}: ground {ground}, ink reaching {reach:.1f} px from the middle of {side}")
        elif ground[3] != 0 or factor * 32 != side:
            fail(f"{name} is not the seal scaled by a whole factor to its side on clear")
    print("offline.py: the icons are the seal by whole pixels, the maskable one within its safe zone")


def check_manifest(page, url):
    """The manifest's start and scope are the site's folder, its icons load at their stated sizes, one
    is maskable, and its colours are the page's."""
    seen = page.run_async(MANIFEST)
    if not isinstance(seen, dict):
        fail(f"the manifest did not load: {seen}")
    page_colour = "#{:02x}{:02x}{:02x}".format(*map(int, seen.pop("page")[4:-1].split(",")))
    want = {"start": url, "scope": url, "lang": "ja", "display": "standalone", "theme": page_colour,
            "background": page_colour, "sizes": seen["stated"], "stated": seen["stated"]}
    if {k: seen[k] for k in want} != want or "maskable" not in seen["purposes"]:
        fail(f"the manifest as the page sees it: {seen}, not {want}")


def chromium_installable(page):
    """Chromium's own verdict on installing the page. Only Chromium says (through its DevTools
    protocol, which the other engines do not speak), so this is skipped in them."""
    if page.engine != "chromium":
        print("offline.py: installability is Chromium's verdict; not asked in this browser")
        return
    errors = page.browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
    if errors:
        fail(f"Chromium does not find the page installable: {errors}")
    print("offline.py: Chromium finds the page installable")


def settle(page, script, until, seconds=60, what="the page"):
    """Runs script (done(value)) until until(value) holds; the page may be between documents meanwhile."""
    deadline = time.monotonic() + seconds
    value = None
    while time.monotonic() < deadline:
        try:
            value = page.run_async(script)
        except Exception as e:  # noqa: BLE001 - a document going or coming answers with the driver's error
            value = e
        if until(value):
            return value
        time.sleep(0.2)
    fail(f"{what}: still {value!r} after {seconds} s")


FIRST_FRAME = ("if (window.leftBehind || !window.pirunamo) done(false);"
               "else pirunamo.ready.then(() => done(true), (e) => done(String(e)));")


def reload(page):
    """The page loaded again; waits for the new page's first frame."""
    page.run("window.leftBehind = true; location.reload()")
    settle(page, FIRST_FRAME, lambda v: v is True, what="the page's first frame after a reload")


def come_back(page, url):
    """The player leaves the site, so that no page of it is open, and comes back a moment later. An
    unload listener keeps the page left out of the back-forward cache, where a browser may keep it
    open (Firefox does) where closing its tab would not."""
    page.run("addEventListener('unload', () => {}); location.href = 'about:blank'")
    settle(page, "done(location.href)", lambda v: v == "about:blank", what="the page left for about:blank")
    time.sleep(1)
    page.run("location.href = arguments[0]", url)
    settle(page, FIRST_FRAME, lambda v: v is True, what="the page's first frame after coming back")


def plays(page):
    """Ticks run, state() answers and a key reaches the game."""
    before = page.query("return pirunamo.ticks.swim.length")
    time.sleep(0.5)
    ticks = page.query("return pirunamo.ticks.swim.length") - before
    page.key("ArrowLeft")
    keys = [line for line in page.recording().splitlines() if line.startswith("key ")]
    if ticks < 5 or "imgLurro" not in page.state() or keys[-1:] != ["key 37"]:
        fail(f"the page does not play: {ticks} ticks in 0.5 s, keys {keys[-1:]}")


def builds(page):
    """Which build each marked file the page loaded came from; a mix of the two fails."""
    marks = settle(page, BUILDS, lambda v: isinstance(v, dict), what="the files' builds")
    if len(set(marks.values())) != 1:
        fail(f"the page has files of two builds: {marks}")
    return next(iter(marks.values()))


def check_cached(page, url, site, version, also=None):
    """The origin stores this build's cache with every file of the site (and also, where given, the
    older build's), and nothing else."""
    files = sorted(f for f in os.listdir(site) if f != site_version.WORKER)
    stored = page.run_async(STORED)
    caches = {name.rsplit(" ", 1)[-1]: urls for name, urls in stored.pop("caches", {}).items()}
    want = {v: [url + f for f in files] for v in filter(None, (version, also))}
    if caches != want or stored != {"cookies": "", "local": 0, "session": 0, "databases": []}:
        fail(f"the origin stores {stored} and caches {sorted(caches)}, not only {sorted(want)}")
    served = page.run_async(SERVED, files)
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            if served.get(name) != hashlib.sha256(f.read()).hexdigest():
                fail(f"the service worker answers {name} with other bytes than this build's")


def version_of(site):
    with open(os.path.join(site, site_version.WORKER), encoding="utf-8") as f:
        return json.loads(f.readline().split("=", 1)[1].rstrip().rstrip(";"))["version"]


def main():
    site = sys.argv[1]
    check_icons(site)
    work = tempfile.mkdtemp(prefix="pirunamo-offline-")
    server = Server()
    try:
        # Each build in a folder of the host's, as a site published at a path of its own.
        old, new, half = (os.path.join(work, name, "pirunamo") for name in ("old", "new", "half"))
        shutil.copytree(site, old)
        shutil.copytree(site, new)
        for name, mark in MARKS.items():
            with open(os.path.join(new, name), "r+b") as f:
                body = mark(f.read())
                f.seek(0)
                f.write(body)
        old_version, new_version = version_of(old), site_version.stamp(WORKER_SOURCE, new)
        # Half of the new build uploaded: its worker and files, but the old page.
        shutil.copytree(new, half)
        shutil.copy(os.path.join(old, "index.html"), half)

        url = server.start(os.path.dirname(old)) + "pirunamo/"
        with Page(url) as page:
            check_manifest(page, url)
            settle(page, "navigator.serviceWorker.ready.then(() => done(Boolean(navigator.serviceWorker.controller)))",
                   lambda v: v is True, what="the service worker's control of the first visit")
            check_cached(page, url, old, old_version)
            chromium_installable(page)

            server.stop()
            reload(page)
            plays(page)
            print("offline.py: with the server stopped, the page loaded from its cache and played")

            page.run_async(WATCH)
            server.start(os.path.dirname(half))
            if (result := page.run_async(UPDATE)) != "redundant":
                fail(f"a new build with a file of the old one installed: {result}")
            check_cached(page, url, old, old_version)
            server.stop()

            # The first visit after a new build: the old build answers, and the new one is cached
            # whole beside it while a page of the old build is open.
            server.start(os.path.dirname(new))
            reload(page)
            if builds(page) != "old":
                fail("the first visit after a new build already had its files")
            settle(page, "navigator.serviceWorker.getRegistration().then((r) => done(Boolean(r.waiting)))",
                   lambda v: v is True, what="the new build's installation")
            check_cached(page, url, old, old_version, also=new_version)
            reload(page)
            builds(page)  # a reload meanwhile: one build or the other, whole
            # The next visit, once no page of the old build is open, has the new build. The browser lets
            # the old worker go once it falls idle, which may take longer than the pause: a few tries.
            for _ in range(3):
                come_back(page, url)
                if builds(page) == "new":
                    break
            else:
                fail("three visits after the new build was cached did not load it")
            check_cached(page, url, new, new_version)
            plays(page)
            print(f"offline.py: the new build replaced the old whole: {old_version} -> {new_version}")
    finally:
        server.stop()
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
