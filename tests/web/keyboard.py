#!/usr/bin/python3
"""The page by keyboard and for screen readers: Tab reaches the controls and shows a focus ring;
Enter and Space on a focused button, and Enter on the focused save link, act on that control alone;
every other key still reaches the game (arrows steer whatever has the focus); the canvas, the pad's
buttons and the status line carry names in both languages.

    keyboard.py SITE
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import Page, Site  # noqa: E402

QUIT = (344, 296)  # 終わる's centre, in pixels
JAPANESE = re.compile(r"[\u3040-\u30ff\u4e00-\u9fff]")
ENGLISH = re.compile(r"[A-Za-z]{2,}")


def fail(message):
    sys.exit(f"keyboard.py: {message}")


def focused(page):
    """The focused element's id (or its label's, for the file picker) and whether a ring shows. A
    window without the system's focus shows none: headless Firefox never has it, and there the ring
    counts as shown (what it does check is that the focus reached the control)."""
    return page.query("const a = document.activeElement, ringed = a.closest('label') || a;"
                    "const s = getComputedStyle(ringed);"
                    "return [ringed.id, !document.hasFocus() ||"
                    "  s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2];")


def lines(page):
    """The recording's lines, without the state it ends with."""
    text = page.recording().splitlines()
    while text and (text[-1] == "dump" or text[-1].startswith("# {")):
        text.pop()
    return text


def reached(page, before, code):
    """The lines after before, once Form_Keyup got the key code (an engine's driver may return before
    the page has handled the key), or as they stand after 2 s."""
    for _ in range(20):
        after = lines(page)
        if f"key {code}" in after[len(before):]:
            break
        time.sleep(0.1)
    return after


def expect_new_game(page, before, key):
    """A new game began, and the key that began it did not reach the game."""
    now = lines(page)
    if len(now) >= len(before):
        fail(f"{key} on the focused button did not start a new game")
    code = {"Enter": 13, "Space": 32}[key]
    if f"key {code}" in now:
        fail(f"{key} on the focused button also reached the game")


def main():
    with Site(sys.argv[1]) as site, Page(site.url) as page:
        names = page.run(
            "const c = document.querySelector('canvas');"
            "return [c.getAttribute('aria-label') || '', c.textContent.trim(),"
            " [...document.querySelectorAll('#pad button')].map(b => b.getAttribute('aria-label') || ''),"
            " document.querySelector('#message').getAttribute('role')];")
        canvas_name, alternative, pad, status = names
        for what, text in [("the canvas's name", canvas_name), ("the canvas's text", alternative)] + [
                (f"pad button {i}", t) for i, t in enumerate(pad)]:
            if not (JAPANESE.search(text) and ENGLISH.search(text)):
                fail(f"{what} is not in both languages: {text!r}")
        if status != "status":
            fail("the status line is not announced (no role=status)")

        time.sleep(0.5)
        page.key("Tab")
        if focused(page) != ["new-game", True]:
            fail(f"Tab did not bring a ringed focus to 新しいゲーム: {focused(page)}")
        before = lines(page)
        page.key("ArrowUp")
        # Form_Keyup got it (her direction may turn again at once at an edge), and no new game began.
        after = reached(page, before, 38)
        if after[:len(before)] != before or "key 38" not in after[len(before):] or focused(page)[0] != "new-game":
            fail("ArrowUp on the focused 新しいゲーム did not go to the game alone")
        for key in ("Enter", "Space"):
            time.sleep(0.6)  # the game so far is longer than the new one will be when looked at
            before = lines(page)
            page.key(key)
            time.sleep(0.2)
            expect_new_game(page, before, key)

        # The save link: Enter makes the recording's file (kept from downloading here).
        page.run("const s = document.querySelector('#save');"
                 "s.addEventListener('click', (e) => { window.saved = s.href; e.preventDefault(); });")
        page.key("Tab")
        page.key("Enter")
        if focused(page) != ["save", True] or not str(page.query("return window.saved || ''")).startswith("blob:"):
            fail(f"Enter on the focused save link did not make the recording's file: {focused(page)}")
        page.key("Tab")
        if focused(page) != ["open", True]:
            fail(f"Tab did not reach the file picker with a ring: {focused(page)}")
        before = lines(page)
        page.key("ArrowLeft")
        if "key 37" not in reached(page, before, 37)[len(before):]:
            fail("ArrowLeft with the file picker focused did not reach the game")

        # The ended screen's own button, by keyboard.
        page.press(*QUIT)
        time.sleep(0.2)
        page.run("document.querySelector('#again').focus()")
        page.key("Space")
        if page.query("return !document.querySelector('#ended').hidden") or not page.state()["Timer1"]["Enabled"]:
            fail("Space on the ended screen's 新しいゲーム did not start a game")
        print("keyboard.py: names in both languages; Tab, Enter and Space act on the page's controls alone, "
              "arrows steer whatever has the focus")


if __name__ == "__main__":
    main()
