#!/usr/bin/env python3
"""Searches for the costliest conditions within the limits: random conditions of 12 to 16
comparisons, each a sum of 2 to 6 of the 12 parts of a deck with 8 groups, compared with counts
near the sum's half, at 20 cards, each counted by the program; prints the slowest found, with
its seconds (the best of two runs), as a command line.

Usage: bench/search.py ZANBERG [SECONDS] [SEED]
"""
import json
import random
import subprocess
import sys
import time


def card_kinds(program):
    """The ids of the kinds of cards, as the program describes them."""
    described = subprocess.run([program, "--help", "--format", "json"], stdin=subprocess.DEVNULL,
                               capture_output=True, check=True).stdout
    return [kind["id"] for kind in json.loads(described)["kinds"] if kind["group"]]


def random_query(rng, kinds):
    counts = [0] * len(kinds)
    for _ in range(rng.randint(40, 60)):
        counts[rng.randrange(len(kinds))] += 1
    groups, used = [], [0] * len(kinds)
    names = "ABCDEFGH"
    for name in names:
        kind = rng.randrange(len(kinds))
        room = counts[kind] - used[kind]
        size = min(room, rng.randint(4, 7))
        used[kind] += size
        groups.append((name, size, kind))
    # A name for every part: the groups, and each kind (which counts its groups too).
    parts = {name: {len(kinds) + i} for i, (name, _, _) in enumerate(groups)}
    for k, kind in enumerate(kinds):
        parts[kind] = {k} | {len(kinds) + i for i, (_, _, gk) in enumerate(groups) if gk == k}
    comparisons = []
    for _ in range(rng.randint(12, 16)):
        words, covered = [], set()
        for name in rng.sample(sorted(parts), rng.randint(2, 6)):
            if parts[name] & covered:
                continue
            covered |= parts[name]
            words.append(name)
        op = rng.choice(["=", "!=", "<", ">", "<=", ">="])
        comparisons.append(f"{'+'.join(words)}{op}{rng.randint(1, 4 * len(words))}")
    condition = comparisons[0]
    for comparison in comparisons[1:]:
        joined = f"{condition}{rng.choice(['|', '&', '|'])}{comparison}"
        if len(joined) > 256:  # the longest condition
            break
        condition = joined
    arguments = ["--deck", ",".join(map(str, counts)), "--hand", "20", "--format", "csv"]
    for name, size, kind in groups:
        arguments += ["--group", f"{name}={size}@{kinds[kind]}"]
    return arguments + ["--when", condition]


def seconds(program, arguments):
    best = None
    for _ in range(2):
        start = time.perf_counter()
        subprocess.run([program, *arguments], stdin=subprocess.DEVNULL, capture_output=True,
                       check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    program = sys.argv[1]
    budget = float(sys.argv[2]) if len(sys.argv) > 2 else 60
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    end = time.monotonic() + budget
    kinds = card_kinds(program)
    worst, tried = (0, None), 0
    while time.monotonic() < end:
        arguments = random_query(rng, kinds)
        tried += 1
        taken = seconds(program, arguments)
        if taken > worst[0]:
            worst = (taken, arguments)
    taken, arguments = worst
    quoted = " ".join(f"'{a}'" if any(c in a for c in "|&<>!= ") else a for a in arguments)
    print(f"{tried} conditions tried; the slowest, {taken:.3f} s: zanberg {quoted}")


if __name__ == "__main__":
    main()
