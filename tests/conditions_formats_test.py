#!/usr/bin/env python3
"""The command line's groups and conditions, as CSV and JSON, against counts made here.

Usage: conditions_formats_test.py [EMULATOR...] ZANBERG. Decks, groups and conditions (every
operator in both spellings, blanks and tabs, brackets and negations) are run through the
program, several decks and hand sizes at a time; every count is compared with a count made
here, hand by hand over how many cards of each part the hand holds, and every percentage and
once-in figure with exact fractions rounded half to even. Then the costliest conditions found,
against counts made apart. (Random conditions against counts made card by card are the unit
tests'.)
"""
import csv
import io
import json
import os
from fractions import Fraction
from math import comb

import program_run
from exact_figures import count_here, round_half_even

# The WebAssembly module writes in CP932 only the characters of its own texts: its page asks for
# UTF-8.
MODULE = program_run.MODULE
KINDS = program_run.card_kinds()
HEADER = ["high_level", "low_level", "spells", "traps", "groups", "hand", "condition", "hands",
          "all_hands", "percent", "once_in"]


run = program_run.run


# The groups, and the conditions over them with what each means on the cards of each part in
# the hand (part k < 4: kind k without its groups; 4 + i: group i).
GROUPS = [("A", 3, "low_level"), ("B", 2, "spells"), ("Hand_Trap", 0, "traps")]
HIGH, LOW, SPELLS, TRAPS, A, B, HAND_TRAP = range(7)
CONDITIONS = [
    ("A>=1 | B>=1", lambda c: c[A] >= 1 or c[B] >= 1),
    ("(A >= 1 or B >= 1) and traps>=1",
     lambda c: (c[A] >= 1 or c[B] >= 1) and c[TRAPS] + c[HAND_TRAP] >= 1),
    ("not A=0 & !(B != 2)", lambda c: c[A] != 0 and c[B] == 2),
    ("monsters + spells < 3", lambda c: c[HIGH] + c[LOW] + c[A] + c[SPELLS] + c[B] < 3),
    ("high_level+low_level>2 and\ttraps <= 4",
     lambda c: c[HIGH] + c[LOW] + c[A] > 2 and c[TRAPS] + c[HAND_TRAP] <= 4),
    ("Hand_Trap = 0 | traps > 5", lambda c: c[HAND_TRAP] == 0 or c[TRAPS] + c[HAND_TRAP] > 5),
    ("  spells=1  ", lambda c: c[SPELLS] + c[B] == 1),
]
DECKS = [(4, 12, 14, 10), (20, 3, 5, 15)]
HANDS = [1, 5, 6, 12]


def parts_of(deck, groups):
    parts = list(deck)
    for _, count, kind in groups:
        parts[KINDS.index(kind)] -= count
    return parts + [count for _, count, _ in groups]


def check_conditions():
    checked = 0
    for decks, groups, hands, conditions in [(DECKS, GROUPS, HANDS, CONDITIONS),
                                              (DECKS[:1], [], [5, 20], [CONDITIONS[i] for i in (3, 4, 6)])]:
        arguments = []
        for deck in decks:
            arguments += ["--deck", ",".join(map(str, deck))]
        for i, (name, count, kind) in enumerate(groups):
            value = f"{name}={count}@{kind}"
            arguments += [["--group", value], ["--group=" + value]][i % 2]
        for text, _ in conditions:
            arguments += ["--when", text]
        arguments += ["--hand", ",".join(map(str, hands))]
        if not groups:  # the conditions without groups, on parts of the kinds alone
            conditions = [(text, lambda c, f=f: f(c + (0, 0, 0))) for text, f in conditions]
        table = list(csv.reader(io.StringIO(run(arguments + ["--format", "csv"]).stdout.decode("ascii"))))
        documents = json.loads(run(arguments + ["--format", "json"]).stdout)
        assert table[0] == HEADER, table[0]
        groups_field = " ".join(f"{name}={count}@{kind}" for name, count, kind in groups)
        rows = iter(table[1:])
        documents = iter(documents)
        for deck in decks:
            parts = parts_of(deck, groups)
            for hand in hands:
                document = next(documents)
                all_hands = comb(sum(deck), hand)
                assert document["deck"] == dict(zip([*KINDS, "size"], [*deck, sum(deck)]))
                assert document["groups"] == [{"name": n, "count": c, "kind": k} for n, c, k in groups]
                assert document["hand"] == hand and document["all_hands"] == all_hands
                assert len(document["results"]) == len(conditions)
                for (text, holds), result in zip(conditions, document["results"]):
                    hands_here = count_here(parts, hand, holds)
                    percent = round_half_even(Fraction(100 * hands_here, all_hands), 4)
                    once_in = round_half_even(Fraction(all_hands, hands_here), 1) if hands_here else None
                    where = (deck, groups, hand, text)
                    assert result["condition"] == text.strip(" \t"), (where, result)
                    assert result["hands"] == hands_here, (where, result)
                    assert f"{result['percent']:.4f}" == percent, (where, result)
                    assert (None if result["once_in"] is None else f"{result['once_in']:.1f}") == once_in, (where, result)
                    line = next(rows)
                    assert line == [*map(str, deck), groups_field, str(hand), text.strip(" \t"),
                                    str(hands_here), str(all_hands), percent, once_in or ""], (where, line)
                    checked += 1
        assert next(rows, None) is None and next(documents, None) is None
    return checked


# The costliest conditions found, of many sums over eight groups at 20 cards, with their counts
# made apart by a plain enumeration of the numbers of cards that each part gives the hand.
COSTLIEST = [
    ("15,15,15,15", [f"G{i}=5@{KINDS[i % 4]}" for i in range(8)],
     "high_level!=9&monsters+G6<10|G0+spells=7|low_level+G3+G7>=10|high_level+spells+traps<11&"
     "G0+G1+spells<=10&G4+G2+G6+traps>3|monsters=8|G0+G4+G2=1&G0+G1+G5+spells>=8&spells+G7!=5|"
     "G4+G1+spells+G3<12&G1+spells=8|G0+low_level+traps>=3&G1+G3>10|high_level+G1+G7=8",
     2906255067556768),
    ("21,20,7,12", ["A=7@high_level", "B=6@low_level", "C=7@low_level", "D=6@high_level",
                    "E=7@low_level", "F=7@spells", "G=6@traps", "H=6@traps"],
     "(((((E+B+A+G=8|D+H+A+B+F!=9&A+C+G=7)|high_level!=3&G+A+C+H+F=12|B+A+H=8)&A+B!=3|"
     "A+B+C+D+H=11|high_level=5)&F+high_level+B+E!=12&A+D+G!=7|A+C+F=13)&A+B+F!=8|"
     "F+high_level+G+C+E=15|A+D+H+E+B=17)&F+H+A+C<=19",
     1916282115526506),
    ("12,14,14,20", ["A=7@high_level", "B=6@traps", "C=6@traps", "D=7@spells", "E=7@spells",
                     "F=7@low_level", "G=7@low_level", "H=7@traps"],
     "A+F+E=4|A+B+C=5&A+E+C!=5|H+E+F+A!=9&A+F=3|low_level+E+A+C+B=16|B+E+H+A!=9&C+A+E=7|"
     "A+E+F+G+H=14|C+D+A+F!=10&A+D+E+C+F=12|D+B+A+E=8|A+D+E+F+H=13|A+H+F!=6&A+B+C+D+H=11|"
     "E+G+A+C+H=11",
     3398671231103961),
]


def check_costliest():
    for deck, groups, condition, hands in COSTLIEST:
        arguments = ["--deck", deck, "--hand", "20", "--format", "csv", "--when", condition]
        for group in groups:
            arguments += ["--group", group]
        line = run(arguments).stdout.decode("ascii").splitlines()[1]
        assert line.split(",")[-4:-2] == [str(hands), "4191844505805495"], (condition, line)
    return len(COSTLIEST)


def figures(lines):
    """The figures of each CSV row: deck, hand, hands, all hands, percent, once in."""
    return [row[:4] + [row[5]] + row[7:] for row in csv.reader(io.StringIO(lines))][1:]


def check_players_words():
    """Japanese names, kinds and words, and full-width forms, count what their ASCII twins
    count; the names and conditions are written as given, in UTF-8 with -u and in CP932 to a
    pipe, and in JSON always UTF-8."""
    japanese = ["--deck", "4,12,14,10", "--group", "初動=3@下級モンスター", "--group", "サーチ=2@魔法",
                "--when", "初動>=1 または サーチ>=1", "--when", "(初動≧１｜サーチ≧１)＆罠≧１",
                "--hand", "５，６"]
    ascii = ["--deck", "4,12,14,10", "--group", "A=3@low_level", "--group", "B=2@spells",
             "--when", "A>=1 | B>=1", "--when", "(A>=1 | B>=1) & traps>=1", "--hand", "5,6"]
    utf8 = run(["-u", *japanese, "--format", "csv"]).stdout.decode("utf-8")
    plain = run([*ascii, "--format", "csv"]).stdout.decode("ascii")
    assert figures(utf8) == figures(plain), (utf8, plain)
    assert "4,12,14,10,初動=3@下級モンスター サーチ=2@魔法,5,(初動≧１｜サーチ≧１)＆罠≧１,244000,658008," \
        in utf8, utf8
    if not MODULE:
        assert run([*japanese, "--format", "csv"]).stdout == utf8.encode("cp932")
    document = json.loads(run([*japanese, "--format", "json"]).stdout.decode("utf-8"))
    assert document[0]["groups"][0] == {"name": "初動", "count": 3, "kind": "low_level"}, document
    assert [r["hands"] for r in document[0]["results"]] == [333376, 244000], document
    text = run(["-u", *japanese]).stdout.decode("utf-8")
    assert "グループ：初動（下級モンスター3枚）、サーチ（魔法2枚）" in text, text
    if not MODULE:
        assert run(japanese).stdout == text.encode("cp932")
    return 4


def check_faults():
    """A fault of the command line is one line, in one encoding, with nothing of an argument
    reaching a terminal as a control sequence; with --format json, one line of JSON."""
    english = program_run.ENGLISH
    japanese = {**english, "LANG": "ja_JP.UTF-8"}
    cases = [
        (english, ["--deck", "4,12,14,10\n"],
         b"zanberg: invalid card count '10\\n' in --deck: a count is a whole number from 0 to 60"
         b" (see 'zanberg --help')\n"),
        (english, ["--deck", "4,12,14,10", "--when", "spells>=1\r"],
         b"zanberg: in --when 'spells>=1\\r': unexpected byte 0x0D at column 10\n"),
        (english, ["--deck", "\x1b[2J4,12,14,10"],
         b"zanberg: invalid card count '\\x1B[2J4' in --deck: a count is a whole number from 0 "
         b"to 60 (see 'zanberg --help')\n"),
        (english, ["--deck", "4,12,14,10", "--when", "罠>=1 😀"],
         "zanberg: in --when '罠>=1 \\u{1F600}': unexpected character '\\u{1F600}' at column 6\n"
         .encode("cp932")),
        (english, ["-u", "--deck", "4,12,14,10", "--when", "罠>=1 😀"],
         "zanberg: in --when '罠>=1 😀': unexpected character '😀' at column 6\n".encode("utf-8")),
        # A file or a pipe is given the character set of the locale, CP932 without one.
        (japanese, ["--deck", "4,12,14,10", "--when", "罠>=1 😀"],
         "zanberg: --when 「罠>=1 😀」：6文字目：使えない文字「😀」\n".encode("utf-8")),
        ({**english, "LANG": "ja_JP.SJIS"}, ["--deck", "4,12,14,10", "--when", "罠>=1 😀"],
         "zanberg: --when 「罠>=1 \\u{1F600}」：6文字目：使えない文字「\\u{1F600}」\n".encode("cp932")),
        (japanese, ["-u", "--deck", "4,12,14,10", "--when", "\t罠>=\x1b"],
         "zanberg: --when 「罠>=\\x1B」：4文字目：使えないバイト 0x1B\n".encode("utf-8")),
    ]
    if not MODULE:  # bytes that are no UTF-8 among the arguments (node's WASI would mend them)
        cases.append((english, [b"--deck", b"4,12,14,10", b"--when", b"A>=1", b"--when", b"A\xe9"],
                      b"zanberg: the value of --when 'A\\xE9' is no UTF-8 at byte 2 (0xE9): the "
                      b"arguments are read as UTF-8, the character set of the locale\n"))
        # The value after "=" of an option, and a bad byte in the option's own name.
        cases.append((english, [b"--deck", b"4,12,14,10", b"--when=A\xe9"],
                      b"zanberg: the value of --when 'A\\xE9' is no UTF-8 at byte 2 (0xE9): the "
                      b"arguments are read as UTF-8, the character set of the locale\n"))
        cases.append((english, [b"--deck", b"4,12,14,10", b"--w\xe9=A"],
                      b"zanberg: an argument '--w\\xE9=A' is no UTF-8 at byte 4 (0xE9): the "
                      b"arguments are read as UTF-8, the character set of the locale\n"))
    for environment, arguments, expected in cases:
        done = run(arguments, status=2, env=environment)
        assert done.stdout == b"", (arguments, done)
        assert done.stderr == expected, (arguments, done.stderr, expected)
    done = run(["--format", "json", "--deck", "4,12,14,10", "--group", "A=3@low_level", "--when",
                "A>=1", "--when", "A>=1 |"], status=2, env=english)
    assert done.stdout == b"" and done.stderr.count(b"\n") == 1, done
    fault = json.loads(done.stderr)["error"]
    assert fault == {"option": "--when", "index": 2, "value": "A>=1 |", "column": 7,
                     "message": "zanberg: in --when 'A>=1 |': a comparison expected at column 7",
                     "problem": "a comparison expected"}, fault
    if not MODULE:
        # A byte that is no UTF-8 in the second --deck: the fault names that one, as a value
        # given after "=" or as the next word.
        for words in ([b"--deck", b"4,12,14,10", b"--deck", b"4,12,\xff,10"],
                      [b"--deck=4,12,14,10", b"--deck=4,12,\xff,10"]):
            done = run([b"--format", b"json", *words], status=2, env=english)
            fault = json.loads(done.stderr)["error"]
            assert (fault["option"], fault["index"], fault["value"]) == (
                "--deck", 2, "4,12,\\xFF,10"), fault
    return len(cases) + 1


def main():
    checked = check_conditions() + check_costliest() + check_players_words()
    faults = check_faults()
    print(f"{checked} conditions checked, {faults} faults")


if __name__ == "__main__":
    main()
