#!/usr/bin/python3
"""The Windows packages as a player gets them, under Wine in a fresh prefix of this test's own: the zip's
folder; the installer run silently, then the installed files (the zip's own), the Start-menu shortcut
and what it points at, the uninstall key; the installed game's --version and, on a display, a recording
replayed to its end; the uninstaller run silently, leaving no file, folder, shortcut or key of the
game's. Run it under tests/services/services.sh for the replay, which needs the display.

    windows_install.py SETUP_EXE ZIP
"""
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
WINE, WINESERVER = "/usr/lib/wine/wine64", "/usr/lib/wine/wineserver"
RECORDING = os.path.join(HERE, "..", "fuzz", "seeds", "recording", "short_game.scn")
FILES = ["LICENSE.txt", "README.txt", "ei.wav", "kurage.wav", "pirunamo.exe"]
KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\pirunamo"
SHORTCUT = "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ピルナモ！.lnk"


def zip_files(path, version):
    """The zip's files by name, once its names and texts are as a player on Windows needs them."""
    with zipfile.ZipFile(path) as z:
        top = f"pirunamo-{version}/"
        assert z.namelist() == [top] + [top + n for n in FILES], z.namelist()
        assert z.testzip() is None
        files = {n: z.read(top + n) for n in FILES}
    exe = files["pirunamo.exe"]
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    assert exe[:2] == b"MZ" and exe[pe:pe + 6] == b"PE\0\0\x64\x86", "pirunamo.exe is no x86-64 PE file"
    for name in ("README.txt", "LICENSE.txt"):
        assert b"\n" not in files[name].replace(b"\r\n", b""), f"{name} has a line end that is not CRLF"
    readme = files["README.txt"]
    assert readme.startswith(b"\xef\xbb\xbf"), "README.txt has no BOM"
    for words in ("ダブルクリック", "Double-click", "--replay", "Wine"):
        assert words in readme.decode("utf-8-sig"), f"README.txt says nothing of {words}"
    assert b"Permission is hereby granted" in files["LICENSE.txt"]
    return files


def shortcut_target(path):
    """The local path, working folder and icon a shell link names, from its bytes."""
    data = open(path, "rb").read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x01:  # an item id list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x02:  # the link info, with its local base path
        size, _, info_flags, _, base = struct.unpack_from("<5I", data, at)
        if info_flags & 1:
            target = data[at + base:data.index(b"\0", at + base)].decode("latin-1")
        at += size
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            wide = 2 if flags & 0x80 else 1
            text = data[at + 2:at + 2 + count * wide].decode("utf-16-le" if wide == 2 else "latin-1")
            strings[name] = text.rstrip("\0")  # Wine counts the string's terminating null in
            at += 2 + count * wide
    return target, strings.get("folder"), strings.get("icon")


def registry_key(prefix, key):
    """The values of a key in the prefix's user.reg as text ('dword:...' for numbers), or None."""
    with open(os.path.join(prefix, "user.reg"), encoding="utf-8") as f:
        text = f.read()
    head = "[" + key.replace("\\", "\\\\") + "]"
    block = next((b for b in text.split("\n\n") if b.startswith(head + " ")), None)
    if block is None:
        return None
    values = {}
    for name, value in re.findall(r'^"((?:[^"\\]|\\.)*)"=(.*)$', block, re.M):
        if value.startswith('"'):
            value = re.sub(r"\\x([0-9a-fA-F]{1,4})|\\(.)", lambda m: chr(int(m[1], 16)) if m[1] else m[2], value[1:-1])
        values[name] = value
    return values


def main():
    setup, zip_path = (os.path.abspath(a) for a in sys.argv[1:3])
    version = re.fullmatch(r"pirunamo-(.+)-windows-x86_64\.zip", os.path.basename(zip_path))[1]
    files = zip_files(zip_path, version)
    print(f"zip: {', '.join(FILES)} in pirunamo-{version}/")

    work = tempfile.mkdtemp(prefix="pirunamo-windows-install.")
    prefix = os.path.join(work, "prefix")
    # No Mono or Gecko to offer, and no menu entries for the host's desktop.
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")

    def wine(*args, **kw):
        return subprocess.run([WINE, *args], env=env, cwd=work, capture_output=True, text=True, timeout=120, **kw)

    def settled():
        """Waits for every program of the prefix to end, and the registry to be written to disk."""
        subprocess.run([WINESERVER, "-w"], env=env, timeout=120, check=True)

    game = None
    try:
        wine("cmd", "/c", "exit")
        assert wine(setup, "/S").returncode == 0, "the installer failed"
        settled()
        users = [u for u in glob.glob(os.path.join(prefix, "drive_c", "users", "*")) if not u.endswith("Public")]
        assert len(users) == 1, users
        home, user = users[0], os.path.basename(users[0])
        folder = os.path.join(home, "AppData", "Local", "Programs", "pirunamo")
        windows_folder = rf"C:\users\{user}\AppData\Local\Programs\pirunamo"
        exe = windows_folder + r"\pirunamo.exe"

        assert sorted(os.listdir(folder)) == sorted(FILES + ["uninstall.exe"]), os.listdir(folder)
        for name, data in files.items():
            assert open(os.path.join(folder, name), "rb").read() == data, f"the installed {name} is not the zip's"
        target, working, icon = shortcut_target(os.path.join(home, SHORTCUT))
        assert (target, working, icon) == (exe, windows_folder, exe), (target, working, icon)
        uninstall = rf'"{windows_folder}\uninstall.exe"'
        installed_kib = sum(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder)) // 1024
        expected = {"DisplayName": "ピルナモ！", "DisplayVersion": version, "DisplayIcon": exe + ",0",
                    "Publisher": "The pirunamo developers", "InstallLocation": windows_folder,
                    "UninstallString": uninstall, "QuietUninstallString": uninstall + " /S",
                    "NoModify": "dword:00000001", "NoRepair": "dword:00000001",
                    "EstimatedSize": f"dword:{installed_kib:08x}"}
        values = registry_key(prefix, KEY)
        assert values == expected, f"the uninstall key holds {values}"
        print(f"installed: {windows_folder}, the shortcut to its pirunamo.exe, the uninstall key")

        done = wine(exe, "--version")
        assert (done.returncode, done.stdout.replace("\r", "")) == (0, f"pirunamo {version}\n"), done
        if os.environ.get("DISPLAY"):
            said = os.path.join(work, "said.txt")
            with open(said, "w") as err:
                game = subprocess.Popen([WINE, exe, "--replay", os.path.abspath(RECORDING)], env=env, cwd=work,
                                        stdout=subprocess.DEVNULL, stderr=err)
            ended = "pirunamo: the replay has ended as recorded"
            deadline = time.monotonic() + 60
            while ended not in open(said, encoding="utf-8", errors="replace").read():
                assert game.poll() is None and time.monotonic() < deadline, open(said).read()
                time.sleep(0.2)
            game.kill()
            game.wait()
            print("the installed game: --version, and the recording replayed to its end")
        else:
            print("the installed game: --version; NOT replayed, as no display is set (DISPLAY)")
        settled()

        assert wine(windows_folder + r"\uninstall.exe", "/S").returncode == 0, "the uninstaller failed"
        settled()  # the uninstaller runs from a copy in the temporary folder, and this waits for it too
        # Within drive_c, as its links lead out of the prefix (the folders of the host's home, Z: to /).
        left = [os.path.join(top, n) for top, folders, names in os.walk(os.path.join(prefix, "drive_c"))
                for n in folders + names if re.search("pirunamo|ピルナモ", n, re.I)]
        assert not left, f"left after uninstalling: {left}"
        for reg in ("user.reg", "system.reg"):
            with open(os.path.join(prefix, reg), encoding="utf-8") as f:
                found = [line for line in f if "pirunamo" in line.lower() or r"\x30d4\x30eb\x30ca\x30e2" in line]
            assert not found, f"{reg} still names the game: {found}"
        print("uninstalled: no file, folder, shortcut or registry key of the game's is left")
    finally:
        if game and game.poll() is None:
            game.kill()
        subprocess.run([WINESERVER, "-k"], env=env, capture_output=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
