#!/usr/bin/python3
"""The Windows game folder's texts and its zip: writes README.txt (from README.txt beside this script)
and LICENSE.txt (from packaging/copyright) into FOLDER as Notepad reads them (CRLF; the README, which
is not ASCII, as UTF-8 with a BOM), then zips FOLDER's files under pirunamo-VERSION/ with sorted entries
and one timestamp (SOURCE_DATE_EPOCH, else 1980-01-01), so that the same files make the same zip.

    game_folder.py VERSION FOLDER ZIP
"""
import os
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def licence(copyright_path):
    """The copyright line of 'Files: *' and the text of its licence, from a machine-readable copyright file."""
    with open(copyright_path, encoding="utf-8") as f:
        paragraphs = [dict(fields(p)) for p in f.read().split("\n\n") if p.strip()]
    files = next(p for p in paragraphs if p.get("Files") == "*")
    name = files["License"].split("\n")[0]
    text = next(p["License"] for p in paragraphs if "Files" not in p and p.get("License", "").startswith(name + "\n"))
    return f"Copyright {files['Copyright']}\n\n{text.split(chr(10), 1)[1]}\n"


def fields(paragraph):
    """Each field of a paragraph, its continuation lines joined ('.' alone is an empty line)."""
    name, value = None, ""
    for line in paragraph.split("\n"):
        if line.startswith((" ", "\t")):
            value += "\n" + ("" if line.strip() == "." else line.strip())
            continue
        if name:
            yield name, value
        name, _, value = line.partition(":")
        value = value.strip()
    if name:
        yield name, value


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    version, folder, zip_path = sys.argv[1:4]
    with open(os.path.join(HERE, "README.txt"), encoding="utf-8") as f:
        readme = f.read().replace("@VERSION@", version)
    with open(os.path.join(folder, "README.txt"), "w", encoding="utf-8-sig", newline="") as f:
        f.write(crlf(readme))
    with open(os.path.join(folder, "LICENSE.txt"), "w", encoding="ascii", newline="") as f:
        f.write(crlf(licence(os.path.join(HERE, "..", "copyright"))))

    stamp = time.gmtime(max(315532800, int(os.environ.get("SOURCE_DATE_EPOCH", 0))))[:6]
    top = f"pirunamo-{version}/"
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        entries = [(top, None)] + [(top + n, os.path.join(folder, n)) for n in sorted(os.listdir(folder))]
        for name, path in entries:
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 0  # MS-DOS attributes: a folder, else a plain file
            info.external_attr = 0x10 if path is None else 0x20
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, read(path) if path else b"")


if __name__ == "__main__":
    main()
