#!/usr/bin/env python3
"""The browser page holds no rule of the program's own: its sources (src/web) name no kind by its
id or its name, no summary result, no opening hand and no Japanese word of the conditions'
grammar, which the page takes from the program's description instead.

Usage: page_words_test.py SOURCE_DIR ZANBERG
"""
import re
import sys
from pathlib import Path

import program_run

SOURCE_DIR = Path(sys.argv[1])
program_run.PROGRAM = sys.argv[2:]


def main():
    described = program_run.description()
    words = [kind["id"] for kind in described["kinds"]]
    words += [kind["name"] for kind in described["kinds"]]
    words += [result["id"] for result in described["results"]]
    words += [result["name"] for result in described["results"]]
    grammar = described["grammar"]
    words += [word for name in ("and", "or", "not") for word in grammar[name]["words"]
              if not word.isascii()]
    words += [relation["reading"] for relation in grammar["relations"]]
    hands = described["hands"]
    words += [f"{hands['first']},{hands['second']}"]
    found = []
    for path in sorted((SOURCE_DIR / "src" / "web").rglob("*")):
        if path.suffix not in (".js", ".html", ".css"):
            continue
        name = str(path.relative_to(SOURCE_DIR / "src" / "web"))
        text = path.read_text(encoding="utf-8")
        for word in words:
            if re.search(rf"(?<![A-Za-z_]){re.escape(word)}(?![A-Za-z_])", text):
                found.append(f"{name}: {word}")
    assert not found, found
    print(f"{len(words)} words of the program, none in the page's sources")


if __name__ == "__main__":
    main()
