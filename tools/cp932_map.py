#!/usr/bin/env python3
"""Prints the CP932 code table for every non-ASCII character of the C++ sources in src/.

Those are the dialogue's texts (src/text/texts.h) and the Japanese of the messages. Paste the
output into kCp932Codes in src/text/cp932.h after a text gains a new character.
The rows are sorted by code point, which the encoder's binary search relies on.
"""
import pathlib

root = pathlib.Path(__file__).resolve().parent.parent
sources = [
    path.read_text(encoding="utf-8")
    for path in sorted((root / "src").rglob("*"))
    if path.suffix in (".h", ".cc") and path.name != "cp932.h"
]
characters = sorted({c for source in sources for c in source if ord(c) > 0x7F})
rows = [f"{{U'{c}', 0x{c.encode('cp932').hex().upper()}}}," for c in characters]
for start in range(0, len(rows), 6):
    print("    " + " ".join(rows[start:start + 6]))
