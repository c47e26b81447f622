#!/usr/bin/python3
"""Runs a browser test in WebKitGTK, and again, up to three runs in all, while it fails because the
engine's own page process crashed: its browser then logs "WebProcess CRASHED", or its driver says the
session was deleted "because of page crash". On this machine WebKitGTK's has, now and then, in any of
the tests (once with "malloc(): unaligned tcache chunk detected", once an illegal instruction inside
the engine as a page script called into it), and twice running in a row under load. Each run after
the first is printed, so that it is seen; a failure of any other kind stands.

    webkit_again.py COMMAND...
"""
import os
import subprocess
import sys
import tempfile

RUNS = 3


def attempt():
    """The command's status, and whether the page process crashed while it ran. Its output passes
    through as it comes."""
    with tempfile.NamedTemporaryFile(prefix="pirunamo-webkit-", suffix=".log") as log:
        test = subprocess.Popen(sys.argv[1:], env=dict(os.environ, PIRUNAMO_WEBKIT_LOG=log.name),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        said = False
        for line in test.stdout:
            sys.stdout.buffer.write(line)
            sys.stdout.flush()
            said = said or b"because of page crash" in line
        status = test.wait()
        with open(log.name, errors="replace") as f:
            return status, said or "WebProcess CRASHED" in f.read()


for run in range(1, RUNS + 1):
    status, crashed = attempt()
    if status == 0 or not crashed:
        break
    if run < RUNS:
        print(f"webkit_again.py: WebKit's page process crashed during run {run} of the test; it runs again",
              flush=True)
sys.exit(status)
