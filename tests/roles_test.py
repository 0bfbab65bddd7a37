#!/usr/bin/env python3
"""Roles, weights, sums on both sides, distinct, apart and tallies, as a deck builder writes them.

Usage: roles_test.py [EMULATOR...] ZANBERG. First the worked example of the manual, its counts
and its roles in CSV and in JSON; then random decks, groups, roles and conditions, each count
against one made here over how many cards of each part the hand holds, with apart decided by
sharing the hand's cards out to the needs (a flow), not by the rule over sets of needs that the
program uses.
"""
import csv
import io
import json
import random
from fractions import Fraction
from math import comb, isqrt

import program_run
from exact_figures import count_here, hands_by_part, round_half_even

KINDS = program_run.card_kinds()
run = program_run.run

EXAMPLE = ["--deck", "4,12,14,10", "--group", "A=3@low_level", "--group", "B=2@low_level",
           "--group", "C=3@spells", "--group", "D=3@traps", "--group", "E=3@traps",
           "--group", "F=2@traps", "--role", "初動=A,B", "--role", "展開=B,C",
           "--role", "妨害=D,E,F"]
EXAMPLE_CONDITIONS = ["初動>=1 & 展開>=1", "apart(初動>=1, 展開>=1)", "apart(初動>=1, 展開>=2)",
                      "distinct(妨害)>=2", "monsters > spells", "2*B + A >= 2",
                      "別々(初動>=1, 展開>=1) かつ 種類(妨害)>=1"]
EXAMPLE_HANDS = {5: [210120, 138200, 21480, 133240, 295968, 176296, 77032],
                 6: [1498252, 1095500, 227500, 1059540, 1775592, 1241324, 731740]}


def check_example():
    arguments = EXAMPLE + [a for c in EXAMPLE_CONDITIONS for a in ("--when", c)] + ["--hand", "5,6"]
    rows = list(csv.reader(io.StringIO(run(arguments + ["--format", "csv", "-u"]).stdout.decode())))
    assert rows[0][4:8] == ["groups", "roles", "hand", "condition"], rows[0]
    assert {row[5] for row in rows[1:]} == {"初動=A,B 展開=B,C 妨害=D,E,F"}, rows
    assert [row[7] for row in rows[1:]] == EXAMPLE_CONDITIONS * 2, rows
    assert [int(row[8]) for row in rows[1:]] == EXAMPLE_HANDS[5] + EXAMPLE_HANDS[6], rows
    tables = json.loads(run(arguments + ["--format", "json"]).stdout)
    for table, hand in zip(tables, (5, 6)):
        assert table["roles"] == [{"name": "初動", "members": ["A", "B"]},
                                  {"name": "展開", "members": ["B", "C"]},
                                  {"name": "妨害", "members": ["D", "E", "F"]}], table
        assert [r["hands"] for r in table["results"]] == EXAMPLE_HANDS[hand], table
    # The text names the roles on one line, a separator between each two.
    text = run(arguments + ["-u"]).stdout.decode()
    assert "\n役割：初動=A,B、展開=B,C、妨害=D,E,F\n" in text, text
    # Without roles, no roles field: the tables of before.
    plain = json.loads(run(["--deck", "4,12,14,10", "--group", "A=3@low_level", "--when", "A>=1",
                            "--format", "json"]).stdout)
    assert "roles" not in plain[0], plain


def check_example_tallies():
    """The worked example's tallies: the hands of each number of traps and their mean, and the
    mean number of different interruptions going second, in CSV and in JSON."""
    rows = list(csv.reader(io.StringIO(
        run(EXAMPLE + ["--tally", "traps", "--hand", "5", "--format", "csv"]).stdout.decode("cp932"))))
    header = rows[0]
    assert header[6:] == ["hand", "condition", "tally", "value", "hands", "at_least", "all_hands",
                          "percent", "once_in", "percent_at_least", "once_in_at_least", "mean",
                          "variance", "standard_deviation"], header
    values = [dict(zip(header, row)) for row in rows[1:]]
    assert [int(v["hands"]) for v in values] == [142506, 274050, 182700, 52200, 6300, 252], values
    assert [v["value"] for v in values] == ["0", "1", "2", "3", "4", "5"], values
    assert {v["mean"] for v in values} == {"5/4"}, values
    # Give or take: the variance exactly, the standard deviation to 4 places.
    assert {(v["variance"], v["standard_deviation"]) for v in values} == {("175/208", "0.9172")}, values
    assert [int(v["at_least"]) for v in values] == [658008, 515502, 241452, 58752, 6552, 252], values
    # Each value's figures as a row's: the percentage with 4 decimals, "once in" with 1.
    for v in values:
        for hands, percent, once_in in ((v["hands"], v["percent"], v["once_in"]),
                                        (v["at_least"], v["percent_at_least"], v["once_in_at_least"])):
            assert percent == round_half_even(Fraction(int(hands) * 100, 658008), 4), v
            assert once_in == round_half_even(Fraction(658008, int(hands)), 1), v
    table = json.loads(run(EXAMPLE + ["--tally", "distinct(妨害)", "--hand", "6",
                                      "--format", "json"]).stdout)[0]
    (tally,) = table["tallies"]
    assert tally["sum"] == "distinct(妨害)" and tally["mean"] == "5283/4940", tally
    assert tally["mean_decimal"] == 1.0694 and table["results"] == [], tally
    assert tally["variance"] == "3765459489/6320532400" and tally["standard_deviation"] == 0.7718, tally
    # Two tallies beside a condition: one JSON object, the same a line of JSON Lines, and in the
    # text a blank line before each tally's heading.
    both = EXAMPLE + ["--when", "traps>=1", "--tally", "traps", "--tally", "distinct(妨害)",
                      "--hand", "5"]
    table = json.loads(run(both + ["--format", "json"]).stdout)[0]
    assert [t["sum"] for t in table["tallies"]] == ["traps", "distinct(妨害)"], table
    assert [r["hands"] for r in table["results"]] == [515502], table
    assert json.loads(run(both + ["--format", "jsonl"]).stdout) == table
    text = run(["-u", *both]).stdout.decode("utf-8")
    assert "1.3\n\n集計：traps\n" in text and "（標準偏差 0.9172）\n\n集計：distinct(妨害)\n" in text, text
    assert "\n値  手札の数   確率％  何回に一回  以上の手札の数  以上の確率％  以上の何回に一回\n" in text, text
    # With ranges, the summary gives each tally's mean.
    ranged = run(["-u", "--deck", "4,12,14,10-11", "--tally", "traps"]).stdout.decode("utf-8")
    assert "\n集計：traps（平均）\nデッキ      手札5枚\n4,12,14,10   1.2500\n" in ranged, ranged


def check_random_tallies(trials):
    """Random sums: their values add up to every hand, each value's hands are those counted
    here, and the mean is the exact expectation."""
    rng = random.Random(42)
    for trial in range(trials):
        deck = [10, 10, 10, 10]
        groups = [("G0", rng.randint(0, 4), KINDS[rng.randrange(4)]),
                  ("G1", rng.randint(0, 4), KINDS[rng.randrange(4)])]
        roles = [("R", ["G0", rng.choice(KINDS)])]
        maker = Maker(rng, groups, roles)
        text, value = maker.side(allow_counts=False)
        hand = rng.randint(1, 8)
        arguments = ["--deck", "10,10,10,10", "--hand", str(hand), "--format", "jsonl",
                     "--role", "R=" + ",".join(roles[0][1]), "--tally", text]
        for name, count, kind in groups:
            arguments += ["--group", f"{name}={count}@{kind}"]
        (tally,) = json.loads(run(arguments).stdout)["tallies"]
        left = list(deck)
        for _, count, kind in groups:
            left[KINDS.index(kind)] -= count
        parts = left + [count for _, count, _ in groups]
        counts = {}
        for taken, hands in hands_by_part(parts, hand):
            counts[value(taken)] = counts.get(value(taken), 0) + hands
        all_hands = comb(40, hand)
        got = {row["value"]: row["hands"] for row in tally["values"] if row["hands"]}
        assert got == counts, (trial, arguments, got, counts)
        assert sum(row["hands"] for row in tally["values"]) == all_hands, tally
        mean = Fraction(sum(v * n for v, n in counts.items()), all_hands)
        assert tally["mean"] == (f"{mean.numerator}/{mean.denominator}" if mean.denominator > 1
                                 else str(mean.numerator)), (tally["mean"], mean)
        variance = Fraction(sum(v * v * n for v, n in counts.items()), all_hands) - mean * mean
        assert tally["variance"] == fraction_text(variance), (tally, variance)
        assert tally["standard_deviation"] == float(deviation_text(variance)), (tally, variance)


def fraction_text(value):
    """A fraction in lowest terms as the tables write it: "175/208", or "2"."""
    return f"{value.numerator}/{value.denominator}" if value.denominator > 1 else str(value.numerator)


def deviation_text(variance):
    """The square root of a fraction to 4 places, correctly rounded, a tie to the even digit."""
    scaled = variance * 10 ** 8
    d = isqrt(scaled.numerator // scaled.denominator)
    twice = (2 * d + 1) ** 2
    if twice < 4 * scaled or (twice == 4 * scaled and d % 2 == 1):
        d += 1
    return f"{d // 10000}.{d % 10000:04d}"


def met_apart(needs, taken):
    """Whether the hand's cards (taken: cards of each part) can be shared out so that each need
    (its parts, the cards it wants) has cards of its own: a flow from the parts to the needs."""
    wanted = sum(count for _, count in needs)
    if wanted == 0:
        return True
    # Augmenting paths over a small network: source -> part (its cards) -> need -> sink.
    parts = len(taken)
    nodes = 2 + parts + len(needs)
    source, sink = 0, nodes - 1
    capacity = [[0] * nodes for _ in range(nodes)]
    for p, cards in enumerate(taken):
        capacity[source][1 + p] = cards
    for n, (need_parts, count) in enumerate(needs):
        capacity[1 + parts + n][sink] = count
        for p in need_parts:
            capacity[1 + p][1 + parts + n] = 60
    flow = 0
    while True:
        before = {source: None}
        queue = [source]
        while queue and sink not in before:
            node = queue.pop(0)
            for nxt in range(nodes):
                if nxt not in before and capacity[node][nxt] > 0:
                    before[nxt] = node
                    queue.append(nxt)
        if sink not in before:
            return flow >= wanted
        path, node = [], sink
        while before[node] is not None:
            path.append((before[node], node))
            node = before[node]
        pushed = min(capacity[a][b] for a, b in path)
        for a, b in path:
            capacity[a][b] -= pushed
            capacity[b][a] += pushed
        flow += pushed


class Maker:
    """Random conditions over a deck's parts (kinds without their groups, then the groups), each
    as text and as a function of the cards taken of each part."""

    def __init__(self, rng, groups, roles):
        self.rng = rng
        self.names = {}  # name -> parts
        for kind, kind_id in enumerate(KINDS):
            self.names[kind_id] = [kind] + [4 + i for i, g in enumerate(groups) if g[2] == kind_id]
        self.names["monsters"] = self.names[KINDS[0]] + self.names[KINDS[1]]
        for i, (name, _, _) in enumerate(groups):
            self.names[name] = [4 + i]
        self.group_names = {name: [4 + i] for i, (name, _, _) in enumerate(groups)}
        for name, members in roles:
            self.names[name] = sorted({p for m in members for p in self.names[m]})
            if all(m in self.group_names for m in members):
                self.group_names[name] = self.names[name]

    def side(self, allow_counts=True):
        """A sum as text, and its value: per part the highest weight, per group held the highest
        weight of a distinct, and its counts."""
        terms, per_card, when_held, constant = [], {}, {}, 0
        for _ in range(self.rng.randint(1, 3)):
            choice = self.rng.random()
            if choice < 0.15 and allow_counts:
                value = self.rng.randint(0, 3)
                terms.append(str(value))
                constant += value
                continue
            weight = self.rng.choice([1, 1, 1, 2, 3])
            prefix = "" if weight == 1 and self.rng.random() < 0.7 else f"{weight}{self.rng.choice(['*', '×'])}"
            if choice < 0.35 and self.group_names:
                chosen = self.rng.sample(sorted(self.group_names), self.rng.randint(1, min(3, len(self.group_names))))
                terms.append(prefix + self.rng.choice(["distinct", "種類"]) + "(" + ", ".join(chosen) + ")")
                for name in chosen:
                    for p in self.group_names[name]:
                        when_held[p] = max(when_held.get(p, 0), weight)
            else:
                name = self.rng.choice(sorted(self.names))
                terms.append(prefix + name)
                for p in self.names[name]:
                    per_card[p] = max(per_card.get(p, 0), weight)
        if not per_card and not when_held:
            name = self.rng.choice(sorted(self.names))
            terms.append(name)
            for p in self.names[name]:
                per_card[p] = 1

        def value(taken):
            return (sum(w * taken[p] for p, w in per_card.items())
                    + sum(w for p, w in when_held.items() if taken[p] > 0) + constant)
        return " + ".join(terms), value

    def comparison(self):
        if self.rng.random() < 0.25:
            needs, texts = [], []
            for _ in range(self.rng.randint(1, 4)):
                chosen = self.rng.sample(sorted(self.names), self.rng.randint(1, 2))
                count = self.rng.randint(0, 2)
                greater = self.rng.random() < 0.3
                texts.append("+".join(chosen) + (" > " if greater else " >= ") + str(count))
                needs.append((sorted({p for n in chosen for p in self.names[n]}), count + greater))
            word = self.rng.choice(["apart", "別々"])
            self.comparisons += 2 ** len(needs) - 1
            return f"{word}({', '.join(texts)})", lambda t, needs=needs: met_apart(needs, t)
        self.comparisons += 1
        left, f = self.side()
        right, g = self.side() if self.rng.random() < 0.4 else (str(self.rng.randint(0, 5)), None)
        sign = self.rng.choice([">=", "<=", "=", "!=", ">", "<"])
        holds = {">=": lambda a, b: a >= b, "<=": lambda a, b: a <= b, "=": lambda a, b: a == b,
                 "!=": lambda a, b: a != b, ">": lambda a, b: a > b, "<": lambda a, b: a < b}[sign]
        constant = int(right) if g is None else None
        return (f"{left} {sign} {right}",
                lambda t: holds(f(t), g(t) if g is not None else constant))

    def within_limits(self):
        """A condition of at most 16 comparisons (a set of an apart's needs being one) and 256
        characters, the program's limits."""
        while True:
            self.comparisons = 0
            text, holds = self.condition()
            if self.comparisons <= 16 and len(text) <= 256:
                return text, holds

    def condition(self, depth=0):
        choice = self.rng.randint(0, 2 if depth >= 2 else 4)
        if choice <= 2:
            return self.comparison()
        a, f = self.condition(depth + 1)
        b, g = self.condition(depth + 1)
        if choice == 3:
            return f"({a}) & ({b})", lambda t: f(t) and g(t)
        return f"({a}) | ({b})", lambda t: f(t) or g(t)


def check_random(trials):
    rng = random.Random(41)
    checked = 0
    for trial in range(trials):
        deck = [rng.randint(6, 14) for _ in KINDS]
        deck[0] += 40 - sum(deck) if sum(deck) < 40 else 0
        groups = []
        left = list(deck)
        for i in range(rng.randint(1, 4)):
            kind = rng.randrange(len(KINDS))
            count = rng.randint(0, min(3, left[kind]))
            left[kind] -= count
            groups.append((f"G{i}", count, KINDS[kind]))
        members = [g[0] for g in groups] + KINDS
        roles = []
        for r in range(rng.randint(0, 2)):
            pool = [g[0] for g in groups] if rng.random() < 0.6 else members
            roles.append((f"R{r}", rng.sample(pool, rng.randint(1, min(3, len(pool))))))
        maker = Maker(rng, groups, roles)
        conditions = [maker.within_limits() for _ in range(4)]
        hands = [rng.randint(1, 7), 5]
        arguments = ["--deck", ",".join(map(str, deck)), "--hand", ",".join(map(str, hands)),
                     "--format", "json"]
        for name, count, kind in groups:
            arguments += ["--group", f"{name}={count}@{kind}"]
        for name, role_members in roles:
            arguments += ["--role", f"{name}={','.join(role_members)}"]
        for text, _ in conditions:
            arguments += ["--when", text]
        tables = json.loads(run(arguments).stdout)
        parts = left + [count for _, count, _ in groups]
        for table, hand in zip(tables, hands):
            for (text, holds), result in zip(conditions, table["results"]):
                expected = count_here(parts, hand, holds)
                assert result["hands"] == expected, (trial, arguments, text, hand, result, expected)
                checked += 1
    return checked


def check_too_costly():
    """A count that would take more work than --max-work allows is refused, after the tables
    before it, written whole: one line naming the condition, the deck and the hand, status 3, in
    both languages and in JSON. The costliest count that a search found, over 16 groups of 3
    cards at a hand of 20, is answered at the default bound."""
    groups = [a for i in range(16) for a in ("--group", f"G{i}=3@{KINDS[i % 4]}")]
    condition = ("1*traps+1*G1+spells!=high_level+low_level+G3+G13+0&1*G7+G5+3*G15+G14>1*G15+2*G0+3|"
                 "distinct(G8,G7,G14,G1,G12,G11,G3)!=5|G7+G11+2*G8<=G1+2*G6+G15+G0+0&"
                 "2*G4+1*traps<=G9+high_level+3|2*spells+G0+2*traps+G13<=2*high_level+2*G10+2*G1+2|"
                 "1*G3+G14+G11<=1*G2+1")
    arguments = ["--deck", "15,15,15,15", *groups, "--when", "traps>=1", "--when", condition,
                 "--hand", "5,20"]
    answered = run([*arguments, "--format", "csv"])
    rows = list(csv.DictReader(io.StringIO(answered.stdout.decode("ascii"))))
    assert [(r["hand"], r["condition"]) for r in rows] == [
        ("5", "traps>=1"), ("5", condition), ("20", "traps>=1"), ("20", condition)], rows
    arguments += ["--max-work", "120000000"]
    english = program_run.ENGLISH
    done = run([*arguments, "--format", "csv"], status=3, env=english)
    rows = list(csv.DictReader(io.StringIO(done.stdout.decode("ascii"))))
    assert [(r["hand"], r["condition"]) for r in rows] == [("5", "traps>=1"), ("5", condition)], rows
    assert done.stderr == (f"zanberg: in --when '{condition}': too costly to count for a hand of 20 "
                           "out of the deck 15,15,15,15 (a count takes at most 120000000 steps; "
                           "fewer names, comparisons or cards in the hand cost less)\n").encode(), done.stderr
    done = run(["-u", *arguments], status=3, env={**english, "LANG": "ja_JP.UTF-8"})
    assert done.stderr == (f"zanberg: --when 「{condition}」：手札20枚（デッキ 15,15,15,15）では計算が"
                           "多すぎます（1回の計算は120000000ステップまで。名前、比較、手札の枚数を減らすと"
                           "軽くなります）\n").encode(), done.stderr.decode()
    # JSON is whole: its array closed after the tables before the refusal.
    done = run([*arguments, "--format", "json"], status=3, env=english)
    assert [table["hand"] for table in json.loads(done.stdout)] == [5], done.stdout
    done = run([*arguments, "--format", "jsonl"], status=3, env=english)
    assert [table["hand"] for table in map(json.loads, done.stdout.splitlines())] == [5], done.stdout
    fault = json.loads(done.stderr)["error"]
    assert {k: fault[k] for k in ("option", "index", "value", "column", "problem")} == {
        "option": "--when", "index": 2, "value": condition, "column": None,
        "problem": "too costly to count for a hand of 20 (a count takes at most 120000000 steps; "
                   "fewer names, comparisons or cards in the hand cost less)"}, fault


def check_given():
    """--given: every row counted among the hands that meet it, its figures of those hands, in
    every format; the same as the hands of the row and the given together, of the given's."""
    deck = ["--deck", "4,12,14,10", "--group", "A=3@low_level", "--group", "D=2@spells"]
    # The example: a trap when the starter A is in the hand, going first and second.
    rows = list(csv.DictReader(io.StringIO(run(
        deck + ["--given", "A>=1", "--when", "traps>=1", "--hand", "5,6", "--format", "csv"]
    ).stdout.decode("ascii"))))
    assert [(r["hands"], r["given"], r["given_hands"], r["percent"], r["once_in"]) for r in rows] == [
        ("160335", "A>=1", "222111", "72.1869", "1.4"),
        ("1215831", "A>=1", "1513596", "80.3273", "1.2")], rows
    text = run(["-u", *deck, "--given", "A>=1", "--when", "traps>=1"]).stdout.decode("utf-8")
    assert "\n条件：A>=1 のとき（222111通り）\n" in text and "160335  72.1869" in text, text
    # Random givens and rows against the two counts of each, and a tally among the given's hands
    # against its values counted apart; JSON, JSON Lines and CSV the same figures.
    rng = random.Random(53)
    names = ["A", "D", "traps", "spells", "monsters", "初動"]
    both = deck + ["--role", "初動=A,D"]
    for _ in range(12):
        given = f"{rng.choice(names)}{rng.choice(['>=', '<=', '='])}{rng.randint(0, 3)}"
        when = f"{rng.choice(names)}{rng.choice(['>=', '<', '!='])}{rng.randint(0, 3)}"
        hand = str(rng.randint(1, 12))
        asked = both + ["--given", given, "--when", when, "--tally", "traps", "--hand", hand]
        table = json.loads(run(asked + ["--format", "json"]).stdout)[0]
        plain = json.loads(run(both + ["--when", given, "--when", f"({when}) & ({given})",
                                       "--hand", hand, "--format", "json"]).stdout)[0]
        whole, hands = (r["hands"] for r in plain["results"])
        assert table["given"] == {"condition": given, "hands": whole}, table
        (row,) = table["results"]
        assert row["hands"] == hands, (asked, row, plain)
        expected = None if whole == 0 else float(round_half_even(Fraction(hands * 100, whole), 4))
        assert row["percent"] == expected, (asked, row)
        values = [json.loads(run(both + ["--when", f"traps={v} & ({given})", "--hand", hand,
                                         "--format", "json"]).stdout)[0]["results"][0]["hands"]
                  for v in range(len(table["tallies"][0]["values"]))]
        assert [v["hands"] for v in table["tallies"][0]["values"]] == values, (asked, table)
        mean = None if whole == 0 else Fraction(sum(v * n for v, n in enumerate(values)), whole)
        shown = table["tallies"][0]["mean"]
        assert shown == (None if mean is None else
                         f"{mean.numerator}" + ("" if mean.denominator == 1 else f"/{mean.denominator}")), (asked, shown)
        assert json.loads(run(asked + ["--format", "jsonl"]).stdout) == table
        csv_rows = list(csv.DictReader(io.StringIO(run(asked + ["--format", "csv", "-u"]).stdout.decode())))
        assert csv_rows[0]["given_hands"] == str(whole) and csv_rows[0]["hands"] == str(hands), csv_rows
    # No hand meets the given: empty figures, never a division by zero.
    empty = json.loads(run(deck + ["--given", "A>=4", "--when", "traps>=1", "--tally", "traps",
                                   "--format", "json"]).stdout)[0]
    assert empty["given"]["hands"] == 0 and empty["results"][0]["percent"] is None, empty
    assert empty["tallies"][0]["mean"] is None and empty["tallies"][0]["mean_decimal"] is None, empty
    text = run(["-u", *deck, "--given", "A>=4", "--when", "traps>=1"]).stdout.decode("utf-8")
    assert "\ntraps>=1         0    なし        なし\n" in text, text


def main():
    check_given()
    check_too_costly()
    check_example()
    check_example_tallies()
    check_random_tallies(30)
    checked = check_random(40)
    print(f"roles, weights, both sides, distinct and apart: {checked} counts as made here")


if __name__ == "__main__":
    main()
