#!/usr/bin/env python3
"""Searches for the costliest conditions within the limits, at 20 cards, each counted by the
program; prints the slowest found, with its seconds (the best of two runs) and its peak memory,
as a command line, and how many were refused as too costly (more work than a count may take),
with the slowest refusal.

Usage: bench/search.py ZANBERG [SECONDS] [SEED] [AIM]

AIM is one of
  plain   random conditions of 12 to 16 comparisons, each a sum of 2 to 6 of the 12 parts of a
          deck with 8 groups, compared with counts near the sum's half, joined by & and |;
  equal   the same compared by = alone and joined by | alone, the counts near the sum's mean,
          where the states grow the most;
  words   the deck builder's words: weights, sums on both sides, distinct over many groups and
          apart of the most needs, over 16 groups;
  stages  the same words over a hand of 20 cards dealt in 2 to 4 stages, each name now and then
          in opening(...) or by(N, ...);
then, for the second half of the time, a climb from the slowest found: one comparison changed
at a time, the change kept when the count is slower (the default aim: equal). A refused count
is no count: the climb never keeps it.
"""
import json
import random
import resource
import subprocess
import sys
import time


def describe(program):
    described = subprocess.run([program, "--describe"], stdin=subprocess.DEVNULL,
                               capture_output=True, check=True).stdout
    return json.loads(described)


class Query:
    """A deck of groups and a condition of comparisons, each comparison made again at will."""

    def __init__(self, rng, kinds, limits, aim):
        self.rng, self.kinds, self.limits, self.aim = rng, kinds, limits, aim
        self.counts = [15] * len(kinds) if aim != "plain" else [0] * len(kinds)
        if aim == "plain":
            for _ in range(rng.randint(40, 60)):
                self.counts[rng.randrange(len(kinds))] += 1
        self.words = aim in ("words", "stages")
        many = limits["groups"] if self.words else 8
        self.groups, used = [], [0] * len(kinds)
        for i in range(many):
            kind = i % len(kinds) if aim != "plain" else rng.randrange(len(kinds))
            room = self.counts[kind] - used[kind]
            size = min(room, 3 if self.words else rng.randint(4, 7) if aim == "plain" else 5)
            used[kind] += size
            self.groups.append((f"G{i}", size, kind))
        self.names = {name: {len(kinds) + i} for i, (name, _, _) in enumerate(self.groups)}
        for k, kind in enumerate(kinds):
            self.names[kind] = {k} | {len(kinds) + i for i, (_, _, gk) in enumerate(self.groups)
                                      if gk == k}
        # A hand of 20 in stages: 2 to 4 of them, each of a card at least.
        stages = rng.randint(2, limits["stages"])
        cuts = sorted(rng.sample(range(1, limits["hand"][1]), stages - 1))
        self.hand = "+".join(str(b - a) for a, b in zip([0] + cuts, cuts + [limits["hand"][1]]))
        self.comparisons = [self.comparison() for _ in range(rng.randint(12, limits["comparisons"]))]

    def sum_of(self, low, high):
        words, cards = [], 0
        for name in self.rng.sample(sorted(self.names), self.rng.randint(low, high)):
            if self.aim == "stages" and self.rng.random() < 0.5:
                stages = self.hand.count("+") + 1
                last = self.rng.randint(1, stages)
                words.append(f"opening({name})" if last == 1 else f"by({last}, {name})")
            else:
                words.append(name)
            cards += sum(self.counts[p] if p < len(self.kinds) else self.groups[p - len(self.kinds)][1]
                         for p in self.names[name])
        return words, cards

    def comparison(self):
        rng = self.rng
        if self.words:
            choice = rng.random()
            group_names = [g[0] for g in self.groups]
            if choice < 0.2:
                needs = [f"{'+'.join(self.sum_of(1, 3)[0])}>={rng.randint(1, 3)}"
                         for _ in range(self.limits["needs"])]
                return f"apart({','.join(needs)})"
            if choice < 0.5:
                chosen = rng.sample(group_names, rng.randint(4, len(group_names)))
                return f"distinct({','.join(chosen)}){rng.choice(['=', '>=', '!='])}{rng.randint(1, 6)}"
            left, _ = self.sum_of(1, 4)
            right, _ = self.sum_of(1, 4)
            weigh = lambda words: "+".join(f"{rng.randint(1, self.limits['weight'][1])}*{w}"
                                           if rng.random() < 0.5 else w for w in words)
            return f"{weigh(left)}{rng.choice(['=', '!=', '>', '<='])}{weigh(right)}+{rng.randint(0, 3)}"
        words, cards = self.sum_of(2, 6)
        mean = round(20 * cards / sum(self.counts))
        if self.aim == "equal":
            return f"{'+'.join(words)}={max(0, mean + rng.randint(-2, 2))}"
        op = rng.choice(["=", "!=", "<", ">", "<=", ">="])
        return f"{'+'.join(words)}{op}{rng.randint(1, 4 * len(words))}"

    def arguments(self):
        joins = ["|"] if self.aim == "equal" else ["|", "&", "|"]
        condition = self.comparisons[0]
        used = self.cost(condition)
        for comparison in self.comparisons[1:]:
            joined = f"{condition}{self.rng.choice(joins)}{comparison}"
            if len(joined) > self.limits["condition"] or used + self.cost(comparison) > self.limits["comparisons"]:
                break
            condition, used = joined, used + self.cost(comparison)
        hand = self.hand if self.aim == "stages" else str(self.limits["hand"][1])
        arguments = ["--deck", ",".join(map(str, self.counts)), "--hand", hand, "--format", "csv"]
        for name, size, kind in self.groups:
            arguments += ["--group", f"{name}={size}@{self.kinds[kind]}"]
        return arguments + ["--when", condition]

    def cost(self, comparison):
        """The comparisons that one takes: an apart one for each set of its needs."""
        if comparison.startswith("apart("):
            return 2 ** (comparison.count(",") + 1) - 1
        return 1


def measure(program, arguments):
    """The best of two runs' seconds, and whether the count was refused as too costly; None for
    a run that failed otherwise."""
    best = None
    for _ in range(2):
        start = time.perf_counter()
        done = subprocess.run([program, *arguments], stdin=subprocess.DEVNULL, capture_output=True,
                              check=False)
        elapsed = time.perf_counter() - start
        refused = done.returncode == 3 and b"too costly" in done.stderr
        if done.returncode != 0 and not refused:
            return None, False
        best = elapsed if best is None else min(best, elapsed)
    return best, refused


def main():
    program = sys.argv[1]
    budget = float(sys.argv[2]) if len(sys.argv) > 2 else 60
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    aim = sys.argv[4] if len(sys.argv) > 4 else "equal"
    described = describe(program)
    kinds = [kind["id"] for kind in described["kinds"] if kind["group"]]
    limits = described["limits"]
    start = time.monotonic()
    worst, tried = (0.0, None, None), 0
    refusals, slowest_refusal = 0, 0.0

    def count(arguments):
        nonlocal tried, refusals, slowest_refusal
        taken, refused = measure(program, arguments)
        tried += 1
        if refused:
            refusals += 1
            slowest_refusal = max(slowest_refusal, taken)
            return None
        return taken

    while time.monotonic() < start + budget / 2:
        query = Query(rng, kinds, limits, aim)
        taken = count(query.arguments())
        if taken is not None and taken > worst[0]:
            worst = (taken, query, query.arguments())
    # The climb: one comparison of the slowest changed at a time.
    while worst[1] is not None and time.monotonic() < start + budget:
        query = worst[1]
        kept = list(query.comparisons)
        query.comparisons[rng.randrange(len(kept))] = query.comparison()
        arguments = query.arguments()
        taken = count(arguments)
        if taken is not None and taken > worst[0]:
            worst = (taken, query, arguments)
        else:
            query.comparisons = kept
    taken, _, arguments = worst
    quoted = " ".join(f"'{a}'" if any(c in a for c in "|&<>!=*() ") else a for a in arguments or [])
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    print(f"{tried} conditions tried ({aim}), {refusals} refused as too costly (the slowest "
          f"refusal {slowest_refusal:.3f} s); the slowest counted, {taken:.3f} s "
          f"(the peak of all runs {peak} KiB): zanberg {quoted}")


if __name__ == "__main__":
    main()
