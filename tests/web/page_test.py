#!/usr/bin/env python3
"""The browser page in headless Chromium, opened from file://, against the native program.

Usage: page_test.py PAGE.html NATIVE_ZANBERG SCREENSHOT_FOLDER [--timings]
(--timings: only the size, the sessions and the timings, for bench/page.sh)

Every check runs at a phone's width (390 px); at a desktop's (1280 px), those that depend on the
width (the first screen, the tables, the focus, the colours), the long session and the long links:
- Sessions typed line by line: #screen holds what a terminal shows of the native program,
  which runs on a pseudo-terminal with echo, line for line.
- Tables of a few decks and hand lists, opened by their address: every result as the native
  program's CSV has it, its name as the text table has it, each hand size named (going first
  and second), the splits folded; the chart following the chosen hand.
- Groups and conditions, by address and by the form: every figure as the native CSV has it,
  Japanese names and words included; the answer in view, its heading focused, the conditions
  first; a rename keeps a term's group, a removal removes its terms with a note; the address
  round trip and the history; a later turn chosen by turn; both CSV files, UTF-8 with a BOM.
- Faults of each field under it, marked invalid, as the native program words them in its JSON
  fault in a Japanese locale; a run longer than 2 s is stopped with a message, and the page
  goes on working; the page works where the page's thread may not compile or start a module
  synchronously.
- A range of copies drawn as a line for each hand size, its figures the native ones; saved
  decks; every field and table named.
- Links of 64 conditions at 20 hand sizes and of 5,875 combinations: a few tables drawn, a click
  answered; the longest task on the page's thread reported.
- At 390 px: no result name breaks, the 5-card results are at most 1,000 px tall, nothing is
  wider than the screen at any hand size, with a long bad value, or with the text at 200 %.
  The answer field has the focus on load and after 送信; every text reaches 4.5:1 contrast in
  both colour schemes; the chart's figures are text.
- The page's size, checked; its first screen and each answer's screen, timed by the page itself
  and reported, not checked: a machine under load may miss a target without any fault of the
  page's. The 10th and the 2,000th answer of one session are timed the same way.
Needs Debian's chromium, chromium-driver and python3-selenium.
"""
import csv
import io
import json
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
from urllib.parse import urlencode

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.webelement import WebElement
from selenium.webdriver.support.ui import Select, WebDriverWait


class CenteredElement(WebElement):
    """An element clicked as a player taps it: in the middle of the screen first, clear of the
    bar fixed to the foot of a phone's screen."""

    def click(self):
        self.parent.execute_script("arguments[0].scrollIntoView({block: 'center'})", self)
        super().click()

PAGE = Path(sys.argv[1]).resolve()
NATIVE = sys.argv[2]
SCREENSHOTS = Path(sys.argv[3])
DOWNLOADS = Path(tempfile.mkdtemp())

# The page's script, its Worker's and its markup are packed with the module in one gzip
# stream, written 7 bits a character rather than base64's 6, and the module has no table that
# it can make as it starts: at most 160 KiB.
MAX_PAGE_BYTES = 160 * 1024
# Targets of the timings, which are reported against them, not checked.
FIRST_SCREEN_MS = 150
ANSWER_MEDIAN_MS = 5
ANSWER_WORST_MS = 20
JAPANESE = {"LC_ALL": "", "LC_MESSAGES": "", "LANG": "ja_JP.UTF-8"}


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
TABLES = [("4,12,14,10", "5"), ("0,20,20,0", "2"), ("20,0,20,20", "20"), ("10,10,10,10", "5,6")]
# Groups and conditions: deck, groups, conditions, hand list.
CONDITIONS = [
    ("4,12,14,10", ["A=3@low_level", "B=2@spells"], ["A>=1 | B>=1", "(A>=1 | B>=1) & traps>=1",
                                                     "not monsters<2"], "5,6"),
    ("15,15,15,15", ["Starter=4@high_level"], ["Starter = 1", "Starter + spells >= 3"], "1-3"),
]


def start_browser(width, height, before_scripts=None):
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
    driver._web_element_cls = CenteredElement
    driver.set_window_size(width, height)
    if before_scripts:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_scripts})
    return driver


def open_page(driver, query=""):
    driver.get(PAGE.as_uri() + query)
    wait_until_ready(driver)


def wait_until_ready(driver):
    """Until the page has shown the results of its address, and the dialogue waits."""
    WebDriverWait(driver, 20).until(lambda d: d.execute_script(
        "return document.body.dataset.ready === 'true'"))
    wait_for_dialogue(driver)


def wait_for_dialogue(driver):
    WebDriverWait(driver, 20).until(lambda d: d.execute_script(
        "return document.getElementById('screen').dataset.state !== 'busy'"))


def wait_for_results(driver):
    """Until every result of the last submission or address is shown."""
    WebDriverWait(driver, 30).until(lambda d: d.execute_script(
        "return document.body.dataset.results === 'done'"))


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


def native(*arguments, environment=None):
    """A run of the native program on no input: the dialogue ends at once at its end, whatever
    the test's own standard input is (an open pipe would hold it forever)."""
    env = {**os.environ, **environment} if environment else None
    done = subprocess.run([NATIVE, *arguments], stdin=subprocess.DEVNULL, capture_output=True,
                          check=False, env=env, timeout=60)
    return done.returncode, done.stdout, done.stderr.decode()


failures = []


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f": {detail}"))
    if not ok:
        failures.append(name)


def exit_on_failures():
    """Ends the run with status 1, saying how many checks failed, if any did."""
    if failures:
        print(f"{len(failures)} check(s) failed")
        sys.exit(1)


def screen_text(driver):
    return driver.find_element(By.ID, "screen").get_attribute("textContent")


def type_lines(driver, lines):
    answer = driver.find_element(By.ID, "answer")
    for line in lines:
        answer.send_keys(line + Keys.ENTER)
    wait_for_dialogue(driver)
    return answer


def test_sessions(driver, width):
    answers = []
    for lines in SESSIONS:
        open_page(driver)
        answer = type_lines(driver, lines)
        screen = screen_text(driver)
        expected = terminal_session(lines)
        check(f"{width} px: session {lines}: the screen is the terminal's", screen == expected,
              f"\n--- page\n{screen}\n--- terminal\n{expected}")
        ended = lines[-1] == "4"
        check(f"{width} px: session {lines}: the answer field disabled only at the end",
              answer.get_attribute("disabled") == ("true" if ended else None))
        if ended:
            driver.find_element(By.ID, "new-session").click()
            wait_for_dialogue(driver)
            first = native("--utf-8")[1].decode()
            check(f"{width} px: a new session starts afresh",
                  screen_text(driver) == first and answer.is_enabled())
        answers += driver.execute_script("return window.zanbergTimings.answers")
    median, worst = statistics.median(answers), max(answers)
    report(f"{width} px: each answer's screen, {len(answers)} answers",
           f"median {median:.2f} ms, worst {worst:.2f} ms",
           f"median {ANSWER_MEDIAN_MS} ms, worst {ANSWER_WORST_MS} ms",
           median <= ANSWER_MEDIAN_MS and worst <= ANSWER_WORST_MS)


def csv_records(data):
    """The native CSV's records as dictionaries, by the header's names: the tables' rows, before
    the blank line after which a run with ranges names its best combinations."""
    return list(csv.DictReader(io.StringIO(data.decode().partition("\n\n")[0])))


def native_table(deck, hand):
    status, data, _ = native("--deck", deck, "--hand", hand, "--format", "csv")
    assert status == 0
    records = csv_records(data)
    names = []
    for line in native("--deck", deck, "--hand", hand, "--utf-8")[1].decode().splitlines():
        if line.startswith("結果 "):
            in_rows = True
        elif line == "":
            in_rows = False
        elif "in_rows" in dir() and in_rows:
            names.append(line.split("  ")[0])
    return [(r["hand"], r["result"], name, r["percent"], r["once_in"],
             f"{r['hands']} / {r['all_hands']}") for r, name in zip(records, names)], data


def page_table(driver):
    return driver.execute_script("""
      return [...document.querySelectorAll('#table tbody tr[data-result]')].map((tr) => [
        tr.dataset.hand, tr.dataset.result,
        ...[...tr.querySelectorAll('th, td')].map((cell) => cell.textContent)]);""")


def page_hand_headings(driver):
    return driver.execute_script("""
      return [...document.querySelectorAll('#table section.hand')].map((part) =>
        [part.dataset.hand, part.querySelector('.hand-heading').textContent]);""")


# The names of the hand sizes when no turn is chosen: going first and second by their cards.
def hand_name(hand):
    return {"5": "先攻（5枚）", "6": "後攻（6枚）"}.get(hand, f"手札{hand}枚")


def test_tables(driver, width):
    for deck, hand in TABLES:
        open_page(driver, f"?deck={deck}&hand={hand}")
        expected, _ = native_table(deck, hand)
        check(f"{width} px: table of {deck}, {hand} cards, by its address",
              [tuple(row) for row in page_table(driver)] == expected,
              f"{page_table(driver)[:2]} against {expected[:2]}")
        hands = sorted({row[0] for row in expected}, key=int)
        check(f"{width} px: table of {deck}: each hand's table named",
              page_hand_headings(driver) == [[h, hand_name(h)] for h in hands],
              str(page_hand_headings(driver)))
        folded = driver.execute_script("""
          return [...document.querySelectorAll('#table details')].every((d) => !d.open
            && d.querySelector('tr[data-result]') !== null)""")
        check(f"{width} px: table of {deck}: the splits folded until opened", folded)
        shown = "5" if "5" in hands else hands[0]
        bars = driver.find_elements(By.CSS_SELECTOR, "#chart svg rect.bar")
        figures = driver.find_elements(By.CSS_SELECTOR, "#chart-figures tbody tr")
        check(f"{width} px: chart of {deck}: a bar and a figure as text for 0 to {shown} monsters",
              len(bars) == len(figures) == int(shown) + 1)
        if len(hands) > 1:
            other = hands[1] if shown == hands[0] else hands[0]
            Select(driver.find_element(By.ID, "chart-hand")).select_by_value(other)
            WebDriverWait(driver, 10).until(lambda d: len(d.find_elements(
                By.CSS_SELECTOR, "#chart svg rect.bar")) == int(other) + 1)
            status, data, _ = native("--deck", deck, "--hand", other, "--when",
                                     "monsters = 0", "--format", "csv")
            shown = driver.find_element(By.CSS_SELECTOR, "#chart-figures tbody td").text
            check(f"{width} px: the chart follows the chosen hand, {other} cards",
                  shown == csv_records(data)[0]["percent"] + "％", shown)


def native_conditions(deck, groups, conditions, hand):
    arguments = ["-u", "--deck", deck, *[w for g in groups for w in ("--group", g)],
                 *[w for c in conditions for w in ("--when", c)], "--hand", hand, "--format", "csv"]
    status, data, errors = native(*arguments)
    assert status == 0, errors
    return sorted((r["hand"], r["condition"], r["percent"], r["once_in"],
                   f"{r['hands']} / {r['all_hands']}") for r in csv_records(data)), data


def page_conditions(driver):
    """Every figure of the conditions: hand, condition, percentage, once-in and hands."""
    return sorted(tuple(row) for row in driver.execute_script("""
      return [...document.querySelectorAll('#conditions-table [data-hand][data-condition]')].map((f) => [
        f.dataset.hand, f.dataset.condition, f.querySelector('.percent').textContent,
        f.querySelector('.once-in').textContent, f.querySelector('.hands').textContent]);"""))


def address_of(deck, groups, conditions, hand):
    return "?" + urlencode([("deck", deck), *[("group", g) for g in groups],
                            *[("when", c) for c in conditions], ("hand", hand)])


def answer_in_view(driver):
    """Whether the results' heading has the focus and is on the screen, the conditions (when
    there are any) above the standard results."""
    return driver.execute_script("""
      const heading = document.getElementById('results-heading');
      const top = heading.getBoundingClientRect().top;
      const conditions = document.getElementById('conditions-results');
      const standard = document.getElementById('standard-results');
      return document.activeElement === heading && top >= 0 && top < innerHeight / 2
        && (conditions.hidden || (conditions.compareDocumentPosition(standard)
                                  & Node.DOCUMENT_POSITION_FOLLOWING) !== 0);""")


def test_conditions_by_address(driver, width):
    for deck, groups, conditions, hand in CONDITIONS:
        expected, _ = native_conditions(deck, groups, conditions, hand)
        open_page(driver, address_of(deck, groups, conditions, hand))
        check(f"{width} px: conditions over {deck} by address are the native CSV's",
              page_conditions(driver) == expected, f"{page_conditions(driver)[:2]} against {expected[:2]}")
        check(f"{width} px: a link opens on its answer, in view and focused", answer_in_view(driver))
    turns = driver.execute_script("""
      return [...document.querySelectorAll('#conditions-table .condition-result')][0]
        .querySelectorAll('.figure .turn').length""")
    check(f"{width} px: 1-3 cards: a figure for each hand size", turns == 3, str(turns))
    # Under each condition, its chance by turn: going first 5 to 14 cards, second 6 to 15.
    deck, groups, conditions, _ = CONDITIONS[0]
    open_page(driver, address_of(deck, groups, conditions, "5,6"))
    rows, _ = native_conditions(deck, groups, conditions, "5-15")
    by_hand = {(r[0], r[1]): r[2] for r in rows}
    charts = driver.execute_script("""
      return [...document.querySelectorAll('#conditions-table .condition-result')].map((box) =>
        [...box.querySelectorAll('.turns circle')].map((c) => [c.dataset.hand, c.dataset.percent]))""")
    wanted = [[[str(h), by_hand[(str(h), c)]] for h in [*range(5, 15), *range(6, 16)]] for c in conditions]
    check(f"{width} px: under each condition its chance by turn, going first and second, the native figures",
          charts == wanted, f"{charts[:1]} against {wanted[:1]}")


def add_group(driver, name, count, kind):
    driver.find_element(By.ID, "add-group").click()
    row = driver.find_elements(By.CSS_SELECTOR, "#groups .group")[-1]
    row.find_element(By.CLASS_NAME, "name").send_keys(name)
    row.find_element(By.CLASS_NAME, "count").send_keys(count)
    Select(row.find_element(By.CLASS_NAME, "kind")).select_by_value(kind)
    return row


def add_condition(driver, join, terms):
    """A condition of the form: terms of (what it counts, count, relation), joined by join (or
    apart: met by different cards)."""
    driver.find_element(By.ID, "add-condition").click()
    box = driver.find_elements(By.CSS_SELECTOR, "#conditions .condition")[-1]
    Select(box.find_element(By.CLASS_NAME, "join")).select_by_value(join)
    for i, (name, count, relation) in enumerate(terms):
        if i > 0:
            box.find_element(By.CLASS_NAME, "add-term").click()
        term = box.find_elements(By.CLASS_NAME, "term")[-1]
        Select(term.find_element(By.CLASS_NAME, "name")).select_by_visible_text(name)
        term.find_element(By.CLASS_NAME, "count").clear()
        term.find_element(By.CLASS_NAME, "count").send_keys(count)
        Select(term.find_element(By.CLASS_NAME, "relation")).select_by_value(relation)
    return box


def submit(driver):
    driver.find_element(By.CSS_SELECTOR, "#deck button[type=submit]").click()
    wait_for_results(driver)


def test_form(driver, width):
    """Groups with Japanese names, conditions built in the player's words, one typed with
    Japanese words and full-width forms: the native CSV's figures; the answer in view; a
    rename and a removal; the address round trip and the history."""
    open_page(driver)
    add_group(driver, "初動", "3", "low_level")
    add_group(driver, "サーチ", "2", "spells")
    first = add_condition(driver, "かつ", [("初動", "1", ">="), ("罠", "1", ">=")])
    add_condition(driver, "または", [("サーチ", "2", "="), ("モンスター", "5", ">")])
    words = first.find_element(By.CLASS_NAME, "words").text
    check(f"{width} px: a condition of the form in words", words == "初動 1枚以上 かつ 罠 1枚以上", words)
    driver.find_element(By.ID, "typed-conditions").send_keys("not (初動 = 0 または サーチ = 0)\n罠≧１")
    submit(driver)
    groups = ["初動=3@low_level", "サーチ=2@spells"]
    conditions = ["初動>=1 かつ 罠>=1", "サーチ=2 または モンスター>5", "not (初動 = 0 または サーチ = 0)",
                  "罠≧１"]
    expected, _ = native_conditions("4,12,14,10", groups, conditions, "5,6")
    check(f"{width} px: conditions by the form are the native CSV's, each its own --when",
          page_conditions(driver) == expected, f"{page_conditions(driver)} against {expected}")
    check(f"{width} px: 計算する shows the answer in view, focused", answer_in_view(driver))
    titles = driver.execute_script("""
      return [...document.querySelectorAll('#conditions-table h3')].map((h) => h.textContent)""")
    check(f"{width} px: each condition titled in words", titles[:2] == [
        "初動 1枚以上 かつ 罠 1枚以上", "サーチ 2枚ちょうど または モンスター 5枚より多い"], str(titles))
    address = driver.current_url
    check(f"{width} px: the form puts deck, groups, rows of conditions, typed ones and hands into the address",
          "deck=4%2C12%2C14%2C10" in address and address.count("row=") == 2 and address.count("when=") == 2
          and address.endswith("hand=5%2C6"), address)

    # A rename: the term goes on counting its group (the typed conditions, which name the
    # group, go first).
    driver.find_element(By.ID, "typed-conditions").clear()
    name = driver.find_elements(By.CSS_SELECTOR, "#groups .group .name")[0]
    name.clear()
    name.send_keys("スターター")
    chosen = Select(first.find_elements(By.CSS_SELECTOR, ".term .name")[0]).first_selected_option.text
    check(f"{width} px: a renamed group's term counts it under its new name", chosen == "スターター", chosen)
    submit(driver)
    renamed, _ = native_conditions("4,12,14,10", ["スターター=3@low_level", "サーチ=2@spells"],
                                   ["スターター>=1 かつ 罠>=1", "サーチ=2 または モンスター>5"], "5,6")
    check(f"{width} px: and the figures are the renamed group's", page_conditions(driver) == renamed,
          f"{page_conditions(driver)} against {renamed}")
    # A removal of a group that a condition counts: asked first, naming the condition, then the
    # condition removed whole, never narrowed; undone, both come back.
    words = """
      return [...document.querySelectorAll('#conditions .condition .words')].map((p) => p.textContent)"""
    both = driver.execute_script(words)
    driver.find_elements(By.CSS_SELECTOR, "#groups .group .remove")[1].click()
    asked = driver.find_element(By.ID, "conditions-note").text
    check(f"{width} px: removing a group that a condition counts asks first, naming it",
          "サーチ" in asked and "条件2" in asked and driver.execute_script(words) == both, asked)
    driver.find_element(By.XPATH, "//p[@id='conditions-note']/button[text()='まとめて削除する']").click()
    left = driver.execute_script(words)
    groups_left = len(driver.find_elements(By.CSS_SELECTOR, "#groups .group"))
    check(f"{width} px: then the group and its condition go whole, and nothing else changes",
          left == ["スターター 1枚以上 かつ 罠 1枚以上"] and groups_left == 1, str(left))
    driver.find_element(By.XPATH, "//p[@id='conditions-note']/button[text()='元に戻す']").click()
    check(f"{width} px: 元に戻す brings the group and its condition back where they were",
          driver.execute_script(words) == both
          and len(driver.find_elements(By.CSS_SELECTOR, "#groups .group")) == 2, str(driver.execute_script(words)))
    # The address, opened anew: the same figures, the form's conditions as rows again, their
    # headings in words.
    driver.get(address)
    wait_until_ready(driver)
    rows = driver.execute_script(words)
    check(f"{width} px: the address, opened anew, shows the same conditions, rows as rows",
          page_conditions(driver) == expected
          and rows == ["初動 1枚以上 かつ 罠 1枚以上", "サーチ 2枚ちょうど または モンスター 5枚より多い"]
          and driver.find_element(By.ID, "typed-conditions").get_attribute("value")
          == "not (初動 = 0 または サーチ = 0)\n罠≧１", str(rows))
    titles = driver.execute_script("""
      return [...document.querySelectorAll('#conditions-table h3')].map((h) => h.textContent)""")
    check(f"{width} px: and titled in words", titles[:1] == ["初動 1枚以上 かつ 罠 1枚以上"], str(titles))


def test_turns_given_samples(driver, width):
    """The questions across the turns in the form: a hand dealt in stages (a card that draws
    two), a term of the opening hand only, a condition that the others are counted under, and
    sample hands that meet the first condition."""
    open_page(driver)
    add_group(driver, "A", "3", "low_level")
    add_group(driver, "D", "2", "spells")
    Select(driver.find_element(By.ID, "draws")).select_by_value("2")
    hand = driver.find_element(By.NAME, "hand").get_attribute("value")
    words = driver.find_element(By.ID, "hand-words").text
    check(f"{width} px: drawing 2 after the opening hand deals 5 then 2 and 6 then 2",
          hand == "5+2,6+2" and words == "先攻（5枚＋2枚）と後攻（6枚＋2枚）", f"{hand} {words}")
    box = add_condition(driver, "または", [("A", "1", ">="), ("A", "2", ">=")])
    stages = box.find_elements(By.CLASS_NAME, "stage")
    Select(stages[0]).select_by_visible_text("初手で")
    driver.find_element(By.ID, "typed-conditions").send_keys("初手(A)>=1 | 初手(D)>=1 & A>=1")
    submit(driver)
    groups = ["A=3@low_level", "D=2@spells"]
    expected, _ = native_conditions("4,12,14,10", groups, ["初手(A)>=1 または A>=2", "初手(A)>=1 | 初手(D)>=1 & A>=1"],
                                    "5+2,6+2")
    shown = page_conditions(driver)
    check(f"{width} px: a term of the opening hand and a typed one over stages, the native figures",
          shown == expected and {r[2] for r in shown} >= {"36.5686", "42.5612"}, f"{shown} against {expected}")
    fault = driver.find_element(By.ID, "hand-fault").text
    check(f"{width} px: no fault of a hand that nobody typed (the chart by turn)", fault == "", fault)
    title = driver.execute_script("return document.querySelector('#conditions-table h3').textContent")
    check(f"{width} px: a term of the opening hand in words", title == "初手でA 1枚以上 または A 2枚以上", title)

    # Given A, how often a trap: the figures among the hands that hold an A.
    open_page(driver)
    add_group(driver, "A", "3", "low_level")
    add_condition(driver, "かつ", [("罠", "1", ">=")])
    given = add_condition(driver, "かつ", [("A", "1", ">=")])
    given.find_element(By.CLASS_NAME, "given").click()
    submit(driver)
    status, data, errors = native("-u", "--deck", "4,12,14,10", "--group", "A=3@low_level", "--when", "罠>=1",
                                  "--given", "A>=1", "--hand", "5,6", "--format", "csv")
    records = csv_records(data)
    wanted = sorted((r["hand"], r["percent"], f"{r['hands']} / {r['given_hands']}") for r in records)
    shown = sorted((h, p, n) for h, _, p, _, n in page_conditions(driver))
    check(f"{width} px: a condition given another, the native figures among the hands that meet it",
          status == 0 and shown == wanted and [p for _, p, _ in shown] == ["72.1869", "80.3273"], f"{shown} {wanted}")
    line = driver.find_element(By.ID, "given-words").text
    check(f"{width} px: the given said once, in words", line.startswith("A 1枚以上 のとき"), line)
    driver.find_element(By.ID, "show-samples").click()
    samples = lambda d: d.execute_script(
        "return [...document.querySelectorAll('#samples-list li')].map((li) => li.textContent)")
    check(f"{width} px: 見本の手札: five hands of five cards that meet the first condition, each with an A (the given)",
          shows_within(driver, lambda d: len(samples(d)) == 5, 10)
          and all(len(s.split("・")) == 5 and "罠" in s and "A" in s.split("・") for s in samples(driver)),
          str(samples(driver)))
    first = samples(driver)
    driver.find_element(By.ID, "show-samples").click()
    check(f"{width} px: and five others at a press", shows_within(driver, lambda d: samples(d) != first and len(samples(d)) == 5, 10))


def test_blank_names(driver, width):
    """A group's name with a blank, as a deck list's may have: the form writes it in 「」 for the
    program, and the figures are the native ones; its link reopens it."""
    open_page(driver)
    add_group(driver, "古き 竜", "1", "high_level")
    add_condition(driver, "かつ", [("古き 竜", "1", ">=")])
    submit(driver)
    expected, _ = native_conditions("4,12,14,10", ["「古き 竜」=1@high_level"], ["「古き 竜」>=1"], "5,6")
    check(f"{width} px: a group named with a blank counts, the native figures", page_conditions(driver) == expected,
          f"{page_conditions(driver)} {expected}")
    driver.get(driver.current_url)
    wait_until_ready(driver)
    check(f"{width} px: and its link reopens it as typed", group_fields(driver) == [["古き 竜", "1", "high_level"]]
          and page_conditions(driver) == expected, str(group_fields(driver)))


def test_roles_in_the_form(driver, width):
    """A role made in the form, of a group and a kind, counted by a term: the native figures, its
    link reopening it; a fault of it under its row."""
    open_page(driver)
    add_group(driver, "A", "3", "low_level")
    driver.find_element(By.ID, "add-role").click()
    row = driver.find_elements(By.CSS_SELECTOR, "#roles .role")[-1]
    row.find_element(By.CLASS_NAME, "name").send_keys("初動")
    for box in row.find_elements(By.CSS_SELECTOR, ".members input"):
        if box.get_attribute("value") in ("kind:spells",) or box.get_attribute("value").startswith("group:"):
            box.click()
    add_condition(driver, "かつ", [("初動（役割）", "2", ">=")])
    submit(driver)
    _, data, _ = native("-u", "--deck", "4,12,14,10", "--group", "A=3@low_level", "--role", "初動=A,魔法",
                        "--when", "「初動」>=2", "--hand", "5,6", "--format", "csv")
    wanted = sorted(r["percent"] for r in csv_records(data))
    shown = lambda d: sorted(d.execute_script(
        "return [...document.querySelectorAll('#conditions-table .figure .percent')].map((p) => p.textContent)"))
    check(f"{width} px: a role of the form, of a group and a kind, the native figures", shown(driver) == wanted,
          f"{shown(driver)} {wanted}")
    driver.get(driver.current_url)
    wait_until_ready(driver)
    members = driver.execute_script("""
      return [...document.querySelectorAll('#roles .role')].map((row) => [row.querySelector('.name').value,
        [...row.querySelectorAll('.members input:checked')].map((i) => i.parentElement.textContent)])""")
    check(f"{width} px: and its link reopens the role as made", members == [["初動", ["A", "魔法"]]]
          and shown(driver) == wanted, str(members))
    name = driver.find_element(By.CSS_SELECTOR, "#roles .role .name")
    name.send_keys(Keys.END, " x")
    check(f"{width} px: a role's fault under its row",
          shows_within(driver, lambda d: d.find_element(By.CSS_SELECTOR, "#roles .role .fault").text != "", 10))


def fill(form, values):
    for name, value in values.items():
        field = form.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)


BOM = b"\xef\xbb\xbf"


def saved_file(name, data):
    path = DOWNLOADS / name
    for _ in range(100):
        if path.exists() and path.stat().st_size == len(BOM + data):
            break
        time.sleep(0.1)
    return path.exists() and path.read_bytes() == BOM + data


def test_form_and_files(driver, width):
    open_page(driver)
    form = driver.find_element(By.ID, "deck")
    fill(form, dict(zip(["high_level", "low_level", "spells", "traps", "hand"],
                        ["10", "10", "12", "8", "6"])))
    submit(driver)
    address = driver.current_url
    check(f"{width} px: the form puts the deck into the address",
          address.endswith("?deck=10%2C10%2C12%2C8&hand=6"), address)
    history = driver.execute_script("return history.length")
    submit(driver)
    check(f"{width} px: the same address twice adds no history entry",
          driver.execute_script("return history.length") == history)
    driver.back()
    WebDriverWait(driver, 10).until(lambda d: d.execute_script("return location.search") == "")
    wait_for_results(driver)
    reset = driver.execute_script("""
      return [document.querySelector('[name=high_level]').value, document.querySelector('[name=hand]').value]""")
    example, _ = native_table("4,12,14,10", "5,6")
    check(f"{width} px: going back to the plain address resets the form, and shows the example's answer",
          reset == ["4", "5,6"] and [tuple(r) for r in page_table(driver)] == example, str(reset))
    driver.forward()
    WebDriverWait(driver, 10).until(lambda d: d.execute_script("return location.search") != "")
    wait_for_results(driver)
    expected, data = native_table("10,10,12,8", "6")
    check(f"{width} px: the form shows the table", [tuple(r) for r in page_table(driver)] == expected)
    check(f"{width} px: and its answer in view, focused", answer_in_view(driver))
    driver.find_element(By.ID, "save-csv").click()
    _, data, _ = native("-u", "--deck", "10,10,12,8", "--hand", "6", "--format", "csv-ja")
    check(f"{width} px: the CSV button saves what --format csv-ja writes (Japanese headers), in UTF-8 with a BOM",
          saved_file("zanberg-10-10-12-8-6.csv", data))
    query = address_of("4,12,14,10", ["初動=3@low_level"], ["初動>=1"], "5,6")
    open_page(driver, query)
    Select(driver.find_element(By.ID, "tally")).select_by_visible_text("罠")
    submit(driver)
    _, data, _ = native("-u", "--deck", "4,12,14,10", "--group", "初動=3@low_level", "--tally", "罠",
                        "--when", "初動>=1", "--hand", "5,6", "--format", "csv-ja")
    driver.find_element(By.ID, "save-conditions-csv").click()
    check(f"{width} px: the conditions' CSV, with the distribution, its Japanese names readable",
          saved_file("zanberg-4-12-14-10-5-6-conditions.csv", data))
    _, data, _ = native("-u", "--deck", "4,12,14,10", "--hand", "5,6", "--format", "csv-ja")
    driver.find_element(By.ID, "save-csv").click()
    check(f"{width} px: with a distribution chosen, the standard results' CSV saves the standard results",
          saved_file("zanberg-4-12-14-10-5-6.csv", data))


def test_turns(driver, width):
    """A later turn chosen by turn: going first 4 + N cards, going second 5 + N."""
    open_page(driver)
    add_group(driver, "A", "3", "low_level")
    add_condition(driver, "かつ", [("A", "1", ">=")])
    Select(driver.find_element(By.ID, "turn")).select_by_value("3")
    hand = driver.find_element(By.NAME, "hand").get_attribute("value")
    submit(driver)
    expected, _ = native_conditions("4,12,14,10", ["A=3@low_level"], ["A>=1"], "7,8")
    turns = driver.execute_script("""
      return [...document.querySelectorAll('#conditions-table .figure .turn')].map((t) => t.textContent)""")
    check(f"{width} px: turn 3 gives 7 and 8 cards, named, with the native figures",
          hand == "7,8" and page_conditions(driver) == expected
          and turns == ["先攻3ターン目（7枚）", "後攻3ターン目（8枚）"], f"{hand} {turns}")


def shows_within(driver, shown, seconds=30):
    """Whether shown(driver) comes true within seconds, as the page checks the form a moment
    after the last key."""
    try:
        WebDriverWait(driver, seconds).until(shown)
        return True
    except TimeoutException:
        return False


def native_fault(arguments, status=2):
    """The native program's fault, in Japanese, as its JSON gives it."""
    exited, _, errors = native("-u", *arguments, "--format", "json", environment=JAPANESE)
    assert exited == status, errors
    return json.loads(errors)["error"]


def shown_fault(driver):
    """The fields marked invalid, by their accessible name, each with the text that
    describes it, and any fault of no field."""
    return driver.execute_script("""
      const marked = [...document.querySelectorAll('#deck [aria-invalid=true]')].map((field) => [
        field.name || field.getAttribute('aria-label'),
        document.getElementById(field.getAttribute('aria-describedby'))?.textContent]);
      return [marked, document.getElementById('form-fault').textContent];""")


def test_faults(driver, width):
    """Each fault of the program under the field it names, marked invalid, as the program
    words it: typed into the form, and by an address."""
    counts = ["high_level", "low_level", "spells", "traps"]
    cases = [
        ("a deck of 39 cards", {"traps": "9"}, ["--deck", "4,12,14,9"], counts),
        ("a count that is no number", {"low_level": "x"}, ["--deck", "4,x,14,10"], ["low_level"]),
        ("a falling range", {"spells": "14-12"}, ["--deck", "4,12,14-12,10"], ["spells"]),
        ("a hand of 21 cards", {"hand": "21"}, ["--deck", "4,12,14,10", "--hand", "21"], ["hand"]),
    ]
    for name, values, arguments, fields in cases:
        open_page(driver)
        fill(driver.find_element(By.ID, "deck"), values)
        fault = native_fault(arguments)
        wanted = [[f, fault["problem"]] for f in fields]
        check(f"{width} px: {name}: under its field, marked, as the program says it",
              shows_within(driver, lambda d: shown_fault(d)[0] == wanted), f"{shown_fault(driver)} against {wanted}")
    # A group's count, a condition of the form and a typed one.
    open_page(driver)
    row = add_group(driver, "初動", "3-1", "low_level")
    fault = native_fault(["--deck", "4,12,14,10", "--group", "初動=3-1@low_level", "--when", "初動>=1"])
    add_condition(driver, "かつ", [("初動", "1", ">=")])
    wanted = [["グループ1の枚数", fault["problem"]]]
    check(f"{width} px: a group's range under the group, its count marked",
          shows_within(driver, lambda d: shown_fault(d)[0] == wanted), str(shown_fault(driver)))
    row.find_element(By.CLASS_NAME, "count").clear()
    row.find_element(By.CLASS_NAME, "count").send_keys("3")
    term = driver.find_element(By.CSS_SELECTOR, "#conditions .term .count")
    term.clear()
    term.send_keys("x")
    fault = native_fault(["--deck", "4,12,14,10", "--group", "初動=3@low_level", "--when", "初動>=x"])
    wanted = [["条件1・項目1の枚数", fault["problem"]]]
    check(f"{width} px: a term's fault under its condition, that term's count alone marked",
          shows_within(driver, lambda d: shown_fault(d)[0] == wanted), str(shown_fault(driver)))
    open_page(driver, address_of("4,12,14,10", ["A=3@low_level"], ["A>=1", "A>=1 |"], "5"))
    fault = native_fault(["--deck", "4,12,14,10", "--group", "A=3@low_level", "--when", "A>=1",
                          "--when", "A>=1 |", "--hand", "5"])
    check(f"{width} px: a typed condition's fault by an address, under the field with its line",
          shown_fault(driver)[0] == [["when", f"2行目：{fault['problem']}"]] and "条件を書きます" in fault["problem"]
          and driver.find_element(By.ID, "results").get_attribute("hidden") == "true",
          str(shown_fault(driver)))
    # A condition too costly to count, which only the count finds: typing the hand that makes
    # it so shows the program's refusal under the typed field, the answer before kept, marked.
    kinds = ["high_level", "low_level", "spells", "traps"]
    sixteen = [f"G{i}=3@{kinds[i % 4]}" for i in range(16)]
    costly = ("1*traps+1*G1+spells!=high_level+low_level+G3+G13+0&1*G7+G5+3*G15+G14>1*G15+2*G0+3|"
              "distinct(G8,G7,G14,G1,G12,G11,G3)!=5|G7+G11+2*G8<=G1+2*G6+G15+G0+0&"
              "2*G4+1*traps<=G9+high_level+3|2*spells+G0+2*traps+G13<=2*high_level+2*G10+2*G1+2|"
              "1*G3+G14+G11<=1*G2+1")
    open_page(driver, address_of("15,15,15,15", sixteen, [costly], "5"))
    fault = native_fault(["--deck", "15,15,15,15", *[a for g in sixteen for a in ("--group", g)],
                          "--when", costly, "--hand", "20", "--max-work", "500000000"], status=3)
    fill(driver.find_element(By.ID, "deck"), {"hand": "20"})
    check(f"{width} px: a condition too costly for the hand typed: the refusal under the typed field",
          shows_within(driver, lambda d: shown_fault(d)[0] == [["when", f"1行目：{fault['problem']}"]]
                       and d.find_element(By.ID, "results-status").text != "")
          and "計算が多すぎます" in fault["problem"], str(shown_fault(driver)))
    # Groups without a condition: the standard results, and no message that names an option.
    open_page(driver, address_of("4,12,14,10", ["A=3@low_level"], [], "5"))
    expected, _ = native_table("4,12,14,10", "5")
    check(f"{width} px: groups without a condition show the standard results, no fault",
          shown_fault(driver) == [[], ""] and [tuple(r) for r in page_table(driver)] == expected,
          str(shown_fault(driver)))
    # Every field with a fault shows it, each at its own field: a group over its kind at its
    # count, an empty name at the name, and a typed condition, all at once.
    open_page(driver)
    add_group(driver, "初動", "13", "low_level")
    add_group(driver, "", "3", "spells")
    driver.find_element(By.ID, "typed-conditions").send_keys("初動>=1 |")
    over = native_fault(["--deck", "4,12,14,10", "--group", "初動=13@low_level", "--when", "初動>=1"])
    empty = native_fault(["--deck", "4,12,14,10", "--group", "=3@spells", "--when", "traps>=1"])
    typed = native_fault(["--deck", "4,12,14,10", "--group", "初動=3@low_level", "--when", "初動>=1 |"])
    wanted = sorted([["グループ1の枚数", over["problem"]], ["グループ2の名前", empty["problem"]],
                     ["when", f"1行目：{typed['problem']}"]])
    check(f"{width} px: every field's own fault at once: a group over its kind, an empty name, a condition",
          shows_within(driver, lambda d: sorted(shown_fault(d)[0]) == wanted), f"{shown_fault(driver)} against {wanted}")
    # Each check of the form is one run of the program, however many groups and conditions.
    runs = driver.execute_script("""
      return [zanbergState.checks, zanbergState.workers.check.requests]""")
    driver.find_element(By.ID, "typed-conditions").send_keys("\n初動>=2 &")
    check(f"{width} px: each check of the form is one run of the program",
          shows_within(driver, lambda d: len(shown_fault(d)[0]) == 3 and "2行目" in str(shown_fault(d)))
          and (lambda now: now[0] > runs[0] and now[0] - runs[0] == now[1] - runs[1])(driver.execute_script(
              "return [zanbergState.checks, zanbergState.workers.check.requests]")),
          f"{runs} {shown_fault(driver)}")
    # A range as Japanese write it.
    open_page(driver)
    row = add_group(driver, "初動", "1～3", "low_level")
    add_condition(driver, "かつ", [("初動", "1", ">=")])
    check(f"{width} px: a range written 1～3 is a range",
          shows_within(driver, lambda d: d.execute_script(
              "return document.querySelectorAll('#ranges td[data-hand]').length") == 6 and shown_fault(d)[0] == []),
          str(shown_fault(driver)))


def test_ranges(driver, width):
    """1 to 3 copies of a starter: a line for each hand size, the figures in a table beneath."""
    groups, conditions = ["初動=1-3@low_level"], ["初動>=1"]
    open_page(driver, address_of("4,12,14,10", groups, conditions, "5,6"))
    expected, _ = native_conditions("4,12,14,10", groups, conditions, "5,6")
    shown = sorted(tuple(row) for row in driver.execute_script("""
      return [...document.querySelectorAll('#ranges td[data-hand][data-condition]')].map((td) => [
        td.dataset.hand, td.dataset.condition, td.textContent]);"""))
    lines = driver.execute_script("""
      return [...document.querySelectorAll('#ranges svg polyline')].map((l) =>
        l.getAttribute('points').split(' ').length)""")
    labels = driver.execute_script("""
      return [...document.querySelectorAll('#ranges tbody th')].map((th) => th.textContent)""")
    check(f"{width} px: a range of copies: a line for each hand size and the native figures",
          shown == sorted(row[:3] for row in expected) and lines == [3, 3]
          and labels == ["初動1枚", "初動2枚", "初動3枚"], f"{shown} {lines} {labels}")
    described = driver.execute_script("""
      const svg = document.querySelector('#ranges svg');
      return document.getElementById(svg.getAttribute('aria-describedby')).tagName""")
    check(f"{width} px: the chart's text alternative is its table", described == "TABLE", described)
    by_hand = {}
    for hand, _, percent, *_ in expected:
        by_hand.setdefault(hand, []).append(percent)
    best = driver.execute_script("""
      return [...document.querySelectorAll('#ranges td.best')].map((td) => [td.dataset.hand, td.textContent])""")
    check(f"{width} px: each hand's highest combination marked",
          sorted(best) == sorted([h, max(ps, key=float)] for h, ps in by_hand.items()), str(best))
    driver.find_elements(By.CSS_SELECTOR, "#ranges .sort")[1].click()
    order = driver.execute_script("""
      return [...document.querySelectorAll('#ranges tbody tr')].map((tr) => tr.cells[2].dataset.percent)""")
    check(f"{width} px: and the combinations sorted by a hand's figure at a press",
          order == sorted(by_hand["6"], key=float, reverse=True), str(order))
    inside = driver.execute_script("""
      return [...document.querySelectorAll('#ranges td[data-hand]')].every((td) =>
        td.getBoundingClientRect().right <= innerWidth)""")
    check(f"{width} px: every figure of the ranges within the screen, no sideways scroll", inside)


def test_range_charts(driver, width):
    """A chart over ranges: a style of its own for each line, each named by its deck without a
    size that changes along it, and a choice of hand sizes that draws, the opening hand first."""
    open_page(driver, address_of("4,12,14,10-12", ["初動=1-3@low_level"], ["初動>=1"], "5,6"))
    lines = driver.execute_script("""
      return [...document.querySelectorAll('#ranges svg:not(.key-line) polyline')].map((l) => l.getAttribute('class'))""")
    legend = driver.execute_script("return [...document.querySelectorAll('#ranges .legend .key')].map((k) => k.textContent)")
    check(f"{width} px: six lines of six styles, each named without the size its count changes",
          len(lines) == 6 and len(set(lines)) == 6 and len(legend) == 6 and not any("計" in k for k in legend),
          f"{lines} {legend}")
    open_page(driver, address_of("4,12,14,10", ["初動=1-3@low_level"], ["初動>=1"], "1-20"))
    drawn = driver.execute_script("""
      const box = document.querySelector('#ranges .condition-result');
      return [box.querySelectorAll('svg:not(.key-line) polyline').length, box.querySelector('select')?.selectedOptions[0].text ?? '']""")
    check(f"{width} px: 20 hand sizes: the chart draws at once, from the opening hand",
          drawn[0] == 4 and drawn[1].startswith("先攻"), str(drawn))


def test_live(driver, width):
    """Typing redraws the answer a moment after the last key: no button, nothing scrolled or
    moved, the field still focused; a burst of keys makes one redraw; the time from the last
    key to each redraw is reported."""
    open_page(driver)
    wait_for_results(driver)
    field = driver.find_element(By.NAME, "traps")
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", field)
    where = "return [scrollY, arguments[0].getBoundingClientRect().top, document.activeElement === arguments[0]]"
    redraws = "return window.zanbergTimings.redraws.length"
    field.click()
    before = driver.execute_script(where, field)[:2]
    field.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, "9")
    check(f"{width} px: a deck of 39 cards, a fault: the answer before stays, marked out of date",
          shows_within(driver, lambda d: d.find_element(By.ID, "results-status").text != ""))
    count = driver.execute_script(redraws)
    # A burst of keys, "9" to "" to "1" to "11", within one task of the page's: however loaded
    # the machine, no pause of the typing falls between them.
    driver.execute_script("""
      for (const value of ['', '1', '11']) {
        arguments[0].value = value;
        arguments[0].dispatchEvent(new Event('input', {bubbles: true}));
      }""", field)
    expected, _ = native_table("4,12,14,11", "5,6")
    check(f"{width} px: typing the deck redraws the answer without a button",
          shows_within(driver, lambda d: [tuple(r) for r in page_table(d)] == expected, 10))
    summary = driver.execute_script("""
      const summary = document.getElementById('answer-summary');
      return [summary.getAttribute('aria-live'), summary.textContent,
              document.querySelectorAll('#results table[aria-live], #results section[aria-live]').length];""")
    percents = [r[3] for r in expected if r[1] == "one_of_each"]
    check(f"{width} px: the answer redrawn is announced in one short line, not its tables",
          summary[0] == "polite" and all(f"{p}％" in summary[1] for p in percents) and summary[2] == 0, str(summary))
    after = driver.execute_script(where, field)
    check(f"{width} px: and without scrolling, moving or leaving the field typed in",
          after[0] == before[0] and abs(after[1] - before[1]) < 1 and after[2], f"{before} {after}")
    drawn = driver.execute_script(redraws) - count
    check(f"{width} px: a burst of keys, one redraw or two", 1 <= drawn <= 2, str(drawn))
    times = driver.execute_script("return window.zanbergTimings.redraws")
    report(f"{width} px: from the last key to the answer redrawn", f"{max(times):.0f} ms at most of {len(times)}",
           "150 ms", max(times) <= 150)
    # A fault while typing leaves the answer before, marked as out of date.
    field.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, "x")
    check(f"{width} px: a fault while typing keeps the answer before, marked out of date",
          shows_within(driver, lambda d: d.find_element(By.ID, "results-status").text != ""
                       and [tuple(r) for r in page_table(d)] == expected, 10))
    field.send_keys(Keys.BACKSPACE, "10")


def test_address_follows(driver, width):
    """The address follows the form as it is typed, with no entry of the history per key; 共有
    copies it where the browser has no share sheet."""
    open_page(driver)
    wait_for_results(driver)
    entries = driver.execute_script("return history.length")
    field = driver.find_element(By.NAME, "traps")
    field.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, "11")
    add_group(driver, "初動", "3", "low_level")
    wanted = address_of("4,12,14,11", ["初動=3@low_level"], [], "5,6")
    followed = shows_within(driver, lambda d: "?" + d.current_url.split("?", 1)[-1] == wanted, 10)
    check(f"{width} px: the address follows the form as it is typed, no history entry per key",
          followed and driver.execute_script("return history.length") == entries,
          f"{driver.current_url} against {wanted}")
    driver.execute_script("""
      Object.defineProperty(navigator, 'share', {value: undefined, configurable: true});
      Object.defineProperty(navigator, 'clipboard', {configurable: true,
        value: {writeText: (text) => { window.copied = text; return Promise.resolve(); }}});""")
    driver.find_element(By.ID, "share").click()
    check(f"{width} px: 共有 copies the address, with a note",
          shows_within(driver, lambda d: d.execute_script("return window.copied") == d.current_url
                       and d.find_element(By.ID, "share-note").text != "", 5),
          str(driver.execute_script("return window.copied")))


def test_faults_wait(driver, width):
    """A value half typed shows no fault: the faults come after a pause of the typing, in room
    kept for them, so that nothing moves; a group's fault shows with no condition at all."""
    open_page(driver)
    wait_for_results(driver)
    driver.execute_script("""
      window.faultsSeen = [];
      new MutationObserver(() => window.faultsSeen.push(document.getElementById('deck-fault').textContent))
        .observe(document.getElementById('deck-fault'), {childList: true, characterData: true, subtree: true});""")
    traps = driver.find_element(By.NAME, "traps")
    hand = driver.find_element(By.NAME, "hand")
    top = lambda: driver.execute_script("return arguments[0].getBoundingClientRect().top + scrollY", hand)
    shows_within(driver, lambda d: d.find_element(By.ID, "deck-total").text == "計40枚", 10)
    before = top()
    # 10 typed over as 12, the "2" 150 ms after the "1": a timer of the page's own, which runs
    # before any timer set earlier for later (the faults', 400 ms after the "1"), however loaded
    # the machine. The answer of "1" (31 cards) comes, marked; no fault flashes.
    driver.execute_script("""
      const field = arguments[0];
      const type = (value) => { field.value = value; field.dispatchEvent(new Event('input', {bubbles: true})); };
      type('1');
      setTimeout(() => { window.markedOnTheWay = document.getElementById('results-status').textContent; type('12'); }, 150);""",
                          traps)
    expected, _ = native_table("4,12,14,12", "5,6")
    shows_within(driver, lambda d: [tuple(r) for r in page_table(d)] == expected, 10)
    wait_for_results(driver)
    # The faults of 12, none, after their pause.
    shows_within(driver, lambda d: d.execute_script("return zanbergState.faultsShown === zanbergState.check"), 10)
    seen = [t for t in driver.execute_script("return window.faultsSeen") if t != ""]
    marked = driver.execute_script("return window.markedOnTheWay")
    check(f"{width} px: 10 typed over as 12: the answer follows the 1 (marked), no fault shown",
          seen == [] and marked != "", f"{seen} {marked!r}")
    traps.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, "9")
    shown = shows_within(driver, lambda d: d.find_element(By.ID, "deck-fault").text != "", 10)
    check(f"{width} px: after a pause the fault shows, and nothing below it moves",
          shown and abs(top() - before) < 1, f"{before} {top()}")
    traps.send_keys(Keys.BACKSPACE, "10")
    open_page(driver)
    driver.find_element(By.ID, "add-group").click()
    row = driver.find_elements(By.CSS_SELECTOR, "#groups .group")[-1]
    row.find_element(By.CLASS_NAME, "name").send_keys("罠")
    row.find_element(By.CLASS_NAME, "count").send_keys("5")
    check(f"{width} px: a group's fault shows as it is typed, with no condition",
          shows_within(driver, lambda d: row.find_element(By.CLASS_NAME, "fault").text != "", 10))


def test_side_by_side(driver):
    """From 1,024 px the answer is beside the form, and stays in view as the form scrolls."""
    open_page(driver, address_of("4,12,14,10", ["初動=3@low_level"], ["初動>=1"], "5,6"))
    for _ in range(8):
        driver.find_element(By.ID, "add-group").click()
    driver.execute_script("document.querySelector('#deck button[type=submit]').scrollIntoView({block: 'end'})")
    placed = driver.execute_script("""
      const form = document.getElementById('form-section').getBoundingClientRect();
      const results = document.getElementById('results').getBoundingClientRect();
      const heading = document.getElementById('results-heading').getBoundingClientRect();
      return [results.left >= form.right, heading.top >= 0 && heading.bottom <= innerHeight, scrollY > 0,
              getComputedStyle(document.getElementById('answer-bar')).display];""")
    check("1280 px: the answer beside the form, in view as the form scrolls, no bar",
          placed == [True, True, True, "none"], str(placed))


def test_bar(driver):
    """On a phone the form comes first; a bar at the foot shows the first figures and leads to
    the answer, whose heading leads back to the form."""
    open_page(driver, address_of("4,12,14,10", ["初動=3@low_level"], ["初動>=1"], "5,6"))
    driver.execute_script("window.scrollTo(0, 0)")
    _, data = native_conditions("4,12,14,10", ["初動=3@low_level"], ["初動>=1"], "5,6")
    first = [r["percent"] for r in csv_records(data)]
    bar = driver.find_element(By.ID, "answer-bar")
    order = driver.execute_script("""
      return document.getElementById('form-section').compareDocumentPosition(
        document.getElementById('results')) & Node.DOCUMENT_POSITION_FOLLOWING""")
    check("390 px: the form first, and a bar with the first condition's figures going first and second",
          order != 0 and bar.is_displayed() and all(f"{p}％" in bar.text for p in first), bar.text)
    bar.click()
    WebDriverWait(driver, 5).until(lambda d: d.execute_script(
        "return Math.abs(document.getElementById('results-heading').getBoundingClientRect().top) < 40"))
    driver.find_element(By.CSS_SELECTOR, "#results .to-form").click()
    check("390 px: the bar leads to the answer, the answer's heading back to the form",
          shows_within(driver, lambda d: d.execute_script(
              "return Math.abs(document.getElementById('deck-heading').getBoundingClientRect().top) < 40"), 5))


BAR = """
  const bar = document.getElementById('answer-bar');
  const rect = bar.getBoundingClientRect();
  return [getComputedStyle(bar).display !== 'none' && !bar.hidden, bar.textContent,
          bar.querySelector('.figures').getClientRects().length, bar.classList.contains('stale'),
          rect.top];"""


def test_bar_follows(driver):
    """The bar is one line that tells the figures of the form as they stand: the standard result
    of a hand with each kind going first and second, each combination named, marked when out of
    date, gone while the answer is in view, covering nothing at the foot of the page."""
    rows, _ = native_table("4,12,14,10", "5,6")
    wanted = [r[2] for r in rows if r[1] == "モンスター・魔法・罠が各1枚以上"]
    open_page(driver)
    driver.execute_script("window.scrollTo(0, 0)")
    shown, text, lines, stale, _ = driver.execute_script(BAR)
    check("390 px: by default the bar shows a hand with each kind, going first and second, on one line",
          shown and "各1枚以上" in text and all(f"{p}％" in text for p in wanted) and lines == 1 and not stale, text)
    driver.execute_script("window.scrollTo(0, document.documentElement.scrollHeight)")
    covered = driver.execute_script("""
      const bar = document.getElementById('answer-bar').getBoundingClientRect();
      const send = document.getElementById('send').getBoundingClientRect();
      return getComputedStyle(document.getElementById('answer-bar')).display !== 'none' && send.bottom > bar.top;""")
    check("390 px: at the foot of the page the bar covers nothing", not covered)
    driver.execute_script("window.scrollTo(0, 0)")
    traps = driver.find_element(By.NAME, "traps")
    traps.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, "9")
    check("390 px: while the deck holds 39 cards, the bar is marked out of date",
          shows_within(driver, lambda d: d.execute_script(BAR)[3], 10),
          str(driver.execute_script(BAR)))
    open_page(driver, "?deck=4,12,14,10-11")
    driver.execute_script("window.scrollTo(0, 0)")
    text = driver.execute_script(BAR)[1]
    check("390 px: over ranges the bar names each combination, going first and second",
          all(w in text for w in ["計40枚", "計41枚", "先攻", "後攻"]), text)
    open_page(driver, "?deck=4,12,14,10&hand=1-20")
    driver.execute_script("window.scrollTo(0, 0)")
    text = driver.execute_script(BAR)[1]
    check("390 px: with hands 1 to 20 the bar shows the opening hands", "（5枚）" in text and "（6枚）" in text, text)
    driver.find_element(By.ID, "answer-bar").click()
    check("390 px: the bar is gone while the answer is in view",
          shows_within(driver, lambda d: not d.execute_script(BAR)[0], 5))


def test_combinations(driver, width):
    """Each table headed by its combination; the combinations left out named as the text
    names them; a link's groups read as the program reads them; an empty hand is the opening
    hands, run and reopened alike."""
    open_page(driver, "?deck=4,12,14,9-11&hand=5")
    headings = [h for _, h in page_hand_headings(driver)]
    _, text, _ = native("--deck", "4,12,14,9-11", "--hand", "5", "--utf-8")
    left_out = driver.execute_script("""
      return [...document.querySelectorAll('#left-out li')].map((li) => li.textContent)""")
    check(f"{width} px: tables headed by their combination, the one left out named as the text names it",
          headings == ["罠10枚（計40枚）・先攻（5枚）", "罠11枚（計41枚）・先攻（5枚）"]
          and left_out == [text.decode().splitlines()[0]], f"{headings} {left_out}")
    groups = ["初動=3@下級モンスター", "B=2＠魔法"]
    open_page(driver, address_of("4,12,14,10", groups, ["初動>=1 かつ B>=1"], "5,6"))
    kinds = [Select(k).first_selected_option.get_attribute("value")
             for k in driver.find_elements(By.CSS_SELECTOR, "#groups .group .kind")]
    expected, _ = native_conditions("4,12,14,10", groups, ["初動>=1 かつ B>=1"], "5,6")
    check(f"{width} px: a link's groups with Japanese kinds and a full-width ＠ open as rows",
          kinds == ["low_level", "spells"] and page_conditions(driver) == expected, str(kinds))
    open_page(driver)
    driver.find_element(By.NAME, "hand").clear()
    submit(driver)
    hands = sorted({row[0] for row in page_table(driver)})
    address = driver.current_url
    driver.get(address)
    wait_until_ready(driver)
    check(f"{width} px: an empty hand runs and reopens as the opening hands",
          hands == ["5", "6"] and driver.find_element(By.NAME, "hand").get_attribute("value") == "5,6"
          and sorted({row[0] for row in page_table(driver)}) == ["5", "6"], f"{hands} {address}")


# The deck list as a player keeps it: named cards with their roles, and each kind's rest.
DECK_LIST = """# 40枚
3 鋼の斥候 @下級モンスター 初動
2 双刃の番人 @下級モンスター 初動 展開
7 @下級モンスター
1 古き 竜 @上級モンスター
3 @上級モンスター
3 星の導き @魔法 展開
11 @魔法
3 影の罠 @罠 妨害
3 霧の罠 @罠 妨害
2 雷鳴の罠 @罠 妨害
2 @罠
"""


def paste_list(driver, text):
    field = driver.find_element(By.ID, "deck-list")
    driver.execute_script("""
      arguments[0].value = arguments[1];
      arguments[0].dispatchEvent(new Event('input', {bubbles: true}));""", field, text)


def test_deck_list(driver, width):
    """A pasted deck list, read by the program: its cards, kinds and roles fill the rows; roles
    met by different cards (別々), different cards of a role (種類) and a distribution (枚数の分布)
    give the native figures; a fault of the list at its line and column."""
    listed = Path(tempfile.mkdtemp()) / "deck.txt"
    listed.write_text(DECK_LIST, encoding="utf-8")
    open_page(driver)
    paste_list(driver, DECK_LIST)
    rows = """
      return [...document.querySelectorAll('#groups .group')].filter((r) => !r.hidden).map((r) =>
        [r.querySelector('.name').value, r.querySelector('.count').value, r.querySelector('.kind').value,
         r.querySelector('.roles').textContent])"""
    check(f"{width} px: a pasted list fills the rows with its cards, kinds and roles",
          shows_within(driver, lambda d: len(d.execute_script(rows)) == 7, 10)
          and driver.execute_script(rows)[1] == ["双刃の番人", "2", "low_level", "役割：初動、展開"]
          and [f.get_attribute("value") for f in driver.find_elements(By.CSS_SELECTOR, "#deck-counts input")]
          == ["4", "12", "14", "10"], str(driver.execute_script(rows)[:2]))
    box = add_condition(driver, "apart", [("初動（役割）", "1", ">="), ("展開（役割）", "1", ">=")])
    other = add_condition(driver, "かつ", [("妨害（役割）", "2", ">=")])
    other.find_element(By.CLASS_NAME, "different").click()
    said = other.find_element(By.CLASS_NAME, "words").text
    check(f"{width} px: different cards of a role in words: 2種類以上", said == "妨害 2種類以上", said)
    kind = add_condition(driver, "かつ", [("罠", "1", ">=")])
    check(f"{width} px: a kind offers no count of different cards",
          not kind.find_element(By.CLASS_NAME, "distinct").is_displayed())
    kind.find_element(By.CLASS_NAME, "remove").click()
    Select(driver.find_element(By.ID, "tally")).select_by_visible_text("罠")
    submit(driver)
    _, data, _ = native("-u", "--list", str(listed), "--when", "別々(「初動」>=1, 「展開」>=1)",
                        "--when", "種類(「妨害」)>=2", "--hand", "5,6", "--format", "csv")
    expected = [r["percent"] for r in csv_records(data)]
    shown = driver.execute_script("""
      return [...document.querySelectorAll('#conditions-table .figure .percent')].map((p) => p.textContent)""")
    words = box.find_element(By.CLASS_NAME, "words").text
    check(f"{width} px: roles met by different cards and different cards of a role: the native figures",
          sorted(shown) == sorted(expected) and "21.0028" in shown and "28.5407" in shown
          and words == "初動 1枚以上 と 展開 1枚以上（別々のカード）", f"{shown} {expected} {words}")
    note = driver.find_element(By.ID, "groups-note").text
    check(f"{width} px: the rows that a list fills say why they are closed", "デッキリスト" in note, note)
    example = driver.execute_script("return document.querySelector('#list-example pre').textContent")
    check(f"{width} px: the list box shows both ways to write a list", "@" in example and "【" in example, example)
    # The form taken out as a list (the program's --format list), and pasted back: the same figures.
    driver.find_element(By.ID, "save-list").click()
    saved = DOWNLOADS / "zanberg-4-12-14-10.txt"
    shows_within(driver, lambda d: saved.exists() and saved.stat().st_size > 0, 10)
    written = saved.read_bytes()
    paste_list(driver, "")
    wait_for_results(driver)
    paste_list(driver, written.removeprefix(BOM).decode())
    submit(driver)
    again = driver.execute_script("""
      return [...document.querySelectorAll('#conditions-table .figure .percent')].map((p) => p.textContent)""")
    check(f"{width} px: フォームをリストとして保存 writes a list that pastes back to the same figures",
          written.startswith(BOM) and sorted(again) == sorted(expected), f"{again} {written[:80]!r}")
    _, data, _ = native("-u", "--list", str(listed), "--tally", "罠", "--hand", "5,6", "--format", "json")
    tallies = [t["tallies"][0] for t in json.loads(data)]
    means = driver.execute_script("""
      return [...document.querySelectorAll('.tally .mean')].map((m) => [m.dataset.mean, m.textContent])""")
    values = driver.execute_script("""
      return [...document.querySelectorAll('.tally figure')].map((f) =>
        [...f.querySelectorAll('tbody tr')].map((r) => r.querySelector('td').textContent))""")
    check(f"{width} px: 枚数の分布 of 罠: the mean (1.25 and 1.5) and every value's figure, going first and second",
          [m[0] for m in means] == [t["mean"] for t in tallies] and means[0][1].endswith("平均 1.25枚")
          and means[1][1].endswith("平均 1.5枚")
          and values == [[f"{v['percent']:.4f}" for v in t["values"]] for t in tallies], f"{means} {values}")
    # A fault of the list, at its line and column.
    bad = DECK_LIST.replace("7 @下級モンスター", "7 @竜")
    listed.write_text(bad, encoding="utf-8")
    status, _, errors = native("-u", "--list", str(listed), "--format", "json", environment=JAPANESE)
    fault = json.loads(errors)["error"]
    paste_list(driver, bad)
    wanted = [["list", f"{fault['line']}行目{fault['column']}文字目：{fault['problem']}"]]
    check(f"{width} px: a fault of the list under it, at its line and column",
          status == 2 and shows_within(driver, lambda d: shown_fault(d)[0] == wanted, 10), f"{shown_fault(driver)} against {wanted}")
    # Typed into the box: the faulty line selected.
    box = driver.find_element(By.ID, "deck-list")
    box.click()
    paste_list(driver, DECK_LIST.replace("7 @下級モンスター", "7 @竜 "))
    line = bad.split("\n")[fault["line"] - 1] + " "
    selected = lambda d: d.execute_script(
        "const b = document.getElementById('deck-list'); return b.value.slice(b.selectionStart, b.selectionEnd)")
    check(f"{width} px: and the faulty line selected in the box", shows_within(driver, lambda d: selected(d) == line, 10),
          repr(selected(driver)))


# Before the page's scripts: the page's long tasks, as the browser reports them.
LONG_TASKS = """
  window.longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
  }).observe({ type: 'longtask', buffered: true });
"""


def test_never_frozen(width):
    """64 conditions at 20 hand sizes, and 5,875 combinations, each by one link: the page draws
    a few tables at a time, offers the rest, and goes on answering; its long tasks are
    reported."""
    driver = start_browser(width, 844, LONG_TASKS)
    try:
        for name, query, drawn in [
                ("64 conditions at 20 hand sizes", "?" + urlencode(
                    [("deck", "4,12,14,10"), ("hand", "1-20")] + [("when", f"traps>={i % 5}") for i in range(64)]),
                 "document.querySelectorAll('#conditions-table [data-hand]').length"),
                ("5,875 combinations", "?deck=4-24,12,0-20,0-20&when=traps>=1&hand=5",
                 "Math.min(400, document.querySelectorAll('#ranges td[data-hand]').length)")]:
            driver.get(PAGE.as_uri() + query)
            start = time.monotonic()
            wait_until_ready(driver)
            answered = time.monotonic() - start
            state = driver.execute_script(f"""
              return [{drawn}, document.getElementById('error').textContent,
                      document.getElementById('more-tables').hidden && document.getElementById('more-conditions').hidden]""")
            check(f"{width} px: {name}: the first answer, not stopped, of a few tables at most",
                  0 < state[0] <= 400 and state[1] == "", str(state))
            driver.find_element(By.ID, "add-group").click()
            check(f"{width} px: {name}: the page answers a click",
                  len(driver.find_elements(By.CSS_SELECTOR, "#groups .group")) == 1)
            longest = max(driver.execute_script("return window.longTasks"), default=0)
            report(f"{width} px: {name}: the first answer, the longest task on the page's thread",
                   f"{answered:.1f} s, {longest:.0f} ms", "3 s, 100 ms", answered <= 3 and longest <= 100)
    finally:
        driver.quit()


def test_two_quick_submits(driver, width):
    """A second submit before the first one's results: only the second one's are shown."""
    open_page(driver)
    driver.execute_script("""
      const form = document.getElementById('deck');
      const fill = (values) => {
        for (const [name, value] of Object.entries(values)) form.elements[name].value = value;
      };
      fill({high_level: '10', low_level: '10', spells: '12', traps: '8', hand: '1-20'});
      form.requestSubmit();
      fill({high_level: '4', low_level: '12', spells: '14', traps: '10', hand: '5'});
      form.requestSubmit();""")
    wait_for_results(driver)
    expected, _ = native_table("4,12,14,10", "5")
    shown = [tuple(r) for r in page_table(driver)]
    check(f"{width} px: two quick submits show the second one's table alone", shown == expected,
          f"{len(shown)} rows against {len(expected)}")
    # The first request's runs were ended when the second came, so nothing of them can come.
    check(f"{width} px: and the first one's runs ended",
          [tuple(r) for r in page_table(driver)] == expected
          and driver.execute_script("return document.body.dataset.results") == "done"
          and driver.execute_script("return zanbergState.workers.table.generation") >= 2)


# Before the page's scripts: every run of the tables at the hands 1-20 held back for good, as a
# run that never ends would be, whatever the machine's speed.
HOLD_LONG_RUN = """
  const RealWorker = window.Worker;
  window.Worker = class extends RealWorker {
    postMessage(message, ...rest) {
      if (message?.type === 'run' && message.args?.join(' ').includes('--hand 1-20')) return;
      super.postMessage(message, ...rest);
    }
  };
"""


def test_stop(width):
    """A run that does not end within 2 s is stopped with a message, and the page works on."""
    driver = start_browser(width, 844, HOLD_LONG_RUN)
    try:
        open_page(driver, "?deck=4,12,14,10&hand=1-20")
        shown = driver.find_element(By.ID, "error").text
        check(f"{width} px: a run longer than 2 s is stopped with a message",
              "2秒を超えた" in shown and not page_table(driver), shown)
        open_page(driver, "?deck=4,12,14,10&hand=5")
        expected, _ = native_table("4,12,14,10", "5")
        check(f"{width} px: after the stop the page works on", [tuple(r) for r in page_table(driver)] == expected)
    finally:
        driver.quit()


def test_saved_decks(driver, width):
    open_page(driver)
    add_group(driver, "初動", "3", "low_level")
    add_condition(driver, "かつ", [("初動", "1", ">=")])
    driver.find_element(By.ID, "save-name").send_keys("先攻用")
    driver.find_element(By.CSS_SELECTOR, "#save button").click()
    check(f"{width} px: saving says so", driver.find_element(By.ID, "saved-note").text == "「先攻用」を保存しました。")
    driver.find_element(By.ID, "save-name").send_keys("先攻用")
    driver.find_element(By.CSS_SELECTOR, "#save button").click()
    asked = driver.find_element(By.ID, "saved-note").text
    check(f"{width} px: saving under a name already saved asks first", "上書き" in asked, asked)
    driver.find_element(By.XPATH, "//p[@id='saved-note']/button[text()='やめる']").click()
    link = driver.execute_script("""
      const top = document.querySelector('header a[href="#saved-heading"]');
      return top !== null && document.getElementById('saved-heading') !== null""")
    check(f"{width} px: the saved decks are reachable from the top of the page", link)
    open_page(driver)
    saved = driver.find_elements(By.CSS_SELECTOR, "#saved .open")
    check(f"{width} px: a saved deck is listed after a reload", [b.text for b in saved] == ["先攻用"])
    saved[0].click()
    expected, _ = native_conditions("4,12,14,10", ["初動=3@low_level"], ["初動>=1"], "5,6")
    words = """
      return [...document.querySelectorAll('#conditions .condition .words')].map((p) => p.textContent)"""
    # The answer of the page before may still be "done" at the click: wait for the saved deck's.
    opened = shows_within(driver, lambda d: page_conditions(d) == expected
                          and d.execute_script(words) == ["初動 1枚以上"] and "row=" in d.current_url)
    wait_for_results(driver)
    check(f"{width} px: a saved deck opens as its address does, its answer in view, its rows as rows",
          opened and answer_in_view(driver), str(driver.execute_script(words)))
    driver.find_element(By.CSS_SELECTOR, "#saved .remove").click()
    focused = lambda: driver.execute_script("return document.activeElement.textContent")
    check(f"{width} px: a saved deck is deleted, the focus on 元に戻す",
          driver.find_elements(By.CSS_SELECTOR, "#saved li") == [] and focused() == "元に戻す", focused())
    driver.find_element(By.XPATH, "//p[@id='saved-note']/button[text()='元に戻す']").click()
    check(f"{width} px: and 元に戻す brings it back, the focus on it",
          [b.text for b in driver.find_elements(By.CSS_SELECTOR, "#saved .open")] == ["先攻用"]
          and focused() == "先攻用", focused())


def group_fields(driver):
    return driver.execute_script("""
      return [...document.querySelectorAll('#groups .group')].map((row) =>
        ['.name', '.count', '.kind'].map((c) => row.querySelector(c).value))""")


def test_deck_out_of_bounds(driver, width):
    """A link or a saved deck of 39 cards reopens its groups as they were typed, and counts
    them once the deck is mended."""
    link = address_of("4,12,14,9", ["A=3@low_level", "初動=2@魔法"], ["A>=1"], "5,6")
    open_page(driver, link)
    wanted = [["A", "3", "low_level"], ["初動", "2", "spells"]]
    check(f"{width} px: a link of 39 cards reopens its groups as typed", group_fields(driver) == wanted,
          str(group_fields(driver)))
    driver.find_element(By.ID, "save-name").send_keys("39枚")
    driver.find_element(By.CSS_SELECTOR, "#save button").click()
    open_page(driver)
    driver.find_element(By.XPATH, "//ul[@id='saved']//button[text()='39枚']").click()
    check(f"{width} px: and so does a saved deck of 39 cards",
          shows_within(driver, lambda d: group_fields(d) == wanted, 10), str(group_fields(driver)))
    wait_for_results(driver)
    traps = driver.find_element(By.NAME, "traps")
    traps.send_keys(Keys.BACKSPACE, "10")
    expected, _ = native_conditions("4,12,14,10", ["A=3@low_level", "初動=2@spells"], ["A>=1"], "5,6")
    check(f"{width} px: mended to 40 cards, its groups count",
          shows_within(driver, lambda d: page_conditions(d) == expected, 10), str(page_conditions(driver))[:300])
    driver.find_element(By.CSS_SELECTOR, "#saved .remove").click()


# Every element's right edge within the screen, and the page no wider than it; a table in a box
# of its own scrolls there, the box within the screen.
WIDER_THAN_SCREEN = """
  for (const d of document.querySelectorAll('details')) d.open = true;
  const wide = [...document.querySelectorAll('body *')].filter((e) =>
    e.getClientRects().length > 0 && e.getBoundingClientRect().right > innerWidth + 0.5
    && (e.closest('.scroll-box') === null || e.classList.contains('scroll-box')))
    .map((e) => `${e.tagName}#${e.id}.${e.className} ${Math.round(e.getBoundingClientRect().right)}`);
  return [document.documentElement.scrollWidth <= innerWidth, wide.slice(0, 5)];"""


def test_phone(driver):
    open_page(driver, "?deck=4,12,14,10&hand=5")
    broken = driver.execute_script("""
      return [...document.querySelectorAll('#table th.name')].filter((th) => {
        const range = document.createRange();
        range.selectNodeContents(th);
        return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size > 1;
      }).map((th) => th.textContent);""")
    check("390 px: no result name is broken across lines", broken == [], str(broken))
    height = driver.execute_script(
        "return document.querySelector('#table section.hand').getBoundingClientRect().height")
    check("390 px: the 5-card standard results are at most 1,000 px tall", height <= 1000, str(height))
    sizes = driver.execute_script("""
      const size = (e) => parseFloat(getComputedStyle(e).fontSize);
      const fields = [...document.querySelectorAll('#deck input, #deck select, #deck textarea, #dialogue input')]
        .filter((e) => e.getClientRects().length > 0);
      return [Math.min(...fields.map(size)), size(document.getElementById('screen'))];""")
    check("390 px: fields of 16 px at least (a phone zooms in on smaller ones), the dialogue's text of 14 px",
          sizes[0] >= 16 and sizes[1] >= 14, str(sizes))
    for query in ["?deck=20,0,20,20&hand=1-20", "?deck=" + "1" * 100000 + ",12,14,10&hand=5"]:
        open_page(driver, query)
        more = driver.find_element(By.ID, "more-tables")
        if "1-20" in query:
            time.sleep(2)  # past the 2 s stop of the request that showed the first tables
        for _ in range(5):  # 20 tables: 4 first, then a hundred at a press
            if not more.is_displayed():
                break
            more.click()
            WebDriverWait(driver, 10).until(lambda d: more.is_enabled())
        if "1-20" in query:
            tables = len(driver.find_elements(By.CSS_SELECTOR, "#table section.hand"))
            check("390 px: さらに表示 shows the rest of the tables, long after the first answer",
                  tables == 20, str(tables))
        fits = driver.execute_script(WIDER_THAN_SCREEN)
        check(f"390 px: {query[:30]}: nothing wider than the screen", fits == [True, []], str(fits))
    # さらに表示 after the Worker that kept the tables was ended (as a stop ends it): the tables
    # are asked for again, not of the new Worker, which holds none.
    open_page(driver, "?deck=20,0,20,20&hand=1-20")
    driver.execute_script("zanbergState.workers.table.cancel()")
    driver.find_element(By.ID, "more-tables").click()
    check("390 px: さらに表示 after the Worker was ended shows the next tables, all of them",
          shows_within(driver, lambda d: len(d.find_elements(By.CSS_SELECTOR, "#table section.hand")) == 20, 10))
    # Large text: the root font at 200 %.
    open_page(driver, address_of("4,12,14,10", ["初動=1-3@low_level", "サーチ=2@spells"],
                                 ["初動>=1 または サーチ>=1", "罠>=1"], "5,6"))
    driver.execute_script("document.documentElement.style.fontSize = '200%'")
    driver.find_element(By.ID, "add-condition").click()
    fits = driver.execute_script(WIDER_THAN_SCREEN)
    check("390 px, text at 200 %: nothing wider than the screen", fits == [True, []], str(fits))
    driver.execute_script("document.documentElement.style.fontSize = ''")


def test_names(driver, width):
    """Every field and table named for what it is for."""
    open_page(driver, address_of("4,12,14,10", ["A=3@low_level"], ["A>=1"], "5,6"))
    add_group(driver, "B", "2", "spells")
    add_condition(driver, "かつ", [("A", "1", ">="), ("B", "1", ">=")])
    # Of the fields shown: a hidden one (a term's stage, for a hand of one stage) has no name to give.
    names = [e.accessible_name for e in driver.find_elements(
        By.CSS_SELECTOR, "#deck input, #deck select, #deck textarea, #deck button") if e.is_displayed()]
    check(f"{width} px: every field of the form has a name", all(names), str(names))
    for wanted in ["グループ2の枚数", "グループ2の種類", "条件1・項目2の枚数", "条件1・項目2のカード", "上級モンスター"]:
        check(f"{width} px: a field named {wanted}", wanted in names, str(names))
    unnamed = driver.execute_script("""
      return [...document.querySelectorAll('#results table')].filter((t) =>
        !t.caption || t.caption.textContent.trim() === '').length""")
    check(f"{width} px: every table of the results has a caption", unnamed == 0, str(unnamed))


def test_focus(driver, width):
    open_page(driver)
    check(f"{width} px: no field has the focus on load, so no keyboard opens",
          driver.execute_script("return document.activeElement === document.body"))
    driver.find_element(By.ID, "answer").send_keys("2")
    driver.find_element(By.ID, "send").click()
    wait_for_dialogue(driver)
    check(f"{width} px: 送信 gives the focus back to the answer field",
          driver.execute_script("return document.activeElement.id") == "answer")
    open_page(driver, "?deck=4,12,14,9&hand=5,6")
    focused = driver.execute_script("return document.activeElement.name ?? document.activeElement.tagName")
    check(f"{width} px: a link with a fault gives its field no focus (no keyboard opens)", focused == "BODY", focused)
    # A long form, sent from its foot: the answer's heading focused and in view.
    open_page(driver)
    for _ in range(10):
        driver.find_element(By.ID, "add-group").click()
    driver.execute_script("window.scrollTo(0, document.documentElement.scrollHeight)")
    submit(driver)
    check(f"{width} px: 計算する from the foot of a long form: the answer's heading focused and in view",
          answer_in_view(driver))


# The contrast of each element's own text against the background that shows behind it.
CONTRAST = """
  const channel = (c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
  const rgba = (text) => text.match(/[\d.]+/g).map(Number);
  const luminance = ([r, g, b]) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  const background = (element) => {
    for (let e = element; e; e = e.parentElement) {
      const [r, g, b, a = 1] = rgba(getComputedStyle(e).backgroundColor);
      if (a > 0) return [r, g, b];
    }
    return rgba(getComputedStyle(document.documentElement).backgroundColor);
  };
  const low = [];
  for (const element of document.querySelectorAll('body *')) {
    const own = [...element.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim() !== '');
    if (!own || element.offsetParent === null) continue;
    const style = getComputedStyle(element);
    const [r, g, b, a = 1] = rgba(style.color);
    const back = background(element);
    const front = [r, g, b].map((c, i) => c * a * Number(style.opacity) + back[i] * (1 - a * Number(style.opacity)));
    const [l1, l2] = [luminance(front), luminance(back)].sort((x, y) => y - x);
    const ratio = (l1 + 0.05) / (l2 + 0.05);
    if (ratio < 4.5) low.push(`${element.tagName}.${element.className} ${ratio.toFixed(2)}: ${element.textContent.slice(0, 20)}`);
  }
  return low;"""


def test_contrast(driver, width):
    for scheme in ["light", "dark"]:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})
        open_page(driver, address_of("4,12,14,10", ["A=3@low_level"], ["A>=1", "A>=1 |"], "5"))
        driver.execute_script("document.getElementById('add-condition').click()")
        low = driver.execute_script(CONTRAST)
        check(f"{width} px: every text reaches 4.5:1 in the {scheme} scheme", low == [], str(low))
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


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


def test_phone_speed():
    """At a phone's speed (Chromium's CPU throttled 4 times): the answer after the last key as a
    deck is typed, and the longest task on the page's thread, reported against their goals."""
    driver = start_browser(390, 844, LONG_TASKS)
    try:
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        open_page(driver)
        wait_for_results(driver)
        time.sleep(1)  # a player reads the page before typing: its own start is over by then
        field = driver.find_element(By.NAME, "traps")
        # Each value as its last key gives it (the keys before it are the live test's).
        for value in ["11", "12", "13", "9", "10"]:
            done = len(driver.execute_script("return window.zanbergTimings.redraws"))
            driver.execute_script("""
              arguments[0].value = arguments[1];
              arguments[0].dispatchEvent(new Event('input', {bubbles: true}));""", field, value)
            WebDriverWait(driver, 30).until(lambda d: len(d.execute_script(
                "return window.zanbergTimings.redraws")) > done and d.execute_script(
                "return document.body.dataset.results") == "done")
        redraws = driver.execute_script("return window.zanbergTimings.redraws")
        tasks = driver.execute_script("return window.longTasks")
        worst = max(redraws)
        report("throttled 4x: from the last key to the answer redrawn", f"{worst:.0f} ms at most of {len(redraws)}",
               "300 ms", worst <= 300)
        longest = max(tasks, default=0)
        report("throttled 4x: the longest task on the page's thread", f"{longest:.0f} ms", "100 ms", longest <= 100)
    finally:
        driver.quit()


def test_long_session(driver):
    """2,000 answers in one session: the program keeps its state, and the last answers take
    as long as the first ones (reported)."""
    open_page(driver)
    lines = ["2", "4 12 14 10", "2"] * 667
    driver.execute_script("""
      const form = document.getElementById('dialogue');
      const answer = document.getElementById('answer');
      for (const line of arguments[0]) { answer.value = line; form.requestSubmit(); }""", lines[:2001])
    WebDriverWait(driver, 120).until(lambda d: d.execute_script(
        "return window.zanbergTimings.answers.length") == 2001)
    wait_for_dialogue(driver)
    answers = driver.execute_script("return window.zanbergTimings.answers")
    early, late = statistics.median(answers[5:15]), statistics.median(answers[1990:2000])
    report("the 2,000th answers against the 10th", f"median {late:.2f} ms against {early:.2f} ms",
           "at most twice", late <= 2 * max(early, 0.5))
    check("2,000 answers: the session goes on", screen_text(driver).endswith("選択する番号："))


# Before the page's scripts: the runs of the program that hold "=x@" (a group's bad count) held
# back until window.releaseChecks(), and every field marked invalid from then on, kept.
HOLD_CHECKS = """
  window.heldChecks = [];
  const RealWorker = window.Worker;
  window.Worker = class extends RealWorker {
    postMessage(message, ...rest) {
      if (message?.type === 'run' && message.args?.some((a) => a.includes('=x@')) && !window.checksReleased) {
        window.heldChecks.push(() => super.postMessage(message, ...rest));
        return;
      }
      super.postMessage(message, ...rest);
    }
  };
  window.releaseChecks = () => {
    window.checksReleased = true;
    window.markedSince = [];
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.target.getAttribute('aria-invalid') === 'true') window.markedSince.push(change.target.getAttribute('aria-label'));
      }
    }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['aria-invalid'] });
    for (const send of window.heldChecks.splice(0)) send();
  };
"""


def test_a_check_of_values_since_changed():
    """A check of a group's count that the player has corrected since: its answer, come after
    the correction, marks nothing."""
    driver = start_browser(390, 900, HOLD_CHECKS)
    try:
        open_page(driver)
        row = add_group(driver, "初動", "x", "low_level")
        add_condition(driver, "かつ", [("初動", "1", ">=")])
        WebDriverWait(driver, 10).until(lambda d: d.execute_script("return window.heldChecks.length > 0"))
        driver.execute_script("""
          const count = arguments[0];
          count.value = '3';
          count.dispatchEvent(new Event('input', {bubbles: true}));
          window.releaseChecks();""", row.find_element(By.CLASS_NAME, "count"))
        checks = driver.execute_script("return zanbergState.checks")
        wait_for_results(driver)
        # Until the checks of the corrected value have answered, and none waits.
        WebDriverWait(driver, 30).until(lambda d: d.execute_script("""
          const s = zanbergState;
          return s.checkTimer === null && s.checks > arguments[0] && s.checksDone === s.checks""", checks))
        marked = driver.execute_script("return window.markedSince")
        check("390 px: a check of values since corrected marks nothing", marked == [], str(marked))
    finally:
        driver.quit()


# Before the page's scripts: the program's description held back until window.release(), so that
# the page is used before it knows the kinds; and the page's errors, kept.
HOLD_DESCRIPTION = """
  window.pageErrors = [];
  addEventListener('error', (event) => window.pageErrors.push(event.message));
  addEventListener('unhandledrejection', (event) => window.pageErrors.push(String(event.reason)));
  window.held = [];
  const RealWorker = window.Worker;
  window.Worker = class extends RealWorker {
    postMessage(message, ...rest) {
      if (message?.type === 'run' && message.args?.join(' ') === '--utf-8 --describe' && !window.released) {
        window.held.push(() => super.postMessage(message, ...rest));
        return;
      }
      super.postMessage(message, ...rest);
    }
  };
  window.release = () => { window.released = true; for (const send of window.held.splice(0)) send(); };
"""


def test_before_the_kinds():
    """グループを足す and 計算する before the program has said what the kinds are: nothing
    happens, and no error; once it has, a group's row has every kind."""
    driver = start_browser(390, 900, HOLD_DESCRIPTION)
    try:
        driver.get(PAGE.as_uri())
        # All in the page, as soon as the description is held, and released at once: the page
        # stops a request of a Worker that takes more than 2 s, the hold included.
        driver.set_script_timeout(20)
        early = driver.execute_async_script("""
          const done = arguments[arguments.length - 1];
          const poll = setInterval(() => {
            if (window.held.length === 0) return;
            clearInterval(poll);
            document.getElementById('add-group').click();
            document.getElementById('deck').requestSubmit();
            const seen = [document.querySelectorAll('#groups .group').length, [...window.pageErrors]];
            window.release();
            done(seen);
          }, 5);""")
        wait_until_ready(driver)
        driver.find_element(By.ID, "add-group").click()
        kinds = driver.execute_script("""
          return [...document.querySelector('#groups .group .kind').options].map((o) => o.value)""")
        check("390 px: before the kinds arrive, adding a group and 計算する do nothing, and no error",
              early == [0, []] and kinds == ["high_level", "low_level", "spells", "traps"], f"{early} {kinds}")
    finally:
        driver.quit()


# Before the page's scripts: the page's thread may compile and start no module synchronously,
# as browsers refuse it for large modules.
NO_SYNCHRONOUS_MODULES = """
  WebAssembly.Module = function () { throw new RangeError('synchronous compilation refused'); };
  WebAssembly.Instance = function () { throw new RangeError('synchronous instantiation refused'); };
"""


def test_without_synchronous_modules():
    driver = start_browser(1280, 1000, NO_SYNCHRONOUS_MODULES)
    try:
        open_page(driver, "?deck=4,12,14,10&hand=5")
        expected, _ = native_table("4,12,14,10", "5")
        lines = ["2", "4 12 14 10", "4"]
        type_lines(driver, lines)
        check("without synchronous modules on the page's thread: the table and the dialogue work",
              [tuple(r) for r in page_table(driver)] == expected
              and screen_text(driver) == terminal_session(lines))
    finally:
        driver.quit()


def test_without_decompression():
    """A browser that cannot unpack the module gets a message in Japanese, not a blank page."""
    driver = start_browser(390, 800, "delete window.DecompressionStream;")
    try:
        driver.get(PAGE.as_uri())
        WebDriverWait(driver, 10).until(
            lambda d: d.find_element(By.ID, "load-error").is_displayed())
        shown = driver.find_element(By.ID, "load-error").text
        check("a page that cannot load the program says so in Japanese",
              shown.startswith("このブラウザーではプログラムを動かせませんでした")
              and not any(e.is_enabled() for e in driver.find_elements(By.ID, "answer")), shown)
    finally:
        driver.quit()


def take_screenshots():
    """The page as a player sees it, with a session, the tables, groups and conditions."""
    SCREENSHOTS.mkdir(parents=True, exist_ok=True)
    query = address_of("4,12,14,10", ["初動=3@low_level", "サーチ=2@spells"],
                       ["初動>=1 または サーチ>=1", "(初動>=1 または サーチ>=1) かつ 罠>=1"], "5,6")
    for name, (width, height) in {"phone": (390, 844), "desktop": (1280, 900)}.items():
        driver = start_browser(width, height)
        try:
            open_page(driver, query)
            type_lines(driver, ["2", "4 12 14 10"])
            driver.execute_script("window.scrollTo(0, 0)")
            driver.save_screenshot(str(SCREENSHOTS / f"page-{name}.png"))
            whole = driver.execute_script("return document.documentElement.scrollHeight")
            driver.set_window_size(width, whole)
            driver.save_screenshot(str(SCREENSHOTS / f"page-{name}-whole.png"))
        finally:
            driver.quit()


def timings_only():
    """The timings alone, as bench/page.sh reports them."""
    driver = start_browser(1280, 1000)
    try:
        test_size_and_first_screen(driver)
        test_sessions(driver, 1280)
        test_long_session(driver)
    finally:
        driver.quit()
    test_phone_speed()


def main():
    if "--timings" in sys.argv[4:]:
        timings_only()
        return
    # What the page does, at a phone's width, where the most can go wrong (--part phone); at a
    # desktop's, what depends on the width: the first screen, the tables, the focus and the
    # colours; and the long session and the long links, whose timings are reported, and the
    # screenshots (--part desktop). Without --part, both.
    part = sys.argv[sys.argv.index("--part") + 1] if "--part" in sys.argv else None
    if part == "only":
        # --part only NAME...: those tests alone, at a phone's width (a developer's shortcut).
        driver = start_browser(390, 1000)
        try:
            for name in sys.argv[sys.argv.index("--part") + 2:]:
                test = globals()[name]
                test(driver, 390) if test.__code__.co_argcount == 2 else test(driver)
        finally:
            driver.quit()
    if part in (None, "phone"):
        phone_part()
    if part in (None, "desktop"):
        desktop_part()
    exit_on_failures()


def phone_part():
    driver = start_browser(390, 1000)
    try:
        test_sessions(driver, 390)
        test_tables(driver, 390)
        test_conditions_by_address(driver, 390)
        test_form(driver, 390)
        test_turns_given_samples(driver, 390)
        test_blank_names(driver, 390)
        test_roles_in_the_form(driver, 390)
        test_form_and_files(driver, 390)
        test_turns(driver, 390)
        test_faults(driver, 390)
        test_ranges(driver, 390)
        test_range_charts(driver, 390)
        test_saved_decks(driver, 390)
        test_deck_out_of_bounds(driver, 390)
        test_address_follows(driver, 390)
        test_faults_wait(driver, 390)
        test_live(driver, 390)
        test_bar(driver)
        test_bar_follows(driver)
        test_combinations(driver, 390)
        test_deck_list(driver, 390)
        test_names(driver, 390)
        test_two_quick_submits(driver, 390)
        test_focus(driver, 390)
        test_contrast(driver, 390)
        test_stop(390)
        test_phone(driver)
    finally:
        driver.quit()


def desktop_part():
    driver = start_browser(1280, 1000)
    try:
        test_size_and_first_screen(driver)
        test_tables(driver, 1280)
        test_side_by_side(driver)
        test_live(driver, 1280)
        test_focus(driver, 1280)
        test_contrast(driver, 1280)
        test_long_session(driver)
    finally:
        driver.quit()
    test_never_frozen(1280)
    test_phone_speed()
    test_without_synchronous_modules()
    test_without_decompression()
    test_before_the_kinds()
    test_a_check_of_values_since_changed()
    take_screenshots()


if __name__ == "__main__":
    main()
