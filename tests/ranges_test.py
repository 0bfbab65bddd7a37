#!/usr/bin/env python3
"""Counts as ranges on the command line: one run stands for the runs of its combinations.

Usage: ranges_test.py [EMULATOR...] ZANBERG. Random decks, groups, ranges and conditions (a fixed
seed): the CSV and the JSON of one run with ranges must be exactly the rows of its combinations
run without ranges, in their order (the range that comes first on the command line varying
slowest), less the combinations that are no deck; the runs without ranges are one for each set of
the groups' counts, with every deck that has it. Then the faults of ranges, each one line with
status 2.
"""
import csv
import io
import itertools
import json
import random
from fractions import Fraction

import program_run

# The WebAssembly module under node starts slowly: fewer random runs for it.
CASES = 10 if program_run.MODULE else 24
KINDS = program_run.card_kinds()


def run(arguments, status=0):
    return program_run.run(arguments, status, env=program_run.ENGLISH)


def random_case(rng):
    """A command line with ranges: its options in order, each a deck's four (low, high, as a
    range) counts or a group's (name, (low, high, as a range), kind); and its conditions."""
    def count(around, spread):
        low = max(0, around + rng.randint(-spread, spread))
        if rng.random() < 0.5:
            return (low, low, False)
        return (low, low + rng.randint(0, 2), True)

    options = [("deck", [count(c, 2) for c in (5, 12, 14, 11)]) for _ in range(rng.randint(1, 2))]
    names = rng.sample(["A", "B", "Starter", "C"], rng.randint(0, 3))
    for name in names:
        at = rng.randint(0, len(options))
        options.insert(at, ("group", (name, count(2, 2), rng.choice(KINDS))))
    conditions = []
    if names or rng.random() < 0.5:
        terms = [f"{name}>={rng.randint(0, 2)}" for name in names] + ["traps>=1", "monsters<=3"]
        for _ in range(rng.randint(1, 2)):
            chosen = rng.sample(terms, rng.randint(1, min(3, len(terms))))
            conditions.append(rng.choice([" | ", " & "]).join(chosen))
    hands = rng.sample([1, 5, 6, 9], rng.randint(1, 2))
    return options, conditions, hands


def arguments_of(options, conditions, hands, form):
    words = []
    for option, value in options:
        if option == "deck":
            words += ["--deck", ",".join(f"{lo}-{hi}" if r else str(lo) for lo, hi, r in value)]
        else:
            name, (lo, hi, r), kind = value
            words += ["--group", f"{name}={lo}-{hi}@{kind}" if r else f"{name}={lo}@{kind}"]
    for condition in conditions:
        words += ["--when", condition]
    return words + ["--hand", ",".join(map(str, hands)), "--format", form]


def combinations(options):
    """Every deck, in order, with its groups, each count one value: (deck, groups)."""
    for combinations_of_deck in combinations_by_deck(options):
        yield from combinations_of_deck


def combinations_by_deck(options):
    """For each deck, in order, its combinations (see combinations)."""
    groups = [value for option, value in options if option == "group"]
    for at, (option, deck) in enumerate(options):
        if option == "deck":
            yield list(deck_combinations(options, groups, at, deck))


def deck_combinations(options, groups, at, deck):
    """The combinations of the deck at options[at], each as combinations gives it."""
    # The ranges in the order of the command line: the groups before, the deck, the others.
    before = sum(1 for o, _ in options[:at] if o == "group")
    digits = ([g[1] for g in groups[:before]] + deck + [g[1] for g in groups[before:]])
    for values in itertools.product(*(range(lo, hi + 1) for lo, hi, _ in digits)):
        group_counts = list(values[:before]) + list(values[before + 4:])
        yield (list(values[before:before + 4]),
               [(g[0], n, g[2]) for g, n in zip(groups, group_counts)])


def is_deck(deck, groups):
    if not 40 <= sum(deck) <= 60:
        return False
    return all(sum(n for _, n, k in groups if k == kind) <= deck[i] for i, kind in enumerate(KINDS))


def rows_of(out, form):
    """The rows of a CSV output, or the tables of a JSON one; of a run with ranges and
    conditions, without the best combinations that end it, which are checked against the rows:
    for each condition and hand, the combinations of the highest percentage."""
    if form == "csv":
        tables, _, best = out.partition("\n\n")
        rows = list(csv.reader(io.StringIO(tables)))
        header, rows = rows[0], rows[1:]
        if best:
            named = [dict(zip(header, row)) for row in rows]
            lines = list(csv.reader(io.StringIO(best)))
            assert lines[0][:2] == ["best", "hand"] and lines[0][-1] == "percent", lines
            for condition, hand in {(r["condition"], r["hand"]) for r in named}:
                mine = [r for r in named if (r["condition"], r["hand"]) == (condition, hand)]
                top = max(Fraction(r["hands"]) / Fraction(r["all_hands"]) for r in mine)
                marked = [line for line in lines[1:] if line[:2] == [condition, hand]]
                assert len(marked) == sum(Fraction(r["hands"]) / Fraction(r["all_hands"]) == top
                                          for r in mine), (condition, hand, marked)
        return rows
    tables = json.loads(out)
    if tables and "best" in tables[-1]:
        best = tables.pop()["best"]
        for entry in best:
            mine = [(t, r) for t in tables for r in t["results"]
                    if r["condition"] == entry["condition"] and t["hand"] == entry["hand"]]
            top = max(Fraction(r["hands"], t["all_hands"]) for t, r in mine)
            assert len(entry["combinations"]) == sum(Fraction(r["hands"], t["all_hands"]) == top
                                                     for t, r in mine), entry
            assert {json.dumps(c["deck"]) for c in entry["combinations"]} <= {
                json.dumps(t["deck"]) for t, r in mine if Fraction(r["hands"], t["all_hands"]) == top}
    return tables


def tables_apart(kept, conditions, hands, form):
    """The rows (CSV) or tables (JSON) of each combination in kept, in its order, from runs
    without ranges: one run for each set of the groups' counts, with every deck that has it
    (the decks of a run without ranges come one after another, as separate runs would)."""
    decks_of = {}
    for deck, groups in kept:
        decks_of.setdefault(tuple(groups), []).append(deck)
    # What one deck writes: a table for each hand size, of a row for each condition or of the
    # standard results (six, and every split).
    per_table = [len(conditions) or 6 + (h + 1) * (h + 2) // 2 for h in hands]
    per_deck = sum(per_table) if form == "csv" else len(hands)
    blocks = {}
    for groups, decks in decks_of.items():
        options = [("deck", [(c, c, False) for c in deck]) for deck in decks]
        options += [("group", (name, (n, n, False), kind)) for name, n, kind in groups]
        items = rows_of(run(arguments_of(options, conditions, hands, form)).stdout.decode(), form)
        assert len(items) == per_deck * len(decks), (options, len(items))
        for i, deck in enumerate(decks):
            blocks.setdefault((tuple(deck), groups), []).append(items[i * per_deck:(i + 1) * per_deck])
    apart = []
    for deck, groups in kept:
        apart += blocks[(tuple(deck), tuple(groups))].pop(0)
    return apart


def check_sweeps():
    rng = random.Random(35)
    checked = 0
    for _ in range(CASES):
        options, conditions, hands = random_case(rng)
        kept = [(deck, groups) for deck, groups in combinations(options) if is_deck(deck, groups)]
        # Each deck is judged as it is alone: one that no combination makes a deck is refused.
        no_deck = [combos for combos in combinations_by_deck(options)
                   if not any(is_deck(deck, groups) for deck, groups in combos)]
        # A deck without a range is one deck: outside 40 to 60 cards it is refused.
        wrong = [sum(lo for lo, _, _ in deck) for option, deck in options
                 if option == "deck" and not any(r for _, _, r in deck)]
        wrong = [size for size in wrong if not 40 <= size <= 60]
        for form in ("csv", "json"):
            words = arguments_of(options, conditions, hands, form)
            if wrong:
                done = run(words, status=2)
                assert f"a deck of {wrong[0]} cards".encode() in done.stderr, done.stderr
                continue
            if no_deck:
                done = run(words, status=2)
                assert any(words in done.stderr for words in (
                    b"no combination of the counts is a deck", b"the groups of",
                    b"cards, more than the", b"cards: a deck holds 40 to 60")), done.stderr
                continue
            apart = tables_apart(kept, conditions, hands, form)
            out = run(words).stdout.decode()
            together = rows_of(out, form)
            assert together == apart, (words, len(together), len(apart))
            checked += len(kept)
    return checked


def check_faults():
    """Each fault one line on standard error, nothing on standard output, status 2 (in UTF-8:
    the WebAssembly module writes in CP932 only the characters of its own texts)."""
    rule = ("a range is two counts from 0 to 60 joined by '-', the first at most the second, "
            "such as 1-3 (see 'zanberg --help')")
    cases = [
        (["--deck", "4,12,14,12-10"], f"invalid range '12-10' in --deck: {rule}"),
        (["--deck", "4,12,14,10-61"], f"invalid range '10-61' in --deck: {rule}"),
        (["--deck", "4,12,14,10-"], f"invalid range '10-' in --deck: {rule}"),
        (["--deck", "4,12,14,1-2-3"], f"invalid range '1-2-3' in --deck: {rule}"),
        (["--deck", "4,12,14,10", "--group", "A=3-1@spells", "--when", "A>=1"],
         f"invalid range '3-1' in --group: {rule}"),
        (["--deck", "4,12,14,10", "--group", "A=1-2-3@spells", "--when", "A>=1"],
         f"invalid range '1-2-3' in --group: {rule}"),
        (["--deck", "4,12,14,10", "--group", "A=２－７０@spells", "--when", "A>=1"],
         f"invalid range '２－７０' in --group: {rule}"),
        # 10,000 combinations are taken, 10,001 refused, counted before any is left out.
        (["--deck", "0-9,10-19,10-19,10-19", "--deck", "4,12,14,10-10", "--hand", "1"],
         "the ranges make more than 10000 combinations of counts: at most 10000 in one run "
         "(see 'zanberg --help')"),
        (["--deck", "0-60,0-60,0-60,0-60", "--group", "A=0-60@traps", "--when", "A>=1"],
         "the ranges make more than 10000 combinations of counts: at most 10000 in one run "
         "(see 'zanberg --help')"),
        # 1,000 decks, each with 11 counts of a group.
        (["--deck", "0-9,10-19,10-19,12", "--group", "A=0-10@spells", "--when", "A>=1"],
         "the ranges make more than 10000 combinations of counts: at most 10000 in one run "
         "(see 'zanberg --help')"),
        # Each deck without a range is one combination: 10,001 decks are as many.
        (["--deck", "4,12,14,10"] * 10001, "more than 10000 decks: at most 10000 in one run "
         "(see 'zanberg --help')"),
        (["--deck", "4,12,14,10"] * 10000 + ["--deck", "4,12,14,10-11"],
         "the ranges make more than 10000 combinations of counts: at most 10000 in one run "
         "(see 'zanberg --help')"),
        (["--deck", "4,12,1-2,10"],
         "the deck holds 27 to 28 cards: a deck holds 40 to 60: --deck 4,12,1-2,10 "
         "(see 'zanberg --help')"),
        (["--deck", "4,2,14,20", "--group", "A=3-4@low_level", "--when", "A>=1"],
         "no combination of the counts is a deck of 40 to 60 cards that its groups fit: "
         "--deck 4,2,14,20 --group A=3-4@low_level (see 'zanberg --help')"),
    ]
    for arguments, line in cases:
        done = run(["-u", *arguments], status=2)
        assert done.stdout == b"" and done.stderr == f"zanberg: {line}\n".encode(), (
            arguments, done.stderr)
    # With --format json, a run of no deck is the fault of its one deck, for a form to place.
    done = run(["--format", "json", "--deck", "4,12,1-2,10"], status=2)
    fault = json.loads(done.stderr)["error"]
    assert (fault["option"], fault["index"], fault["value"], fault["column"]) == (
        "--deck", 1, "4,12,1-2,10", None), fault
    # Each deck is judged as it is alone, whatever the other decks hold: each that is no deck
    # is a fault of its own, a deck without ranges too, beside one with them.
    done = run(["--format", "json", "--deck", "4,12,1-2,10", "--deck", "4,12,1-2,11"], status=2)
    faults = [json.loads(line)["error"] for line in done.stderr.splitlines()]
    assert [(f["option"], f["index"], f["value"]) for f in faults] == [
        ("--deck", 1, "4,12,1-2,10"), ("--deck", 2, "4,12,1-2,11")], done.stderr
    done = run(["--deck", "4,12,14-15,10", "--deck", "27,21,4,1", "--group", "A=5@traps",
                "--when", "A>=1", "--format", "csv"], status=2)
    assert done.stdout == b"" and done.stderr == (
        b"zanberg: no combination of the counts is a deck of 40 to 60 cards that its groups fit: "
        b"--deck 27,21,4,1 (see 'zanberg --help')\n"), done.stderr
    # Exactly 10,000 combinations, some left out, are one run.
    done = run(["--deck", "0-9,10-19,10-19,10-19", "--hand", "1", "--format", "csv"])
    rows = done.stdout.decode().splitlines()[1:]  # 9 rows for each deck of 40 to 60 cards
    assert len(rows) == 9 * sum(1 for d in itertools.product(range(10), *[range(10, 20)] * 3)
                                if 40 <= sum(d) <= 60), len(rows)
    # And 10,000 decks without ranges are one run too.
    done = run(["--deck", "4,12,14,10"] * 10000 + ["--hand", "1", "--format", "csv"])
    assert done.stdout.count(b"\n") == 1 + 9 * 10000
    return len(cases) + 4


def main():
    sweeps = check_sweeps()
    faults = check_faults()
    print(f"{sweeps} combinations checked against their own runs, {faults} faults")


if __name__ == "__main__":
    main()
