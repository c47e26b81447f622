#!/usr/bin/python3
"""Holds every C++ file to the folder table of docs/architecture.md: each quoted include of a folder
of the table must be one that the including file's folder may use, and every folder that holds C++
files must lie in a folder of the table.

    includes.py [ROOT]    (ROOT: the repository, by default the one this script lies in)

A file belongs to the deepest folder of the table that holds it, and so does an included path. A
folder may always include itself and its own subfolders. The "may use" column names folders in
backticks; "the core" stands for every folder whose side is core, and "everything but ..." for every
folder of the table but those named. Prints one line per fault and exits 1; exits 0 when none.
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
THIRD_PARTY = {"third_party", "third-party"}
PAGE = "web"  # the page: nothing outside it includes it
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
NAMED = re.compile(r"`([^`]+)`")


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def folder_name(text):
    return text.strip().strip("/")


def read_table(doc):
    """The rows of the first table whose header has the columns folder, side and may use:
    {folder: (side, may-use cell)}, in the table's order."""
    lines = open(doc, encoding="utf-8").read().splitlines()
    for start, line in enumerate(lines):
        if not line.lstrip().startswith("|"):
            continue
        head = [cell.lower() for cell in cells(line)]
        if not {"folder", "side", "may use"} <= set(head):
            continue
        rows, faults = {}, []
        for number, row in enumerate(lines[start + 2:], start + 3):
            if not row.lstrip().startswith("|"):
                break
            values = dict(zip(head, cells(row)))
            named = NAMED.findall(values.get("folder", ""))
            if len(named) != 1:
                faults.append(f"{doc}:{number}: a row names one folder, in backticks")
                continue
            folder = folder_name(named[0])
            if folder in rows:
                faults.append(f"{doc}:{number}: `{folder}/` has a row already")
            rows[folder] = (values.get("side", ""), values.get("may use", ""))
        return rows, faults
    return {}, [f"{doc}: no table with the columns folder, side and may use"]


def allowed_folders(rows):
    """Each folder's may-use set, with itself and its subfolders, or the faults of the table."""
    faults = []
    core = {folder for folder, (side, _) in rows.items() if side == "core"}
    for folder, (side, _) in rows.items():
        if side not in ("core", "front end"):
            faults.append(f"`{folder}/`: side is '{side}', not 'core' or 'front end'")
    allowed = {}
    for folder, (_, cell) in rows.items():
        named = {folder_name(name) for name in NAMED.findall(cell)}
        for name in sorted(named - rows.keys()):
            faults.append(f"`{folder}/` may use `{name}/`, which has no row in the table")
        if cell.lower().startswith("everything"):
            listed = set(rows) - named
        else:
            listed = named | (core if "the core" in cell.lower() else set())
        own = {other for other in rows if other == folder or other.startswith(folder + "/")}
        allowed[folder] = (listed & rows.keys()) | own
    for folder in sorted(core):
        for other in sorted(allowed[folder] - core):
            faults.append(f"core folder `{folder}/` may use `{other}/`, which is no core folder")
    for folder in sorted(rows):
        if PAGE in allowed[folder] and not (folder == PAGE or folder.startswith(PAGE + "/")):
            faults.append(f"`{folder}/` may use `{PAGE}/`, which nothing outside it may use")
    return allowed, faults


def owner(path, folders):
    """The deepest folder of the table that holds a path (a file's folder, or an included file's)."""
    steps = path.split("/")
    for depth in range(len(steps), 0, -1):
        prefix = "/".join(steps[:depth])
        if prefix in folders:
            return prefix
    return None


def source_files(root):
    for top, dirs, files in os.walk(root):
        at_root = os.path.samefile(top, root)
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d not in THIRD_PARTY
                         and not (at_root and d.startswith("build"))
                         and not os.path.exists(os.path.join(top, d, "CMakeCache.txt")))  # a build tree
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    doc = "docs/architecture.md"
    rows, faults = read_table(os.path.join(root, doc))
    allowed, table_faults = allowed_folders(rows)
    faults += [f"{doc}: {fault}" for fault in table_faults]
    order = list(rows)
    unmapped, used, checked, files = set(), set(), 0, 0
    for path in source_files(root):
        files += 1
        folder = owner(os.path.dirname(path), rows)
        if folder is None:
            unmapped.add(os.path.dirname(path) or ".")
            continue
        used.add(folder)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                target = match and owner(os.path.dirname(match.group(1)), rows)
                if not target:
                    continue
                checked += 1
                if target not in allowed[folder]:
                    names = sorted(allowed[folder] - {folder}, key=order.index)
                    faults.append(f'{path}:{number} includes "{match.group(1)}", but folder {folder}/ may use only: '
                                  + (", ".join(f"{name}/" for name in names) or "no other folder"))
    for folder in sorted(unmapped):
        faults.append(f"{folder}/ holds C++ files but lies in no folder of {doc}'s table")
    for folder in order:
        if not any(other == folder or other.startswith(folder + "/") for other in used):
            faults.append(f"{doc}: `{folder}/` holds no C++ file")
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    print(f"{files} files, {checked} includes of the table's {len(rows)} folders, each as the table allows")


main()
