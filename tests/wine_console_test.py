#!/usr/bin/env python3
"""Runs zanberg.exe on a wine console of each of several code pages and reads what it shows.

Wine draws its console onto the terminal it runs under; under a pseudo-terminal whose locale
is UTF-8 the screen arrives as UTF-8 text between escape sequences. The program must be
readable on every code page, and the code page must be the same after it as before.
Usage: wine_console_test.py DIRECTORY_OF_ZANBERG_EXE
"""
import os
import pty
import re
import select
import sys
import time

CODE_PAGES = [437, 932, 65001]
PROMPT = "選択する番号："
SHOWN = ["ザンベルクシュミレーターver", "［ヘルプ］", "［利用規約］", "製作ソフト　：",
         "ご利用ありがとうございました。"]
ESCAPE = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|\][^\x07]*\x07|[()][A-Za-z0-9])")


def screen_text(raw):
    return ESCAPE.sub("", raw.decode("utf-8", errors="replace")).replace("\r", "")


def run_on_console(directory, code_page, deadline_seconds=90):
    command = f"chcp {code_page} >nul & zanberg.exe & chcp"
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(directory)
        os.environ["LANG"] = "C.UTF-8"
        os.execvp("wine", ["wine", "cmd", "/c", command])
    raw = b""
    typed = False
    deadline = time.monotonic() + deadline_seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break  # the terminal's other side has gone: the program ended
            if not chunk:
                break
            raw += chunk
        # Answers typed once the console shows the first prompt wait in its input buffer.
        if not typed and PROMPT in screen_text(raw):
            for answer in ("3", "1", "4"):
                os.write(fd, answer.encode() + b"\r")
                time.sleep(0.3)
            typed = True
    if time.monotonic() >= deadline:
        os.kill(pid, 9)
    os.waitpid(pid, 0)
    return screen_text(raw)


def main():
    directory = sys.argv[1]
    failures = 0
    for code_page in CODE_PAGES:
        screen = run_on_console(directory, code_page)
        missing = [text for text in SHOWN if text not in screen]
        after = re.findall(r"Active code page: (\d+)", screen)
        if missing or after != [str(code_page)]:
            failures += 1
            print(f"code page {code_page}: missing {missing}, code page after: {after}")
            print(screen[-3000:])
        else:
            print(f"code page {code_page}: readable, left as it was")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
