#!/usr/bin/env python3
"""Makes the page installable where it is served: a folder holding the page as index.html, with
a web manifest, its icons and a service worker that keeps every file of the folder, so that a
phone adds the page to its home screen and it opens offline. The single file stays as it is;
this folder is for a web server.

Usage: tools/make-site.py PAGE.html FOLDER
"""
import json
import struct
import sys
import zlib
from pathlib import Path

PAGE, FOLDER = Path(sys.argv[1]), Path(sys.argv[2])

# The page's colours (page.css): its accent on white.
ACCENT = (0x2A, 0x62, 0xA8)
WHITE = (0xFF, 0xFF, 0xFF)
ICON_SIZES = (192, 512)


def png(size):
    """The icon: a card, white, upright on the accent, with three bars of the accent on it (the
    hand's kinds of cards), as a PNG of size pixels."""
    rows = []
    for y in range(size):
        row = bytearray([0])  # no filter
        for x in range(size):
            u, v = x / size, y / size
            colour = ACCENT
            if 0.28 <= u <= 0.72 and 0.16 <= v <= 0.84:
                colour = WHITE
                if 0.36 <= u <= 0.64 and any(top <= v <= top + 0.08 for top in (0.3, 0.46, 0.62)):
                    colour = ACCENT
            row += bytes(colour)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


MANIFEST = {
    "name": "ザンベルクシュミレーター：初手の確率",
    "short_name": "初手の確率",
    "description": "デッキの枚数から、初手がどんな形になるかを計算します。",
    "lang": "ja",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "background_color": "#ffffff",
    "theme_color": "#{:02x}{:02x}{:02x}".format(*ACCENT),
    "icons": [{"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png",
               "purpose": "any maskable"} for size in ICON_SIZES],
}

# The service worker: every file of the folder kept at its install, then each answered from what
# is kept, the network only for what is not (a page's address with its form after "?" is the
# page). A new page (a new version) is a new cache, and the old ones go.
FILES = ["./", "manifest.webmanifest", *[f"icon-{size}.png" for size in ICON_SIZES]]
WORKER = """// The page kept for use offline: every file at install, each answered from the cache.
"use strict";
const CACHE = "zanberg-@VERSION@";
const FILES = @FILES@;
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys.filter((key) => key !== CACHE)
    .map((key) => caches.delete(key)))).then(() => self.clients.claim()));
});
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.match(event.request, { ignoreSearch: event.request.mode === "navigate" })
    .then((kept) => kept ?? fetch(event.request)));
});
"""

# What the page gains in its head: the manifest, the icons, and the worker's registration.
HEAD = """<link rel="manifest" href="manifest.webmanifest">
<link rel="icon" href="icon-192.png" type="image/png">
<link rel="apple-touch-icon" href="icon-192.png">
<meta name="theme-color" content="{theme}">
<script>if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {{}});</script>
"""


def main():
    page = PAGE.read_text(encoding="utf-8")
    assert "</head>" in page
    FOLDER.mkdir(parents=True, exist_ok=True)
    (FOLDER / "index.html").write_text(
        page.replace("</head>", HEAD.format(theme=MANIFEST["theme_color"]) + "</head>", 1), encoding="utf-8")
    (FOLDER / "manifest.webmanifest").write_text(json.dumps(MANIFEST, ensure_ascii=False, indent=2) + "\n",
                                                 encoding="utf-8")
    for size in ICON_SIZES:
        (FOLDER / f"icon-{size}.png").write_bytes(png(size))
    version = format(zlib.crc32(page.encode()), "08x")
    (FOLDER / "sw.js").write_text(WORKER.replace("@VERSION@", version).replace("@FILES@", json.dumps(FILES)),
                                  encoding="utf-8")


if __name__ == "__main__":
    main()
