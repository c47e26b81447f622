#!/usr/bin/python3
"""The Windows program's answers to the desktop's bad command lines and bad recordings, under Wine:
each row's exit status and its one line on standard error, as the desktop gives them; --help fits
80 columns and --version names the version. None opens a window.

    command_line.py WINE PIRUNAMO_EXE VERSION
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

wine, exe, version = sys.argv[1:4]
folder = tempfile.mkdtemp(prefix="pirunamo-windows-args-")
failures = []


def write(name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def run(*args):
    done = subprocess.run([wine, exe, *args], capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode().replace("\r", ""), done.stderr.decode().replace("\r", "")


def main():
    no_draw = write("no_draw.scn", "load\n")
    with_set = write("with_set.scn", "draws 0.1\nload\nset direction 3\n")
    not_json = write("not_json.scn", "draws 0.1\nload\ndump\n# {not json\n")
    deep = write("deep.scn", 'draws 0.1\nload\ndump\n# {"a":' + "[" * 200000 + "]" * 200000 + "}\n")
    mine = write("mine.txt", "mine\n")
    os.mkdir(os.path.join(folder, "folder"))
    missing, there = os.path.join(folder, "missing.scn"), os.path.join(folder, "folder")
    rows = [
        (["--replay", missing], f"cannot read '{missing}': No such file or directory"),
        (["--replay", there], f"cannot read '{there}': Is a directory"),
        (["--replay", no_draw], f"cannot replay {no_draw}: line 1: no draw queued"),
        (["--replay", with_set], f"cannot replay {with_set}: line 3: a recording holds no 'set'"),
        (["--replay", not_json], f"cannot replay {not_json}: line 4: the recorded state is not a JSON object"),
        (["--replay", deep], f"cannot replay {deep}: line 4: the recorded state is nested too deeply"),
        (["--record", "a", "--replay", "b"], "--record and --replay cannot be used together"),
        (["--bogus"], "unknown option '--bogus' (try --help)"),
        (["-x"], "unknown option '-x' (try --help)"),
        (["--record"], "option '--record' needs a file (try --help)"),
        (["--replay="], "option '--replay' needs a file (try --help)"),
        (["--help=yes"], "option '--help' takes no value (try --help)"),
        (["extra"], "unexpected argument 'extra' (try --help)"),
        (["--record", mine], f"will not record over the existing file '{mine}'; name a new file"),
        (["--record", there], f"will not record over the existing folder '{there}'; name a new file"),
    ]
    # Each run starts Wine anew: a few at once.
    with ThreadPoolExecutor(4) as pool:
        answers = list(pool.map(lambda row: run(*row[0]), rows))
    for (args, line), (status, _, said) in zip(rows, answers):
        first = said.split("\n")[0]
        if status != 2 or first != f"pirunamo: {line}":
            failures.append(f"pirunamo.exe {' '.join(args)[:80]}: status {status}, said {first!r}")
    with open(mine, encoding="utf-8") as f:
        if f.read() != "mine\n":
            failures.append("--record changed the file that was there")
    status, out, _ = run("--help")
    wide = [line for line in out.split("\n") if len(line.encode()) > 80]
    if status != 0 or not out.startswith("Usage: pirunamo") or wide:
        failures.append(f"--help: status {status}, lines over 80 columns: {wide}")
    status, out, _ = run("--version")
    if status != 0 or out != f"pirunamo {version}\n":
        failures.append(f"--version: status {status}, printed {out!r}")
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)


main()
