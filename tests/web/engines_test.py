#!/usr/bin/env python3
"""The page's core in the browser engines besides Chromium: Firefox ESR, driven over WebDriver
BiDi, and WebKitGTK (the engine of iPhones' browsers), through its WebDriver under Xvfb.

Usage: engines_test.py PAGE.html NATIVE_ZANBERG firefox|webkit

The core, each against the native program: a table, a condition by a link, a pasted deck list,
a fault under its field, and a saved deck reopened. The page is driven through its own
elements, by script, the same in every engine: the engines differ in how they lay out and run
the page, which is what these check; how a person's keys reach a field is Chromium's part.
Needs Debian's firefox-esr and python3-websocket, or webkit2gtk-driver and xvfb.
"""
import glob
import json
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ENGINE = sys.argv[3]
# The helpers of the page's Chromium test that read the page by script alone, and the native
# program's figures.
sys.argv = [sys.argv[0], sys.argv[1], sys.argv[2], tempfile.mkdtemp()]
sys.path.insert(0, str(Path(__file__).resolve().parent))
import page_test as page  # noqa: E402  (its arguments first)

# Firefox as a test wants it: nothing fetched from anywhere (every request of its own goes to a
# proxy on the loopback that is not there), no first-run pages, no updates.
FIREFOX_PREFERENCES = {
    "network.proxy.type": 1, "network.proxy.http": "127.0.0.1", "network.proxy.http_port": 9,
    "network.proxy.ssl": "127.0.0.1", "network.proxy.ssl_port": 9, "network.proxy.no_proxies_on": "",
    "network.proxy.allow_hijacking_localhost": True, "network.dns.disablePrefetch": True,
    "network.captive-portal-service.enabled": False, "network.connectivity-service.enabled": False,
    "app.update.disabledForTesting": True, "app.normandy.enabled": False,
    "browser.safebrowsing.malware.enabled": False, "browser.safebrowsing.phishing.enabled": False,
    "browser.shell.checkDefaultBrowser": False, "browser.startup.page": 0,
    "browser.startup.homepage_override.mstone": "ignore", "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False, "toolkit.telemetry.enabled": False,
    "extensions.update.enabled": False, "extensions.getAddons.cache.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/", "browser.newtabpage.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False, "remote.prefs.recommended": True,
}


class Firefox:
    """Firefox ESR over WebDriver BiDi: a page opened, and script run in it, as Selenium's
    get and execute_script do."""

    def __init__(self):
        import websocket
        self.profile = tempfile.mkdtemp()
        Path(self.profile, "user.js").write_text("".join(
            f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in FIREFOX_PREFERENCES.items()))
        said = Path(self.profile, "stderr.txt")
        with said.open("w") as errors:
            self.process = subprocess.Popen(
                ["firefox-esr", "--headless", "--remote-debugging-port=0", "--profile", self.profile,
                 "--no-remote", "--width", "390", "--height", "1000"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
        # The port that it chose, as it says on standard error.
        address = None
        deadline = time.monotonic() + 60
        while address is None and time.monotonic() < deadline and self.process.poll() is None:
            for line in said.read_text(errors="replace").splitlines():
                if "WebDriver BiDi listening on" in line:
                    address = line.split("listening on ")[1].strip()
            time.sleep(0.1)
        assert address, f"Firefox did not start its WebDriver BiDi: {said.read_text(errors='replace')[-500:]}"
        # No Origin: the remote agent refuses a connection that names one.
        self.socket = websocket.create_connection(f"{address}/session", timeout=60, suppress_origin=True)
        self.last = 0
        self.send("session.new", {"capabilities": {}})
        self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
        self.send("browsingContext.setViewport", {"context": self.context, "viewport": {"width": 390, "height": 1000}})

    def send(self, method, params):
        self.last += 1
        self.socket.send(json.dumps({"id": self.last, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.last:
                assert message.get("type") != "error", message
                return message["result"]

    def get(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def execute_script(self, body, *arguments):
        # The result goes back as JSON text: BiDi's own values are typed trees.
        result = self.send("script.callFunction", {
            "functionDeclaration": f"async function (given) {{ return JSON.stringify(await (function () {{ {body} }})"
                                   ".apply(null, JSON.parse(given)) ?? null); }",
            "arguments": [{"type": "string", "value": json.dumps(arguments)}],
            "awaitPromise": True, "target": {"context": self.context}})
        return json.loads(result["result"]["value"])

    def quit(self):
        self.socket.close()
        self.process.terminate()
        self.process.wait()


def webkit():
    from selenium import webdriver
    options = webdriver.WebKitGTKOptions()
    options.binary_location = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))[-1]
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path="WebKitWebDriver", options=options)
    driver.set_window_size(390, 1000)
    return driver


def until(driver, shown, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if shown(driver):
            return True
        time.sleep(0.1)
    return False


def open_page(driver, query=""):
    driver.get(page.PAGE.as_uri() + query)
    assert until(driver, lambda d: d.execute_script(
        "return document.body.dataset.ready === 'true' && document.body.dataset.results === 'done'")), \
        f"the page did not show its answer: {query}"


# A field given a value as typing does, and a button pressed, by script.
TYPE = """
  const field = document.querySelector(arguments[0]);
  field.value = arguments[1];
  field.dispatchEvent(new Event('input', {bubbles: true}));
  field.dispatchEvent(new Event('change', {bubbles: true}));"""
PRESS = "document.querySelector(arguments[0]).click();"


def main():
    driver = Firefox() if ENGINE == "firefox" else webkit()
    name = {"firefox": "Firefox ESR", "webkit": "WebKitGTK"}[ENGINE]
    try:
        open_page(driver, "?deck=4,12,14,10&hand=5,6")
        expected, _ = page.native_table("4,12,14,10", "5,6")
        shown = [tuple(r) for r in page.page_table(driver)]
        page.check(f"{name}: a table, the native figures", shown == expected, f"{shown[:2]} {expected[:2]}")
        tops = driver.execute_script(
            "return [...document.querySelectorAll('#deck-counts input')].map((f) => Math.round(f.getBoundingClientRect().top))")
        page.check(f"{name}: at a phone's width the deck's four counts share a row", len(set(tops)) == 1, str(tops))

        deck, groups, conditions, hand = page.CONDITIONS[0]
        link = page.address_of(deck, groups, conditions, hand)
        open_page(driver, link)
        expected, _ = page.native_conditions(deck, groups, conditions, hand)
        page.check(f"{name}: conditions by a link, the native figures", page.page_conditions(driver) == expected,
                   f"{page.page_conditions(driver)[:2]} {expected[:2]}")

        listed = Path(tempfile.mkdtemp()) / "deck.txt"
        listed.write_text(page.DECK_LIST, encoding="utf-8")
        open_page(driver)
        driver.execute_script(TYPE, "#deck-list", page.DECK_LIST)
        driver.execute_script(TYPE, "#typed-conditions", "「初動」>=1")
        _, data, _ = page.native("-u", "--list", str(listed), "--when", "「初動」>=1", "--hand", "5,6", "--format", "csv")
        wanted = sorted(r["percent"] for r in page.csv_records(data))
        percents = lambda d: sorted(d.execute_script(
            "return [...document.querySelectorAll('#conditions-table .figure .percent')].map((p) => p.textContent)"))
        page.check(f"{name}: a pasted deck list and a condition of its roles, the native figures",
                   until(driver, lambda d: percents(d) == wanted), f"{percents(driver)} {wanted}")

        open_page(driver)
        driver.execute_script(TYPE, "input[name=traps]", "9")
        fault = page.native_fault(["--deck", "4,12,14,9"])["problem"]
        marked = """
          const field = document.querySelector('input[name=traps]');
          return [field.getAttribute('aria-invalid'),
                  document.getElementById(field.getAttribute('aria-describedby') ?? '')?.textContent ?? ''];"""
        page.check(f"{name}: a fault under its field, as the program words it",
                   until(driver, lambda d: d.execute_script(marked) == ["true", fault]), str(driver.execute_script(marked)))

        open_page(driver, link)
        driver.execute_script(TYPE, "#save-name", "先攻用")
        driver.execute_script(PRESS, "#save button")
        open_page(driver)
        driver.execute_script(PRESS, "#saved .open")
        expected, _ = page.native_conditions(deck, groups, conditions, hand)
        page.check(f"{name}: a saved deck reopened, the native figures",
                   until(driver, lambda d: d.execute_script("return document.body.dataset.results") == "done"
                         and page.page_conditions(d) == expected), str(page.page_conditions(driver)[:2]))
    finally:
        driver.quit()
    page.exit_on_failures()


if __name__ == "__main__":
    main()
