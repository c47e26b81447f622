#!/usr/bin/python3
"""The site's version, made at build time from its files: each file's SHA-256, and the version a hash
of them all and of the worker's own code, so that any change to any of them gives a new version. They
are written at the top of the service worker, which caches the site under that version and checks
each file against its hash.

    site_version.py WORKER_SOURCE SITE   writes SITE/service-worker.js for every other file in SITE
"""
import hashlib
import json
import os
import re
import sys

WORKER = "service-worker.js"
PAGE = "index.html"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def name_by_content(site):
    """The page's scripts and style named with their content's hash (`page.css?v=...`): a browser's
    memory of an older build's file under the same name (Firefox keeps style sheets so) is never
    taken for this build's."""
    path = os.path.join(site, PAGE)
    with open(path, encoding="utf-8") as f:
        page = f.read()

    def versioned(found):
        name = found.group(2)
        if not os.path.isfile(os.path.join(site, name)):
            return found.group(0)
        return f'{found.group(1)}="{name}?v={digest(os.path.join(site, name))[:12]}"'

    page = re.sub(r'\b(src|href)="([\w.-]+\.(?:js|css))(?:\?v=[0-9a-f]+)?"', versioned, page)
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)


def stamp(source, site):
    name_by_content(site)
    files = {}
    for name in sorted(os.listdir(site)):
        if name != WORKER and os.path.isfile(os.path.join(site, name)):
            with open(os.path.join(site, name), "rb") as f:
                files[name] = hashlib.sha256(f.read()).hexdigest()
    with open(source, encoding="utf-8") as f:
        code = f.read()
    # The worker's own code counts too: a new worker is a new build.
    listing = "".join(f"{n}\0{h}\n" for n, h in files.items()) + code
    version = hashlib.sha256(listing.encode()).hexdigest()[:16]
    worker = f"const SITE = {json.dumps({'version': version, 'files': files})};\n" + code
    target = os.path.join(site, WORKER)
    if os.path.exists(target):
        with open(target, encoding="utf-8") as f:
            if f.read() == worker:
                return version  # left alone, so that a build that changed nothing touches nothing
    with open(target, "w", encoding="utf-8") as f:
        f.write(worker)
    return version


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: site_version.py WORKER_SOURCE SITE")
    stamp(*sys.argv[1:])
