#!/usr/bin/env python3
"""Hands dealt in stages ("5+2": the opening hand, then the cards drawn after it), as a deck
builder asks about them.

Usage: stages_test.py [EMULATOR...] ZANBERG. First the costliest conditions that the search of
the benchmark found, counted; then the worked example of the manual in every
format; then random deals and conditions over opening(), by(), their Japanese words, roles,
weights and apart, each count against one made here over every way to share each part's cards
out among the stages; a tally's spread at the largest hand; the faults of the new words.
"""
import csv
import io
import itertools
import json
import random
from fractions import Fraction
from math import comb, isqrt

import program_run

run = program_run.run

DECK = ["--deck", "4,12,14,10", "--group", "A=3@low_level", "--group", "D=2@spells"]
KINDS = ["high_level", "low_level", "spells", "traps"]
# The parts of DECK: the kinds' other cards, then the groups.
PARTS = {"high": 4, "low": 9, "spells": 12, "traps": 10, "A": 3, "D": 2}
NAMES = {"A": {"A"}, "D": {"D"}, "traps": {"traps"}, "spells": {"spells", "D"},
         "monsters": {"high", "low", "A"}, "初動": {"A", "D"}}


def check_example():
    """The worked example: A the starter, D a card that draws two, going first and second."""
    conditions = ["初手(A)>=1 | 初手(D)>=1 & A>=1", "A >= 初手(A) + 1", "初手(A)>=1 & traps>=2"]
    asked = DECK + ["--hand", "5+2,6+2"] + [w for c in conditions for w in ("--when", c)]
    rows = list(csv.DictReader(io.StringIO(run(asked + ["--format", "csv"]).stdout.decode("cp932"))))
    assert [(r["hand"], r["cards"], r["hands"], r["all_hands"], r["percent"]) for r in rows] == [
        ("5+2", "7", "143171280", "391514760", "36.5686"),
        ("5+2", "7", "57221388", "391514760", "14.6154"),
        ("5+2", "7", "66150495", "391514760", "16.8960"),
        ("6+2", "8", "916483260", "2153331180", "42.5612"),
        ("6+2", "8", "314717634", "2153331180", "14.6154"),
        ("6+2", "8", "510152616", "2153331180", "23.6913")], rows
    # C(40,5) C(35,2) deals of 5+2.
    assert comb(40, 5) * comb(35, 2) == 391514760
    tables = json.loads(run(asked + ["--format", "json"]).stdout)
    assert [(t["hand"], t["cards"], t["all_hands"]) for t in tables] == [
        ("5+2", 7, 391514760), ("6+2", 8, 2153331180)], tables
    text = run(["-u", *asked]).stdout.decode("utf-8")
    assert "\n手札：5枚＋2枚（組み合わせは全部で391514760通り）\n" in text, text
    # The English words are the Japanese ones, and a plain hand keeps its tables: its hand a
    # number, no column of cards.
    english = ["opening(A)>=1 | opening(D)>=1 & A>=1", "A >= by(1, A) + 1", "opening(A)>=1 & traps>=2"]
    again = DECK + ["--hand", "5+2,6+2", "--format", "json"] + [w for c in english for w in ("--when", c)]
    assert [[r["hands"] for r in t["results"]] for t in json.loads(run(again).stdout)] == [
        [r["hands"] for r in t["results"]] for t in tables]
    plain = run(DECK + ["--when", "A>=1", "--format", "csv"]).stdout.decode("ascii")
    assert plain.splitlines()[0].split(",")[5:7] == ["hand", "condition"], plain
    # In a plain hand, the opening hand is the hand.
    one = DECK + ["--hand", "5", "--format", "json"]
    assert (json.loads(run(one + ["--when", "初手(A)>=1"]).stdout)[0]["results"][0]["hands"] ==
            json.loads(run(one + ["--when", "A>=1"]).stdout)[0]["results"][0]["hands"])


def shares_of(deal):
    """Every way to deal the stages out of PARTS, with its number of deals: for each part, the
    cards it gives each stage, C(n, x1) C(n - x1, x2) ... ways."""
    names = list(PARTS)

    def stage_ways(left, stage_cards, part):
        if part == len(names):
            if stage_cards == 0:
                yield ()
            return
        for k in range(min(left[part], stage_cards) + 1):
            for rest in stage_ways(left, stage_cards - k, part + 1):
                yield (k,) + rest

    def deal_from(left, stages):
        if not stages:
            yield ()
            return
        for first in stage_ways(left, stages[0], 0):
            after = [n - k for n, k in zip(left, first)]
            for rest in deal_from(after, stages[1:]):
                yield (first,) + rest

    out = []
    for stages in deal_from([PARTS[n] for n in names], deal):
        ways = 1
        for p, name in enumerate(names):
            left = PARTS[name]
            for stage in stages:
                ways *= comb(left, stage[p])
                left -= stage[p]
        # cards[name][s]: the cards of the part in stage s.
        out.append(({name: [stage[p] for stage in stages] for p, name in enumerate(names)}, ways))
    return out


class Maker:
    """Random conditions as text, each with its meaning on the cards of each part in each stage."""

    def __init__(self, rng, stages):
        self.rng = rng
        self.stages = stages

    def names(self):
        return self.rng.sample(sorted(NAMES), self.rng.randint(1, 2))

    def wrapped(self):
        """Names over the first stages: the words, and the last stage they weigh (0-based)."""
        kind = self.rng.randrange(5)
        names = self.names()
        inner = "+".join(names)
        if kind == 0:
            return names, inner, 3
        if kind in (1, 2):
            return names, f"{'初手' if kind == 1 else 'opening'}({inner})", 0
        n = self.rng.randint(1, 4)
        return names, f"{'まで' if kind == 3 else 'by'}({n}, {inner})", n - 1

    def side(self):
        """A sum: its text and its weight of a card of each part in each stage, the highest of
        its terms that hold the card."""
        words, weights = [], {}
        for _ in range(self.rng.randint(1, 2)):
            names, text, last = self.wrapped()
            weight = self.rng.choice([1, 1, 2, 3])
            if weight > 1:
                # A weight stands before one name, or before opening(...) or by(...).
                text = (" + ".join(f"{weight}*{name}" for name in names) if last == 3
                        else f"{weight}*{text}")
            words.append(text)
            for name in names:
                for part in NAMES[name]:
                    for stage in range(last + 1):
                        weights[part, stage] = max(weights.get((part, stage), 0), weight)
        return " + ".join(words), weights

    def comparison(self):
        if self.rng.randrange(5) == 0:
            return self.apart()
        left, lw = self.side()
        right, rw = ("", {}) if self.rng.randrange(2) else self.side()
        relation = self.rng.choice([">=", "<=", "=", "!=", ">", "<"])
        count = self.rng.randint(0, 3)
        text = f"{left} {relation} {right + ' + ' if right else ''}{count}"

        def value(cards):
            total = 0
            for (part, stage), w in lw.items():
                total += w * cards[part][stage] if stage < len(cards[part]) else 0
            for (part, stage), w in rw.items():
                total -= w * cards[part][stage] if stage < len(cards[part]) else 0
            return total

        ops = {">=": lambda a, b: a >= b, "<=": lambda a, b: a <= b, "=": lambda a, b: a == b,
               "!=": lambda a, b: a != b, ">": lambda a, b: a > b, "<": lambda a, b: a < b}
        return text, lambda cards: ops[relation](value(cards), count)

    def apart(self):
        """apart(NEED, ...): each need names and the stages its cards may come from."""
        needs, words = [], []
        for _ in range(self.rng.randint(1, 3)):
            names, text, last = self.wrapped()
            count = self.rng.randint(1, 2)
            words.append(f"{text}>={count}")
            needs.append(({(part, stage) for name in names for part in NAMES[name]
                           for stage in range(last + 1)}, count))
        return f"別々({', '.join(words)})", lambda cards: met_apart(needs, cards)

    def condition(self, depth=0):
        choice = self.rng.randrange(3 if depth >= 2 else 6)
        if choice < 3:
            return self.comparison()
        if choice == 3:
            text, f = self.condition(depth + 1)
            return f"!({text})", lambda c: not f(c)
        (a, f), (b, g) = self.condition(depth + 1), self.condition(depth + 1)
        if choice == 4:
            return f"({a}) かつ ({b})", lambda c: f(c) and g(c)
        return f"({a}) | ({b})", lambda c: f(c) or g(c)


def met_apart(needs, cards):
    """Whether each need can have cards of its own: every card is tried for every need it may
    serve, one need after another (the needs want few cards)."""
    units = [(part, stage) for part, each in cards.items() for stage, n in enumerate(each)
             for _ in range(n)]

    def serve(i, used):
        if i == len(needs):
            return True
        allowed, count = needs[i]
        free = [u for u in range(len(units)) if u not in used and units[u] in allowed]
        return any(serve(i + 1, used | set(chosen))
                   for chosen in itertools.combinations(free, count))

    return serve(0, frozenset())


SHARES = {}  # the shares of each deal, by its text


def check_random(trials):
    rng = random.Random(71)
    for trial in range(trials):
        # Small deals, every share of them enumerated here: up to 7 cards in 2 stages, 5 in more.
        stages = rng.randint(2, 4)
        later = [rng.randint(1, 1 if stages == 4 else 2) for _ in range(stages - 1)]
        deal = [rng.randint(1, (7 if stages == 2 else 5) - sum(later))] + later
        hand = "+".join(map(str, deal))
        maker = Maker(rng, stages)
        conditions = [maker.condition() for _ in range(3)]
        asked = DECK + ["--role", "初動=A,D", "--hand", hand, "--format", "jsonl"]
        for text, _ in conditions:
            asked += ["--when", text]
        table = json.loads(run(asked).stdout)
        if hand not in SHARES:
            SHARES[hand] = shares_of(deal)
        shares = SHARES[hand]
        assert table["all_hands"] == sum(w for _, w in shares), (hand, table)
        for (text, holds), row in zip(conditions, table["results"]):
            expected = sum(w for cards, w in shares if holds(cards))
            assert row["hands"] == expected, (trial, hand, text, row, expected)


def check_spread_at_the_limit():
    """A staged tally of the largest hand out of the largest deck, past 64 bits: its values, mean
    and variance exactly, as counted here."""
    deal = [5, 5, 5, 5]
    asked = ["--deck", "10,10,20,20", "--hand", "5+5+5+5", "--tally", "初手(traps)+2*まで(2, spells)",
             "--format", "json"]
    (tally,) = json.loads(run(asked).stdout)[0]["tallies"]
    # Parts: the traps, the spells and the monsters; a stage's share of each.
    counts = {}
    splits = [(t, s) for t in range(6) for s in range(6 - t)]
    for stages in itertools.product(splits, repeat=4):
        left, ways = {"t": 20, "s": 20, "m": 20}, 1
        for t, s in stages:
            m = 5 - t - s
            ways *= comb(left["t"], t) * comb(left["s"], s) * comb(left["m"], m)
            left = {"t": left["t"] - t, "s": left["s"] - s, "m": left["m"] - m}
        value = stages[0][0] + 2 * (stages[0][1] + stages[1][1])
        counts[value] = counts.get(value, 0) + ways
    whole = sum(counts.values())
    assert whole > 2 ** 64 and whole == comb(60, 5) * comb(55, 5) * comb(50, 5) * comb(45, 5)
    assert {v["value"]: v["hands"] for v in tally["values"] if v["hands"]} == counts, tally
    mean = Fraction(sum(v * n for v, n in counts.items()), whole)
    variance = Fraction(sum(v * v * n for v, n in counts.items()), whole) - mean * mean
    assert tally["mean"] == f"{mean.numerator}/{mean.denominator}", (tally["mean"], mean)
    assert tally["variance"] == f"{variance.numerator}/{variance.denominator}", (tally, variance)
    scaled = variance * 10 ** 8
    d = isqrt(scaled.numerator // scaled.denominator)
    d += (2 * d + 1) ** 2 < 4 * scaled
    assert tally["standard_deviation"] == d / 10000, (tally, d)


def check_faults():
    """The new words' faults, each at its column, in English and in Japanese."""
    for condition, column, english, japanese in [
        ("by(5, A)>=1", 4, "a number of stages from 1 to 4 expected", "ここには1から4までの段の数を書きます"),
        ("初手(まで(2, A))>=1", 4, "opening(...) and by(...) do not go inside each other",
         "初手(...)とまで(...)は重ねて書けません"),
        ("by(2 A)>=1", 6, "',' expected", "ここには区切りの ','を書きます"),
        ("初手 A>=1", 4, "'(' expected", "ここにはかっこ '('を書きます"),
        ("apart(初手(distinct(A))>=1)", 7, "a need of apart counts names", "別々の条件は名前で書きます"),
        ("apart(初手(0)>=1, A>=1)", 7, "a need of apart counts names", "別々の条件は名前で書きます"),
    ]:
        done = run(DECK + ["--when", condition, "--format", "json"], status=2,
                   env=program_run.ENGLISH)
        fault = json.loads(done.stderr.decode("utf-8").splitlines()[0])["error"]
        assert fault["column"] == column and english in fault["message"], (condition, fault)
        done = run(DECK + ["--when", condition], status=2,
                   env={**program_run.ENGLISH, "LANG": "ja_JP.UTF-8"})
        assert japanese in done.stderr.decode("utf-8"), (condition, done.stderr.decode("utf-8"))
    # A group may not take the new words' names.
    for name in ("opening", "初手", "by", "まで"):
        run(["--deck", "4,12,14,10", "--group", f"{name}=1@traps", "--when", "traps>=1"], status=2)


def check_samples():
    """Hands drawn at random: five, each holding an A, the same for a seed on every platform (the
    unit tests pin the generator and a draw on each); every format the same hands."""
    asked = DECK + ["--sample", "5", "--when", "A>=1"]
    table = json.loads(run(asked + ["--format", "jsonl"]).stdout)
    assert table["samples"] == [
        [["A", "D", "上級モンスター", "魔法", "魔法"]],
        [["A", "上級モンスター", "下級モンスター", "魔法", "罠"]],
        [["A", "魔法", "罠", "罠", "罠"]],
        [["A", "魔法", "魔法", "罠", "罠"]],
        [["A", "上級モンスター", "魔法", "魔法", "罠"]]], table["samples"]
    text = run(["-u", *asked]).stdout.decode("utf-8")
    assert "\n見本の手札（A>=1 を満たす手札から）：\n1：A、D、上級モンスター、魔法、魔法\n" in text, text
    rows = list(csv.DictReader(io.StringIO(run(asked + ["--format", "csv", "-u"]).stdout.decode())))
    assert [r["sample_cards"] for r in rows][:2] == ["A D 上級モンスター 魔法 魔法",
                                                     "A 上級モンスター 下級モンスター 魔法 罠"], rows
    # Another seed, other hands; stages apart; a condition that no hand meets, none.
    other = json.loads(run(asked + ["--seed", "2", "--format", "jsonl"]).stdout)["samples"]
    assert other != table["samples"] and all("A" in s[0] for s in other), other
    staged = json.loads(run(DECK + ["--sample", "3", "--hand", "5+2", "--when", "A >= 初手(A) + 1",
                                    "--format", "jsonl"]).stdout)["samples"]
    assert all(len(s) == 2 and len(s[0]) == 5 and len(s[1]) == 2 and "A" in s[1] for s in staged), staged
    # With a given, among the hands that meet it too, as the figures are.
    given = json.loads(run(asked + ["--given", "D>=1", "--format", "jsonl"]).stdout)["samples"]
    assert len(given) == 5 and all("A" in s[0] and "D" in s[0] for s in given), given
    alone = json.loads(run(DECK + ["--sample", "5", "--given", "D>=1", "--tally", "A", "--format", "jsonl"]).stdout)
    assert len(alone["samples"]) == 5 and all("D" in s[0] for s in alone["samples"]), alone["samples"]
    none = json.loads(run(DECK + ["--sample", "3", "--when", "A>=4", "--format", "jsonl"]).stdout)
    assert none["samples"] == [], none
    for bad in ("0", "101", "x"):
        run(DECK + ["--sample", bad], status=2)
    # Groups need no condition to be drawn by name; a seed needs --sample, both a deck.
    plain = json.loads(run(DECK + ["--sample", "2", "--format", "jsonl"]).stdout)
    assert len(plain["samples"]) == 2 and plain["results"][0]["result"] == "monsters_only", plain
    run(DECK + ["--when", "A>=1", "--seed", "2"], status=2)
    run(["--sample", "2"], status=2)
    run(DECK + ["--sample", "1", "--seed", "18446744073709551616"], status=2)


# Sixteen groups of 3 cards, 4 of each kind, as the benchmark's search of the costliest
# conditions makes them.
SIXTEEN = ["--deck", "15,15,15,15"] + [
    arg for g in range(16) for arg in ("--group", f"G{g}=3@{KINDS[g % 4]}")]


def check_costliest_found():
    """Conditions of 20 cards in four stages that the benchmark's search found costliest, once
    refused after 5 s of work: each is counted, and one with its negation shares every deal."""
    found = {
        "2+9+6+3": "distinct(G2,G10,G14,G0,G4,G7,G1,G9,G5,G15,G11)=1|1*by(4, spells)+G11=1*G5"
                   "+G3+3*opening(traps)+0|by(3, G14)!=G4+3*G3+3&1*traps>by(3, high_level)"
                   "+opening(G2)+3*G5+by(2, G11)+0&2*by(2, G6)+2*opening(G0)+3*G13"
                   "+1*opening(low_level)=G0+1*by(2, G15)+2",
        "6+8+2+4": "G7+by(3, G14)=1*opening(G3)+2*G13+G0+1*G6+0&1*by(2, G10)+2*traps"
                   "+2*by(2, G1)+G0>3*spells+0|G4+3*G8=1*by(2, G6)+opening(G12)+0|by(2, G1)"
                   "=G6+1&by(2, G11)+3*G15+G2+opening(G3)>G7+1*opening(high_level)+2"
                   "|3*by(2, G0)+G6+2*G8+G11=1*G14+3*G15+1",
    }
    for hand, condition in found.items():
        asked = SIXTEEN + ["--hand", hand, "--format", "jsonl", "--when", condition]
        if hand == "2+9+6+3":
            asked += ["--when", f"not ({condition})"]
        table = json.loads(run(asked).stdout)
        rows = table["results"]
        if len(rows) == 2:
            assert rows[0]["hands"] + rows[1]["hands"] == table["all_hands"], table


def main():
    check_costliest_found()
    check_example()
    check_samples()
    check_random(80)
    check_spread_at_the_limit()
    check_faults()
    print("ok")


if __name__ == "__main__":
    main()
