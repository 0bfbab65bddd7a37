#!/usr/bin/env python3
"""Prints the CP932 code table for every non-ASCII character of src/text/texts.h.

Paste its output into kCp932Codes in src/text/cp932.h after a text gains a new character.
The rows are sorted by code point, which the encoder's binary search relies on.
"""
import pathlib
import re

root = pathlib.Path(__file__).resolve().parent.parent
source = (root / "src/text/texts.h").read_text(encoding="utf-8")
literals = re.findall(r'u8"([^"]*)"', source)
characters = sorted({c for text in literals for c in text if ord(c) > 0x7F})
rows = [f"{{U'{c}', 0x{c.encode('cp932').hex().upper()}}}," for c in characters]
for start in range(0, len(rows), 6):
    print("    " + " ".join(rows[start:start + 6]))
