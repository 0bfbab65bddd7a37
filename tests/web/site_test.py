#!/usr/bin/env python3
"""The page installable where it is served (make site): served by python3's http.server on the
loopback, its manifest as Chromium reads it (no error, a name, icons), its service worker
keeping it, and the page opened again with the server gone, its answers the native program's.

Usage: site_test.py SITE_FOLDER NATIVE_ZANBERG
"""
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from selenium.webdriver.support.ui import WebDriverWait

SITE = Path(sys.argv[1])
# The Chromium test's helpers: a browser, and the native program's figures.
sys.argv = [sys.argv[0], str(SITE / "index.html"), sys.argv[2], tempfile.mkdtemp()]
sys.path.insert(0, str(Path(__file__).resolve().parent))
import page_test as page  # noqa: E402  (its arguments first)


def serve():
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", str(SITE)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()  # Serving HTTP on 127.0.0.1 port N (http://127.0.0.1:N/) ...
    port = line.split(" port ")[1].split()[0]
    return server, f"http://127.0.0.1:{port}/"


def ready(driver, seconds=30):
    WebDriverWait(driver, seconds).until(lambda d: d.execute_script(
        "return document.body?.dataset.ready === 'true' && document.body.dataset.results === 'done'"))


def main():
    server, url = serve()
    driver = page.start_browser(390, 844)
    try:
        driver.get(url)
        ready(driver)
        manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
        data = manifest.get("data", "")
        page.check("the manifest, as Chromium reads it: no error, the page's name, its icons",
                   manifest.get("url", "").endswith("manifest.webmanifest") and manifest.get("errors") == []
                   and "初手の確率" in data and "icon-512.png" in data, str(manifest)[:300])
        kept = driver.execute_async_script("""
          const done = arguments[arguments.length - 1];
          navigator.serviceWorker.ready.then((r) => done(r.active !== null), () => done(false));""")
        driver.get(url)
        ready(driver)
        controlled = driver.execute_script("return navigator.serviceWorker.controller !== null")
        page.check("its service worker keeps the page and answers for it", kept and controlled)
        server.terminate()
        server.wait()
        server = None
        driver.get(url + "?deck=4,12,14,11&hand=5")
        ready(driver)
        expected, _ = page.native_table("4,12,14,11", "5")
        shown = [tuple(r) for r in page.page_table(driver)]
        page.check("with the server gone, the page opens and answers, the native figures", shown == expected,
                   f"{shown[:2]} {expected[:2]}")
    finally:
        driver.quit()
        if server is not None:
            server.terminate()
    page.exit_on_failures()


if __name__ == "__main__":
    main()
