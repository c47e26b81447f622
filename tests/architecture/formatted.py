#!/usr/bin/env python3
"""Every C++ file of the source laid out as the repository's .clang-format says: one line per file
that differs, and the command that lays it out.
    formatted.py CLANG_FORMAT SOURCE_DIR"""
import os
import subprocess
import sys

def sources(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not (rel == "." and d.startswith("build"))
                         and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(files):
            path = os.path.normpath(os.path.join(rel, name))
            if name.endswith((".cpp", ".h")):
                yield path


def main():
    clang_format, root = sys.argv[1:3]
    differ = []
    for path in sources(root):
        with open(os.path.join(root, path), "rb") as f:
            text = f.read()
        laid_out = subprocess.run([clang_format, f"--assume-filename={path}", "--style=file"],
                                  input=text, capture_output=True, check=True, cwd=root).stdout
        if laid_out != text:
            differ.append(path)
    for path in differ:
        print(f"{path} is not laid out as .clang-format says: {os.path.basename(clang_format)} -i {path}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
