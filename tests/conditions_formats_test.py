#!/usr/bin/env python3
"""The command line's groups and conditions, as CSV and JSON, against counts made here.

Usage: conditions_formats_test.py [EMULATOR...] ZANBERG. Random decks, groups and conditions
(drawn as trees, written with random blanks and both spellings of each operator) are run
through the program, several decks and hand sizes at a time; every count is compared with a
count made here, hand by hand over how many cards of each part the hand holds, and every
percentage and once-in figure with exact fractions rounded half to even. Then the errors that
the program must refuse with status 2 and nothing on standard output.
"""
import csv
import io
import itertools
import json
import os
import random
import subprocess
import sys
from fractions import Fraction
from math import comb, prod

from exact_figures import round_half_even

PROGRAM = sys.argv[1:]
KINDS = ["high_level", "low_level", "spells", "traps"]
HEADER = ["high_level", "low_level", "spells", "traps", "groups", "hand", "condition", "hands",
          "all_hands", "percent", "once_in"]


def run(arguments, status=0):
    done = subprocess.run([*PROGRAM, *arguments], capture_output=True, timeout=60, check=False)
    assert done.returncode == status, (arguments, done.returncode, done.stderr)
    if status == 0:
        assert done.stderr == b"", done.stderr
    return done


class Maker:
    """Random conditions over the names of groups and kinds, as text and as a function of the
    cards of each part in the hand (part k < 4: kind k without its groups; 4 + i: group i)."""

    def __init__(self, rng, groups):
        self.rng = rng
        self.names = {}
        for k, kind in enumerate(KINDS):
            self.names[kind] = [k] + [4 + i for i, g in enumerate(groups) if g[2] == kind]
        self.names["monsters"] = self.names["high_level"] + self.names["low_level"]
        for i, (name, _, _) in enumerate(groups):
            self.names[name] = [4 + i]

    def blank(self):
        return self.rng.choice(["", "", " ", "  ", "\t"])

    def comparison(self):
        parts, words = [], []
        for _ in range(self.rng.randint(1, 3)):
            name = self.rng.choice(sorted(self.names))
            if set(self.names[name]) & set(parts):
                continue
            parts += self.names[name]
            words.append(name)
        op = self.rng.choice([">=", "<=", "=", "!=", ">", "<"])
        count = self.rng.randint(0, 6)
        test = {">=": int.__ge__, "<=": int.__le__, "=": int.__eq__, "!=": int.__ne__,
                ">": int.__gt__, "<": int.__lt__}[op]
        text = (self.blank() + "+" + self.blank()).join(words) + self.blank() + op + self.blank() + str(count)
        return text, (lambda cards: test(sum(cards[p] for p in parts), count)), 1

    def make(self, depth=0):
        choice = self.rng.randint(0, 2 if depth >= 3 else 5)
        if choice <= 2:
            return self.comparison()
        if choice == 3:
            text, f, n = self.make(depth + 1)
            word = self.rng.choice(["!", "not "])
            return f"{word}({text})", (lambda cards: not f(cards)), n
        (a, f, n), (b, g, m) = self.make(depth + 1), self.make(depth + 1)
        if n + m > 16:
            return a, f, n
        if choice == 4:
            word = self.rng.choice(["&", " & ", " and "])
            return f"({a}){word}({b})", (lambda cards: f(cards) and g(cards)), n + m
        word = self.rng.choice(["|", " | ", " or "])
        return f"({a}){word}({b})", (lambda cards: f(cards) or g(cards)), n + m


def count_here(parts, hand, holds):
    """The hands that meet holds, over how many cards of each part they take."""
    total = 0
    for taken in itertools.product(*(range(min(size, hand) + 1) for size in parts)):
        if sum(taken) == hand and holds(taken):
            total += prod(comb(size, k) for size, k in zip(parts, taken))
    return total


def random_case(rng):
    high, low, spells = rng.randint(0, 20), rng.randint(0, 20), rng.randint(0, 20)
    groups_count = rng.randint(0, 4)
    decks = []
    for _ in range(rng.randint(1, 2)):
        cards = high + low + spells
        traps = rng.randint(max(0, 40 - cards), 60 - cards)
        decks.append((high, low, spells, traps))
    groups = []
    used = {kind: 0 for kind in KINDS}
    for i in range(groups_count):
        kind = rng.choice(KINDS)
        room = min(deck[KINDS.index(kind)] for deck in decks) - used[kind]
        count = rng.randint(0, min(room, 5))
        used[kind] += count
        name = rng.choice(["A", "B", "Starter", "s2", "Hand_Trap", "x"]) + str(i)
        groups.append((name, count, kind))
    hands = sorted(rng.sample(range(1, 8), rng.randint(1, 2)))
    maker = Maker(rng, groups)
    conditions = [maker.make() for _ in range(rng.randint(1, 3))]
    return decks, groups, hands, conditions


def parts_of(deck, groups):
    parts = list(deck)
    for _, count, kind in groups:
        parts[KINDS.index(kind)] -= count
    return parts + [count for _, count, _ in groups]


def check_random(rng, trials):
    checked = 0
    for _ in range(trials):
        decks, groups, hands, conditions = random_case(rng)
        arguments = []
        for deck in decks:
            arguments += ["--deck", ",".join(map(str, deck))]
        for name, count, kind in groups:
            value = f"{name}={count}@{kind}"
            arguments += rng.choice([["--group", value], ["--group=" + value]])
        for text, _, _ in conditions:
            arguments += ["--when", text]
        arguments += ["--hand", ",".join(map(str, hands))]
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
                for (text, holds, _), result in zip(conditions, document["results"]):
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


def check_refusals():
    deck = ["--deck", "4,12,14,10"]
    group = ["--group", "A=3@low_level"]
    cases = [
        (deck + group, "zanberg: --group needs --when"),
        (["--when", "traps>=1"], "zanberg: --when needs --deck"),
        (group + ["--when", "A>=1"], "zanberg: --when needs --deck"),
        (deck + group + ["--when", "A>=1 |"],
         "zanberg: in --when 'A>=1 |': a comparison expected at column 7"),
        (deck + ["--when", "A>=1"], "zanberg: in --when 'A>=1': unknown name 'A' at column 1"),
        (deck + ["--group", "A=13@low_level", "--when", "A>=1"],
         "zanberg: the groups of low_level hold 13 cards, more than the 12 of the deck 4,12,14,10"),
        (deck + [w for i in range(9) for w in ("--group", f"G{i}=1@spells")] + ["--when", "G0>=1"],
         "zanberg: more than 8 groups"),
    ]
    for arguments, message in cases:
        done = run(arguments, status=2)
        assert done.stdout == b"", (arguments, done.stdout)
        lines = done.stderr.decode("ascii").splitlines()
        assert len(lines) == 1 and lines[0].startswith(message), (arguments, lines)
    return len(cases) + check_japanese_faults()


def check_japanese_faults():
    """A Japanese locale gives the faults in Japanese: in CP932 over a pipe, as Python's own
    codec writes it, and in UTF-8 with -u; the first locale variable set decides."""
    deck = "zanberg: 39枚のデッキ：デッキは40枚から60枚です（zanberg --help を参照）\n"
    ja = {"LANG": "ja_JP.UTF-8"}
    cases = [
        (ja, ["--deck", "4,12,14,9"], deck.encode("cp932")),
        (ja, ["-u", "--deck", "4,12,14,9"], deck.encode("utf-8")),
        (ja, ["--cp932", "--deck", "4,12,14,9"], deck.encode("cp932")),
        # Bytes that are no character of CP932 go out as they came: here UTF-8 in a CP932 line.
        (ja, ["--deck", "4,12,14,10", "--when", "traps>=1 é"],
         "zanberg: --when 'traps>=1 ".encode("cp932") + "é".encode("utf-8")
         + "'：10文字目：使えないバイト 0xC3\n".encode("cp932")),
        ({"LC_ALL": "ja_JP.UTF-8", "LANG": "C"}, ["--deck", "4,12,14,9"], deck.encode("cp932")),
        ({"LC_ALL": "C", "LANG": "ja_JP.UTF-8"}, ["--deck", "4,12,14,9"],
         b"zanberg: a deck of 39 cards: a deck holds 40 to 60 (see 'zanberg --help')\n"),
        ({"LC_MESSAGES": "", "LANG": "ja"}, ["--deck", "4,12,14,9"], deck.encode("cp932")),
    ]
    for environment, arguments, expected in cases:
        locale = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG")}
        done = subprocess.run([*PROGRAM, *arguments], capture_output=True, timeout=60,
                              check=False, env={**locale, **environment})
        assert done.returncode == 2 and done.stdout == b"", (arguments, done)
        assert done.stderr == expected, (environment, arguments, done.stderr, expected)
    return len(cases)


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


def main():
    rng = random.Random(27)
    checked = check_random(rng, 60) + check_costliest()
    refused = check_refusals()
    print(f"{checked} conditions checked, {refused} command lines refused")


if __name__ == "__main__":
    main()
