#!/usr/bin/python3
"""Runs a browser test in WebKitGTK, and once more if it failed when the engine's own page process
crashed (its browser then logs "WebProcess CRASHED"; on this machine WebKitGTK's has, now and then, in
any of the tests, once with "malloc(): unaligned tcache chunk detected"). The second run is printed, so
that it is seen; a failure of any other kind stands.

    webkit_again.py COMMAND...
"""
import os
import subprocess
import sys
import tempfile


def attempt():
    """The command's status, and whether the page process crashed while it ran."""
    with tempfile.NamedTemporaryFile(prefix="pirunamo-webkit-", suffix=".log") as log:
        status = subprocess.run(sys.argv[1:], env=dict(os.environ, PIRUNAMO_WEBKIT_LOG=log.name)).returncode
        with open(log.name, errors="replace") as f:
            return status, "WebProcess CRASHED" in f.read()


status, crashed = attempt()
if status != 0 and crashed:
    print("webkit_again.py: WebKit's page process crashed during the test (\"WebProcess CRASHED\"); "
          "it runs once more", flush=True)
    status, _ = attempt()
sys.exit(status)
