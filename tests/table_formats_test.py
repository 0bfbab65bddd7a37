#!/usr/bin/env python3
"""The command line's JSON and CSV, parsed, against exact arithmetic done here.

Usage: table_formats_test.py [EMULATOR...] ZANBERG. For a table of decks and hand sizes (a kind of 0, hands
of 1 and 20 cards among them) the program's JSON is parsed and every count, percentage and
once-in figure is compared with math.comb and exact fractions rounded half to even; the CSV
must hold the same rows. Then all the decks and hand sizes in one run: one CSV, one JSON array.
"""
import csv
import io
import json
from fractions import Fraction
from math import comb

import program_run
from exact_figures import round_half_even

DECKS = [(4, 12, 14, 10), (0, 20, 20, 0), (20, 0, 20, 20), (0, 0, 40, 0), (15, 15, 15, 15)]
HANDS = [1, 5, 6, 7, 20]
SUMMARY = ["monsters_only", "no_summonable_monster", "spells_only", "traps_only", "no_monster",
           "one_of_each"]
# The Japanese name that JSON gives each result beside its id.
NAMES = dict(zip(SUMMARY, ["モンスターのみ", "召喚できるモンスターなし", "魔法カードのみ",
                           "罠カードのみ", "モンスターなし", "モンスター・魔法・罠が各1枚以上"]))


def run(*arguments):
    return program_run.run(arguments).stdout.decode("utf-8")


def expected_rows(deck, n):
    high, low, spells, traps = deck
    monsters = high + low
    splits = [(m, s, n - m - s) for m in range(n, -1, -1) for s in range(n - m, -1, -1)]
    split_hands = {f: comb(monsters, f[0]) * comb(spells, f[1]) * comb(traps, f[2]) for f in splits}
    summary = [comb(monsters, n), comb(high + spells + traps, n), comb(spells, n), comb(traps, n),
               comb(spells + traps, n),
               sum(h for f, h in split_hands.items() if min(f) > 0)]
    rows = list(zip(SUMMARY, summary))
    rows += [(f"{m}-{s}-{t}", split_hands[(m, s, t)]) for m, s, t in splits]
    return rows


HEADER = ["high_level", "low_level", "spells", "traps", "hand", "result", "hands", "all_hands",
          "percent", "once_in"]


def check_table(deck, n, document, lines):
    """Checks one table's JSON object and CSV lines; returns the results checked."""
    all_hands = comb(sum(deck), n)
    assert document["deck"] == dict(zip(
        ["high_level", "low_level", "spells", "traps", "size"], [*deck, sum(deck)]))
    assert document["hand"] == n and document["all_hands"] == all_hands, document
    rows = expected_rows(deck, n)
    assert len(document["results"]) == len(rows) == 6 + (n + 1) * (n + 2) // 2
    assert len(lines) == len(rows)
    for (name, hands), result, line in zip(rows, document["results"], lines):
        where = (deck, n, name)
        percent = round_half_even(Fraction(100 * hands, all_hands), 4)
        once_in = round_half_even(Fraction(all_hands, hands), 1) if hands else None
        assert result["result"] == name and result["hands"] == hands, (where, result)
        m, s, t = name.split("-") if "-" in name else (None,) * 3
        assert result["name"] == NAMES.get(name, f"モンスター{m}・魔法{s}・罠{t}"), (where, result)
        assert f"{result['percent']:.4f}" == percent, (where, result)
        assert (None if result["once_in"] is None else f"{result['once_in']:.1f}") == once_in, (where, result)
        assert line == [*map(str, deck), str(n), name, str(hands), str(all_hands), percent,
                        once_in or ""], (where, line)
    return len(rows)


def main():
    checked = 0
    # Each deck and hand size in a run of its own; the module, which starts slowly under node,
    # has them all checked in the one run below.
    for deck in [] if program_run.MODULE else DECKS:
        for n in HANDS:
            arguments = ["--deck", ",".join(map(str, deck)), "--hand", str(n)]
            documents = json.loads(run(*arguments, "--format", "json"))
            assert isinstance(documents, list) and len(documents) == 1, documents
            table = list(csv.reader(io.StringIO(run(*arguments, "--format", "csv"))))
            assert table[0] == HEADER, table[0]
            checked += check_table(deck, n, documents[0], table[1:])
    # Every deck and hand size in one run, deck by deck, each deck's hand sizes in order.
    arguments = [word for deck in DECKS for word in ("--deck", ",".join(map(str, deck)))]
    arguments += ["--hand", ",".join(map(str, HANDS))]
    documents = json.loads(run(*arguments, "--format", "json"))
    table = list(csv.reader(io.StringIO(run(*arguments, "--format", "csv"))))
    assert table[0] == HEADER and len(documents) == len(DECKS) * len(HANDS)
    at = 1
    for i, (deck, n) in enumerate((deck, n) for deck in DECKS for n in HANDS):
        size = 6 + (n + 1) * (n + 2) // 2
        checked += check_table(deck, n, documents[i], table[at:at + size])
        at += size
    assert at == len(table)
    check_description()
    check_json_lines()
    check_japanese_csv()
    print(f"{checked} results checked")


def check_japanese_csv():
    """--format csv-ja: the CSV's figures, its header and the results' names in Japanese, in
    UTF-8 and in CP932 alike; the conditions' own text as it was given."""
    arguments = ["--deck", "4,12,14,10", "--hand", "5,6"]
    plain = list(csv.reader(io.StringIO(run(*arguments, "--format", "csv"))))
    japanese = list(csv.reader(io.StringIO(run("-u", *arguments, "--format", "csv-ja"))))
    assert japanese[0] == ["上級モンスター", "下級モンスター", "魔法", "罠", "手札", "結果", "手札の数",
                           "全部の手札の数", "確率％", "何回に一回"], japanese[0]

    def name(result):
        if result in NAMES:
            return NAMES[result]
        monsters, spells, traps = result.split("-")
        return f"モンスター{monsters}・魔法{spells}・罠{traps}"
    assert len(japanese) == len(plain)
    for ours, theirs in zip(japanese[1:], plain[1:]):
        assert ours == theirs[:5] + [name(theirs[5])] + theirs[6:], (ours, theirs)
    cp932 = program_run.run(["--cp932", *arguments, "--format", "csv-ja"]).stdout.decode("cp932")
    assert list(csv.reader(io.StringIO(cp932))) == japanese
    conditions = ["--group", "初動=3@low_level", "--when", "初動>=1", "--tally", "初動", "--given", "spells>=1"]
    header = next(csv.reader(io.StringIO(run("-u", *arguments, *conditions, "--format", "csv-ja"))))
    assert header == ["上級モンスター", "下級モンスター", "魔法", "罠", "グループ", "手札", "条件", "数えるもの",
                      "枚数", "手札の数", "その枚数以上の手札の数", "全部の手札の数", "前提の条件",
                      "前提を満たす手札の数", "確率％", "何回に一回", "その枚数以上の確率％",
                      "その枚数以上は何回に一回", "平均", "分散", "標準偏差"], header


def check_description():
    """--describe: what the tables take and how they name things, for a program such as
    the page, which holds none of it; with a deck, the sizes of its combinations."""
    described = json.loads(run("--describe"))
    assert described["kinds"] == [
        {"id": "high_level", "name": "上級モンスター", "group": True, "counts": ["high_level"]},
        {"id": "low_level", "name": "下級モンスター", "group": True, "counts": ["low_level"]},
        {"id": "spells", "name": "魔法", "group": True, "counts": ["spells"]},
        {"id": "traps", "name": "罠", "group": True, "counts": ["traps"]},
        {"id": "monsters", "name": "モンスター", "group": False,
         "counts": ["high_level", "low_level"]},
    ], described
    assert described["limits"] == {"deck": [40, 60], "hand": [1, 20], "groups": 16, "list_cards": 28, "roles": 8,
                                   "name": 32, "condition": 256, "comparisons": 16,
                                   "weight": [1, 3], "needs": 4, "combinations": 10000,
                                   "work": 5000000000, "conditions": 64, "tallies": 16,
                                   "stages": 4, "samples": 100}, described
    assert described["hands"] == {"first": 5, "second": 6}, described
    assert described["results"] == [{"id": id, "name": NAMES[id]} for id in SUMMARY], described
    assert described["splits"] == "モンスター・魔法・罠", described
    assert described["columns"] == {"result": "結果", "hands": "手札の数", "percent": "確率％",
                                    "once_in": "何回に一回", "condition": "条件"}, described
    grammar = described["grammar"]
    assert grammar["and"] == {"sign": "&", "words": ["and", "かつ"]}, grammar
    assert grammar["or"] == {"sign": "|", "words": ["or", "または"]}, grammar
    assert grammar["not"] == {"sign": "!", "words": ["not"]}, grammar
    assert grammar["distinct"] == {"words": ["distinct", "種類"]}, grammar
    assert grammar["apart"] == {"words": ["apart", "別々"]}, grammar
    assert grammar["opening"] == {"words": ["opening", "初手"]}, grammar
    assert grammar["by"] == {"words": ["by", "まで"]}, grammar
    assert grammar["name"] == ["「", "」"], grammar
    assert grammar["weight"] == ["*", "×"], grammar
    assert [r["sign"] for r in grammar["relations"]] == [">=", "<=", "=", "!=", ">", "<"], grammar
    assert grammar["relations"][0] == {"id": "at_least", "sign": ">=", "reading": "枚以上"}, grammar
    assert [r["id"] for r in grammar["relations"]] == ["at_least", "at_most", "equal", "not_equal",
                                                       "greater", "less"], grammar
    assert described["formats"] == ["text", "csv", "json", "jsonl", "list", "csv-ja"], described
    assert "decks" not in described, described
    # Full-width forms fold as everywhere else; "①" is no count.
    with_decks = json.loads(run("--deck", "４,12,14,10", "--deck", "4,12,10-15,10", "--describe",
                                "--format", "jsonl"))
    whole = {"high_level": [4, 4], "low_level": [12, 12], "spells": [14, 14], "traps": [10, 10]}
    assert with_decks["decks"] == [
        {"size": [40, 40], "counts": whole, "left_out": []},
        {"size": [36, 41], "counts": {**whole, "spells": [10, 15]}, "left_out": [
            {"deck": {"high_level": 4, "low_level": 12, "spells": s, "traps": 10, "size": 26 + s},
             "groups": [], "text": f"デッキ：上級モンスター4枚、下級モンスター12枚、魔法{s}枚、罠10枚"
                                   f"（計{26 + s}枚）：40枚から60枚ではないので省きました"}
            for s in range(10, 14)]}], with_decks
    # The groups and roles as the program reads them, a kind by its Japanese name or a
    # full-width at sign, a range by its wave dash; the combinations whose groups overfill a
    # kind named as the text table names them.
    with_groups = json.loads(run("--deck", "4,12,14,10-11", "--group", "初動=1〜3@下級モンスター",
                                 "--group", "B=11＠traps", "--role", "R=初動,B", "--when", "R>=1",
                                 "--describe"))
    assert with_groups["groups"] == [{"name": "初動", "count": [1, 3], "kind": "low_level"},
                                     {"name": "B", "count": [11, 11], "kind": "traps"}], with_groups
    assert with_groups["roles"] == [{"name": "R", "members": ["初動", "B"]}], with_groups
    left_out = with_groups["decks"][0]["left_out"]
    assert [(d["deck"]["traps"], [g["count"] for g in d["groups"]]) for d in left_out] == [
        (10, [1, 11]), (10, [2, 11]), (10, [3, 11])], left_out
    assert left_out[0]["text"].endswith("、B（罠11枚）：罠のグループがデッキの10枚を超えるので省きました"), left_out
    refused = program_run.run(["--deck", "①,12,14,10", "--describe"], status=2)
    assert json.loads(refused.stderr)["error"]["option"] == "--deck", refused.stderr


def check_json_lines():
    """--format jsonl: a line for each table, each the object of --format json's array."""
    for arguments in [("--deck", "4,12,14,10", "--hand", "5,6"),
                      ("--deck", "4,12,14,10", "--group", "A=1-3@low_level", "--when", "A>=1",
                       "--when", "traps=0", "--hand", "1,20")]:
        lines = run(*arguments, "--format", "jsonl")
        documents = json.loads(run(*arguments, "--format", "json"))
        assert lines.endswith("\n") and lines.count("\n") == len(documents), lines
        assert [json.loads(line) for line in lines.splitlines()] == documents, arguments


if __name__ == "__main__":
    main()
