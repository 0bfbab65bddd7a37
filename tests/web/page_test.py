#!/usr/bin/env python3
"""The browser page in headless Chromium, opened from file://, against the native program.

Usage: page_test.py PAGE.html NATIVE_ZANBERG SCREENSHOT_FOLDER

- Sessions typed line by line: #screen holds what a terminal shows of the native program,
  which runs on a pseudo-terminal with echo, line for line.
- Tables of a few decks and hand sizes, opened by their address: every row as the native
  program's CSV has it, the names as its text table has them.
- The form leaves the address that shows the same table; a bad deck or hand size shows the
  command line's words in #error and no table; the CSV button saves the CSV byte for byte.
- The page's size, checked; its first screen and each answer's screen, timed by the page itself
  and reported against their targets.
Needs Debian's chromium, chromium-driver and python3-selenium.
"""
import os
import pty
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE = Path(sys.argv[1]).resolve()
NATIVE = sys.argv[2]
SCREENSHOTS = Path(sys.argv[3])
DOWNLOADS = Path(tempfile.mkdtemp())

MAX_PAGE_BYTES = 320 * 1024
# Targets of the timings, which are reported against them, not checked: a machine under load
# may miss them without any fault of the page's.
FIRST_SCREEN_MS = 250
ANSWER_MEDIAN_MS = 5
ANSWER_WORST_MS = 50


def report(name, figure, target, met):
    print(f"timing: {name}: {figure} (target {target}{'' if met else ', missed'})")

SESSIONS = [
    # A whole calculation with its detailed report, the screens, refused answers, the end.
    ["3", "1", "x", "2", "4", "12", "14", "9", "4 12", "14", "10", "3", "1", "4"],
    # Several numbers on one line answer several prompts; fractional and odd counts.
    ["2", "10.5 9.5 10 10", "2", "2 20 0 0 20", "1", "9", "4"],
    # Not finished: the page waits for the next answer.
    ["2", "4 12 14"],
]
TABLES = [("4,12,14,10", "5"), ("0,20,20,0", "2"), ("20,0,20,20", "20"), ("10,10,10,10", "6")]


def start_browser(width, height):
    options = webdriver.ChromeOptions()
    for argument in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={tempfile.mkdtemp()}"]:
        options.add_argument(argument)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    options.add_experimental_option("prefs", {
        "download.default_directory": str(DOWNLOADS), "download.prompt_for_download": False})
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser:
        options.binary_location = browser
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    driver.set_window_size(width, height)
    return driver


def open_page(driver, query=""):
    driver.get(PAGE.as_uri() + query)
    WebDriverWait(driver, 10).until(
        lambda d: d.execute_script("return window.zanbergTimings?.firstScreen != null"))


# The prompts after which the program waits for a line, as a UTF-8 terminal shows them.
PROMPTS = [text.encode() for text in [
    "選択する番号：", "上級モンスター：", "下級モンスター：", "魔　　　　　法：", "　　　罠　　　：",
    "さらに詳細な結果を知りたい人は”1”をタイトルに戻るときは”２”を入力してEnterを押してください。"]]
# read(2)'s number in /proc/PID/syscall, which shows what a process waits in.
READ_SYSCALL = {"x86_64": "0", "aarch64": "63", "riscv64": "63", "i686": "3", "s390x": "3"}


def waits_for_input(pid):
    """Whether the process waits in a read of its standard input; true where that cannot be
    told, the prompt then telling alone."""
    number = READ_SYSCALL.get(os.uname().machine)
    try:
        fields = Path(f"/proc/{pid}/syscall").read_text().split()
    except OSError:
        return True
    return number is None or fields[:2] == [number, "0x0"]


def terminal_session(lines):
    """What a terminal with echo shows of the native program as the lines are typed: each line
    typed once the program shows a prompt and waits for it."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["LC_ALL"] = "C.UTF-8"
        os.execv(NATIVE, [NATIVE])
    shown = b""

    def read_until_prompt():
        nonlocal shown
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            ready = select.select([fd], [], [], 0.02)[0]
            if not ready:
                if shown.endswith(tuple(PROMPTS)) and waits_for_input(pid):
                    return True
                continue
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return False  # the program has ended
            if not chunk:
                return False
            shown += chunk
        raise AssertionError(f"no prompt within 20 s after {shown[-200:]!r}")

    running = read_until_prompt()
    for line in lines:
        if not running:
            break
        os.write(fd, line.encode() + b"\n")
        running = read_until_prompt()
    os.close(fd)
    os.waitpid(pid, 0)
    return shown.decode().replace("\r\n", "\n")


def native(*arguments):
    done = subprocess.run([NATIVE, *arguments], capture_output=True, check=False)
    return done.returncode, done.stdout, done.stderr.decode()


failures = []


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f": {detail}"))
    if not ok:
        failures.append(name)


def test_sessions(driver):
    answers = []
    for lines in SESSIONS:
        open_page(driver)
        answer = driver.find_element(By.ID, "answer")
        for line in lines:
            answer.send_keys(line + Keys.ENTER)
        screen = driver.find_element(By.ID, "screen").get_attribute("textContent")
        expected = terminal_session(lines)
        check(f"session {lines}: the screen is the terminal's", screen == expected,
              f"\n--- page\n{screen}\n--- terminal\n{expected}")
        ended = lines[-1] == "4"
        check(f"session {lines}: the answer field disabled only at the end",
              answer.get_attribute("disabled") == ("true" if ended else None))
        if ended:
            driver.find_element(By.ID, "new-session").click()
            first = native("--utf-8")[1].decode()
            check("a new session starts afresh",
                  driver.find_element(By.ID, "screen").get_attribute("textContent") == first
                  and answer.is_enabled())
        answers += driver.execute_script("return window.zanbergTimings.answers")
    median, worst = statistics.median(answers), max(answers)
    report(f"each answer's screen, {len(answers)} answers",
           f"median {median:.2f} ms, worst {worst:.2f} ms",
           f"median {ANSWER_MEDIAN_MS} ms, worst {ANSWER_WORST_MS} ms",
           median <= ANSWER_MEDIAN_MS and worst <= ANSWER_WORST_MS)


def native_table(deck, hand):
    status, csv, _ = native("--deck", deck, "--hand", hand, "--format", "csv")
    assert status == 0
    rows = [line.split(",") for line in csv.decode().splitlines()[1:]]
    text = native("--deck", deck, "--hand", hand, "--utf-8")[1].decode().splitlines()
    names = [line.split("  ")[0] for line in text[4:]]
    return [(r[5], name, r[6], r[8], r[9]) for r, name in zip(rows, names)], csv


def page_table(driver):
    return [(tr.get_attribute("data-result"),
             *[cell.get_attribute("textContent") for cell in tr.find_elements(By.CSS_SELECTOR, "th, td")])
            for tr in driver.find_elements(By.CSS_SELECTOR, "#table tbody tr")]


def test_tables(driver):
    for deck, hand in TABLES:
        open_page(driver, f"?deck={deck}&hand={hand}")
        expected, _ = native_table(deck, hand)
        check(f"table of {deck}, {hand} cards, by its address", page_table(driver) == expected,
              f"{page_table(driver)[:3]} against {expected[:3]}")
        bars = driver.find_elements(By.CSS_SELECTOR, "#chart svg rect.bar")
        check(f"chart of {deck}, {hand} cards: a bar for 0 to {hand} monsters",
              len(bars) == int(hand) + 1)


def test_form_and_address(driver):
    open_page(driver)
    form = driver.find_element(By.ID, "deck")
    for name, value in zip(["high_level", "low_level", "spells", "traps", "hand"],
                           ["10", "10", "12", "8", "6"]):
        field = form.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)
    form.submit()
    address = driver.current_url
    check("the form puts the deck into the address",
          address.endswith("?deck=10,10,12,8&hand=6"), address)
    expected, csv = native_table("10,10,12,8", "6")
    check("the form shows the table", page_table(driver) == expected)

    driver.find_element(By.ID, "save-csv").click()
    saved = DOWNLOADS / "zanberg-10-10-12-8-6.csv"
    for _ in range(100):
        if saved.exists() and saved.stat().st_size == len(csv):
            break
        time.sleep(0.1)
    check("the CSV button saves what --format csv writes",
          saved.exists() and saved.read_bytes() == csv)

    open_page(driver)
    driver.get(address)
    WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#table tbody tr"))
    check("the address, opened anew, shows the same table", page_table(driver) == expected)


def test_bad_decks(driver):
    for query, arguments in [("?deck=4,12,14,9&hand=5", ["--deck", "4,12,14,9"]),
                             ("?deck=4,12,14,10&hand=21", ["--deck", "4,12,14,10", "--hand", "21"]),
                             ("?deck=4,x,14,10&hand=5", ["--deck", "4,x,14,10"])]:
        open_page(driver, query)
        status, _, errors = native(*arguments)
        words = errors.strip().removeprefix("zanberg: ").removesuffix(" (see 'zanberg --help')")
        shown = driver.find_element(By.ID, "error").text
        check(f"bad deck {query}: the command line's words and no table",
              status == 2 and shown == words and not page_table(driver)
              and not driver.find_element(By.ID, "table").is_displayed(), f"{shown!r} against {words!r}")


def test_size_and_first_screen(driver):
    size = PAGE.stat().st_size
    print(f"page: {size} bytes ({size / 1024:.0f} KiB)")
    check(f"the page is at most {MAX_PAGE_BYTES // 1024} KiB", size <= MAX_PAGE_BYTES, str(size))
    firsts = []
    for _ in range(5):
        open_page(driver)
        firsts.append(driver.execute_script("return window.zanbergTimings.firstScreen"))
    first = statistics.median(firsts)
    report("the first screen from navigation", f"median {first:.1f} ms of {[round(f) for f in firsts]}",
           f"{FIRST_SCREEN_MS} ms", first <= FIRST_SCREEN_MS)
    requests = driver.execute_script(
        "return performance.getEntriesByType('resource').map(e => e.name)")
    check("the page fetches nothing", requests == [], str(requests))


def take_screenshots():
    SCREENSHOTS.mkdir(parents=True, exist_ok=True)
    for name, (width, height) in {"phone": (390, 1400), "desktop": (1280, 1400)}.items():
        driver = start_browser(width, height)
        try:
            open_page(driver, "?deck=4,12,14,10&hand=5")
            answer = driver.find_element(By.ID, "answer")
            for line in ["2", "4 12 14 10"]:
                answer.send_keys(line + Keys.ENTER)
            driver.save_screenshot(str(SCREENSHOTS / f"page-{name}.png"))
        finally:
            driver.quit()


def main():
    driver = start_browser(1280, 1000)
    try:
        test_size_and_first_screen(driver)
        test_sessions(driver)
        test_tables(driver)
        test_form_and_address(driver)
        test_bad_decks(driver)
    finally:
        driver.quit()
    take_screenshots()
    if failures:
        print(f"{len(failures)} check(s) failed")
        sys.exit(1)


if __name__ == "__main__":
    main()
