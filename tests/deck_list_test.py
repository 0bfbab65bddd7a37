#!/usr/bin/env python3
"""The deck as the player writes it: --list FILE against the same deck given by --deck, --group
and --role, in UTF-8, UTF-8 with a byte order mark and CR LF, and CP932, from a file and from
standard input; names in 「」; and each fault of a list, GNU style, in English, in Japanese and
as JSON.

Usage: deck_list_test.py [EMULATOR...] ZANBERG
"""
import csv
import io
import json
import os
import subprocess
import tempfile

import program_run


def run(arguments, status=0, env=None, **more):
    return program_run.run(arguments, status, env=program_run.ENGLISH if env is None else env,
                           **more)


LIST = """# 私のデッキ
3 鋼の斥候 @下級モンスター 初動
2x 古き竜 @low_level 初動 展開
3枚 天の導き @spells 展開
11 @魔法
3 妨害・甲 @traps 妨害
3 妨害・乙 @罠 妨害

2× 妨害・丙 @traps 妨害
2 @traps
4 @上級モンスター
7 @low_level
"""
SAME = ["--deck", "4,12,14,10", "--group", "鋼の斥候=3@下級モンスター", "--group", "古き竜=2@low_level",
        "--group", "天の導き=3@spells", "--group", "妨害・甲=3@traps", "--group", "妨害・乙=3@罠",
        "--group", "妨害・丙=2@traps", "--role", "初動=鋼の斥候,古き竜", "--role", "展開=古き竜,天の導き",
        "--role", "妨害=妨害・甲,妨害・乙,妨害・丙"]
ASK = ["--when", "初動>=1 & 展開>=1", "--when", "apart(初動>=1, 展開>=1)",
       "--when", "「古き竜」>=1 | 鋼の斥候 = 2", "--when", "distinct(妨害)>=2", "--tally", "traps",
       "--hand", "5,6"]


def written(directory, name, data):
    path = os.path.join(directory, name)
    with open(path, "wb") as file:
        file.write(data)
    return path


def check_same_tables(directory):
    encodings = {
        "utf-8": LIST.encode("utf-8"),
        "bom-crlf": b"\xef\xbb\xbf" + LIST.replace("\n", "\r\n").encode("utf-8"),
        "cp932": LIST.encode("cp932"),
    }
    for form in ["text", "csv", "json", "jsonl"]:
        expected = run(SAME + ASK + ["--format", form]).stdout
        for name, data in encodings.items():
            path = written(directory, f"deck-{name}.txt", data)
            got = run(["--list", path] + ASK + ["--format", form]).stdout
            assert got == expected, (form, name, got[:300], expected[:300])
        # From standard input.
        done = subprocess.run([*program_run.PROGRAM, "--list", "-", *ASK, "--format", form],
                              input=encodings["cp932"], capture_output=True, check=False)
        assert done.returncode == 0 and done.stdout == expected, (form, done.stderr)
    # A role of --role joins those of the list, over its names.
    path = written(directory, "deck.txt", LIST.encode("utf-8"))
    both = json.loads(run(["--list", path, "--role", "鋼=鋼の斥候", "--when", "鋼>=1", "--format",
                           "json"]).stdout)[0]
    assert [r["name"] for r in both["roles"]] == ["初動", "展開", "妨害", "鋼"], both["roles"]
    # Names and roles of the longest length are taken.
    path_long = written(directory, "long.txt", ("37 @traps\n3 " + "竜" * 32 + " @spells " + "妨" * 32 +
                                                "\n").encode("utf-8"))
    long = json.loads(run(["--list", path_long, "--when", "妨" * 32 + ">=1", "--format", "json"]).stdout)[0]
    assert long["roles"] == [{"name": "妨" * 32, "members": ["竜" * 32]}], long
    # A range of a kind without a line without a name grows the deck: 39 cards are left out.
    path_grows = written(directory, "grows.txt", "38 @traps\n1-3 竜 @spells 妨害\n".encode("utf-8"))
    rows = run(["--list", path_grows, "--when", "妨害>=1", "--format", "csv", "-u"]).stdout.decode()
    tables, _, best = rows.partition("\n\n")
    assert [row.split(",")[:4] for row in tables.splitlines()[1:]] == [["0", "0", "2", "38"],
                                                                        ["0", "0", "3", "38"]], rows
    # After a blank line, the best combination: the three dragons.
    assert best == "best,hand,high_level,low_level,spells,traps,groups,percent\n" \
                   "妨害>=1,5,0,0,3,38,竜=3@spells,33.0206\n", rows
    # Without a condition, the standard results of the list's deck.
    for form in ["text", "csv", "json"]:
        assert run(["--list", path, "--hand", "5,6", "--format", form]).stdout == \
            run(["--deck", "4,12,14,10", "--hand", "5,6", "--format", form]).stdout, form


# Each fault: the list, the line and column, and the English problem.
FAULTS = [
    ("3 鋼の斥候 下級モンスター\n", 1, 15, "no @KIND and no heading above: COUNT NAME @KIND, such as "
     "3 鋼の斥候 @low_level, or a heading of the kind, such as 【下級モンスター】, above the line"),
    ("3 竜 @dragons\n", 1, 6, "unknown kind 'dragons': high_level, low_level, spells or traps"),
    ("x 竜 @traps\n", 1, 1, "a count of copies from 0 to 60, or a range such as 1-3, before the name "
     "or after it: 3 鋼の斥候, 鋼の斥候 ×3"),
    ("61 竜 @traps\n", 1, 1, "a count of copies from 0 to 60, or a range such as 1-3, before the name "
     "or after it: 3 鋼の斥候, 鋼の斥候 ×3"),
    ("3 " + "竜" * 33 + " @traps\n", 1, 3, "a name of at most 32 characters"),
    ("40 @traps\n3 竜 @spells " + "妨" * 33 + "\n", 2, 13,
     "invalid role '" + "妨" * 33 + "': a letter, then letters, digits, '_' or '・', at most 32"),
    ("# the deck\n3 竜 @traps\n2 竜 @spells\n", 3, 6, "'竜' is of traps on line 2: a card is of one kind"),
    ("40 @traps\n3 @spells 妨害\n", 2, 11, "a line without a name counts cards only as their kind: it plays no role"),
    ("30 @traps\n", 0, 0, "a deck of 30 cards: a deck holds 40 to 60"),
    # Ranges that make the deck too small: its sizes.
    ("30 @traps\n1-3 竜 @spells\n", 0, 0, "the deck holds 31 to 33 cards: a deck holds 40 to 60"),
    ("38 @traps\n1-1 竜 @spells\n", 0, 0, "the deck holds 39 cards: a deck holds 40 to 60"),
    ("40 @traps\n3 竜 @spells 1x\n", 2, 13, "invalid role '1x': a letter, then letters, digits, '_' or '・', at most 32"),
    # A name as it prints: no control character, which would reach a terminal or a CSV as one.
    ("1 竜\x1b[31m @spells\n39 @traps\n", 1, 4, "a control character (U+001B) in a card's name"),
    ("1 A\x00B @spells\n39 @traps\n", 1, 4, "a control character (U+0000) in a card's name"),
    ("1 A\x7fB @spells\n39 @traps\n", 1, 4, "a control character (U+007F) in a card's name"),
    ("1 古き\u0085竜 @spells\n39 @traps\n", 1, 5, "a control character (U+0085) in a card's name"),
    # Nor a word of the conditions, as a card or as a role.
    ("1 monsters @spells\n39 @traps\n", 1, 3, "the card name 'monsters' is a word of the conditions"),
    ("1 魔法 @spells\n39 @traps\n", 1, 3, "the card name '魔法' is a word of the conditions"),
    ("1 竜 @spells and\n39 @traps\n", 1, 13, "the role 'and' is a word of the conditions"),
]


def check_names_in_csv(directory):
    """A list's names read back from CSV: a name with a blank, "=", "@" or "," in 「」 in the
    groups and roles fields, and a field with a comma quoted, so that every row has the
    header's fields."""
    path = written(directory, "names.txt", "1 A,B @spells 初動\n2 古き 竜 @spells 初動\n37 @traps\n".encode("utf-8"))
    out = run(["--list", path, "--when", "初動>=1", "--format", "csv", "-u"]).stdout.decode()
    rows = list(csv.reader(io.StringIO(out)))
    assert {len(row) for row in rows} == {len(rows[0])}, rows
    record = dict(zip(rows[0], rows[1]))
    assert record["groups"] == "「A,B」=1@spells 「古き 竜」=2@spells", record
    assert record["roles"] == "初動=「A,B」,「古き 竜」", record
    # The groups field read back by --group: a name in 「」 holds blanks and commas, as the
    # list's did; the same figures.
    groups = [w for g in ["「A,B」=1@spells", "「古き 竜」=2@spells"] for w in ("--group", g)]
    again = run(["--deck", "0,0,3,37", *groups, "--when", "「A,B」+「古き 竜」>=1", "--format", "csv", "-u"]).stdout.decode()
    by_list = run(["--list", path, "--when", "「A,B」+「古き 竜」>=1", "--format", "csv", "-u"]).stdout.decode()
    figures = lambda text: [r[-4:] for r in csv.reader(io.StringIO(text))]
    assert figures(again) == figures(by_list), (again, by_list)
    assert dict(zip(*list(csv.reader(io.StringIO(again)))[:2]))["groups"] == record["groups"], again
    # "@" and "=" inside the brackets are the name's.
    odd = run(["--deck", "0,0,3,37", "--group", "「x@y=z」=2@spells", "--when", "「x@y=z」>=1", "--format", "json"]).stdout
    plainly = run(["--deck", "0,0,3,37", "--group", "xyz=2@spells", "--when", "xyz>=1", "--format", "json"]).stdout
    assert json.loads(odd)[0]["groups"][0]["name"] == "x@y=z", odd
    assert json.loads(odd)[0]["results"][0]["hands"] == json.loads(plainly)[0]["results"][0]["hands"], odd
    for bad, column in [("「」=1@spells", 2), ("「 」=1@spells", 2), ("「a\tb」=1@spells", 3), ("「かつ」=1@spells", 2)]:
        fault = json.loads(run(["--deck", "0,0,3,37", "--group", bad, "--when", "spells>=1", "--format", "json"],
                               status=2).stderr)["error"]
        assert fault["option"] == "--group" and fault["column"] == column, (bad, fault)


def check_faults(directory):
    for data, line, column, problem in FAULTS:
        path = written(directory, "bad.txt", data.encode("utf-8"))
        where = "bad.txt" if line == 0 else f"bad.txt:{line}" if column == 0 else f"bad.txt:{line}:{column}"
        done = run(["--list", path, "--when", "traps>=1"], status=2)
        message = done.stderr.decode("cp932").rstrip("\n")
        assert message == f"zanberg: {path.replace('bad.txt', '')}{where}: {problem}", (message, where)
        assert done.stdout == b"" and message.count("\n") == 0, done
        japanese = run(["--list", path, "--when", "traps>=1"], status=2,
                       env={**program_run.ENGLISH, "LANG": "ja_JP.UTF-8"}).stderr.decode("utf-8")
        assert japanese.startswith(f"zanberg: {path.replace('bad.txt', '')}{where}: ") and \
            any(ord(c) > 0x3000 for c in japanese.split(": ", 2)[-1]), japanese
        fault = json.loads(run(["--list", path, "--when", "traps>=1", "--format", "json"],
                               status=2).stderr)["error"]
        assert fault["file"] == path and fault["option"] == "--list", fault
        assert fault["line"] == (line or None) and fault["column"] == (column or None), fault
        assert fault["problem"] == problem, fault
        place = "" if line == 0 else f"line {line}" if column == 0 else f"line {line}, column {column}"
        assert fault["place"] == place, fault
        fault = json.loads(run(["--list", path, "--when", "traps>=1", "--format", "json"], status=2,
                               env={**program_run.ENGLISH, "LANG": "ja_JP.UTF-8"}).stderr)["error"]
        place = "" if line == 0 else f"{line}行目" if column == 0 else f"{line}行目{column}文字目"
        assert fault["place"] == place, fault
    # A line too long, and a list too large, which is read no further than a byte past 1 MiB.
    path = written(directory, "bad.txt", b"40 @traps\n3 " + "竜".encode() * 300 + b" @spells\n")
    message = run(["--list", path, "--when", "traps>=1"], status=2).stderr.decode("cp932")
    assert message.endswith("bad.txt:2:257: a line of more than 256 characters\n"), message
    path = written(directory, "bad.txt", b"40 @traps\n" + b"# comment\n" * 110000)
    message = run(["--list", path, "--when", "traps>=1"], status=2).stderr.decode("cp932")
    assert message.endswith("bad.txt: a list of more than 1048576 bytes\n"), message
    # Bytes that are neither UTF-8 nor CP932, on the second line.
    path = written(directory, "bad.txt", b"40 @traps\n3 \x81\x39 @spells\n")
    message = run(["--list", path, "--when", "traps>=1"], status=2).stderr.decode("cp932")
    assert message.endswith("bad.txt:2:3: the byte 0x81 is neither UTF-8 nor Shift_JIS (CP932)\n"), message
    # A file that cannot be read: status 1, the system's words.
    missing = os.path.join(directory, "missing.txt")
    message = run(["--list", missing, "--when", "traps>=1"], status=1).stderr.decode("cp932")
    assert message == f"zanberg: {missing}: No such file or directory\n", message
    # With --deck or --group, or twice.
    path = written(directory, "deck.txt", LIST.encode("utf-8"))
    for extra in (["--deck", "4,12,14,10"], ["--group", "A=1@traps"], ["--list", path]):
        run(["--list", path, *extra, "--when", "traps>=1"], status=2)


# Names as --group takes them too, of every script that CP932 writes, with the middle dot.
NAME_PARTS = ["鋼", "斥候", "ドラゴン", "まもり", "Blue", "eyes", "Ωμεγα", "Дракон", "・", "7", "_"]


def random_list(rng):
    """A random list and the same deck as --deck, --group and --role arguments."""
    kinds = ["high_level", "low_level", "spells", "traps"]
    japanese = ["上級モンスター", "下級モンスター", "魔法", "罠"]
    unnamed = [rng.randint(8, 14) for _ in kinds]
    lines, groups, roles, used = [], [], {}, set()
    for _ in range(rng.randint(1, 8)):
        name = rng.choice(NAME_PARTS[:8]) + "".join(rng.choice(NAME_PARTS) for _ in range(rng.randint(0, 2)))
        if name in used:
            continue
        used.add(name)
        kind = rng.randrange(4)
        low = rng.randint(0, 3)
        count = f"{low}-{low + rng.randint(1, 2)}" if rng.random() < 0.2 else str(low)
        word = rng.choice([kinds[kind], japanese[kind]])
        suffix = rng.choice(["", "x", "×", "枚"])
        mine = rng.sample(["初動", "展開", "妨害"], rng.randint(0, 2))
        lines.append(f"{count}{suffix} {name} @{word} {' '.join(mine)}".rstrip())
        groups.append((name, count, word, kind, low))
        for role in mine:
            roles.setdefault(role, []).append(name)
    # Now and then a kind's line without a name holds a range too: the deck's count is then one.
    ranged = rng.randrange(4) if rng.random() < 0.4 else None
    for kind in range(4):
        count = f"{unnamed[kind]}-{unnamed[kind] + 1}" if kind == ranged else str(unnamed[kind])
        lines.append(f"{count} @{kinds[kind]}")
        if rng.random() < 0.3:
            lines.append("")
            lines.append("# a comment")
    rng.shuffle(lines)
    deck = list(unnamed)
    for _, _, _, kind, low in groups:
        deck[kind] += low
    # The groups and the roles in the order of the shuffled list, each role's members too.
    by_name = {group[0]: group for group in groups}
    in_order, order, members = [], [], {}
    for line in lines:
        if "@" not in line or line.startswith("#"):
            continue
        before, after = line.split(" @")
        name = before.split(" ", 1)[1] if " " in before else ""
        if not name:
            continue
        in_order.append(by_name[name])
        for role in after.split()[1:]:
            if role not in order:
                order.append(role)
            members.setdefault(role, []).append(name)
    counts = [f"{n}-{n + 1}" if kind == ranged else str(n) for kind, n in enumerate(deck)]
    arguments = ["--deck", ",".join(counts)]
    for name, count, word, _, _ in in_order:
        arguments += ["--group", f"{name}={count}@{word}"]
    for role in order:
        arguments += ["--role", f"{role}={','.join(members[role])}"]
    return "\n".join(lines) + "\n", arguments, order


def check_random_lists(directory):
    """Random lists against their --deck, --group and --role, in every format and encoding."""
    import random
    rng = random.Random(42)
    for trial in range(12):
        text, arguments, roles = random_list(rng)
        while not 40 <= sum(int(c.split("-")[0]) for c in arguments[1].split(",")) <= 59:
            text, arguments, roles = random_list(rng)
        ask = ["--when", "monsters>=2", "--hand", "5"]
        if roles:
            ask += ["--when", f"apart({roles[0]}>=1, traps>=1)"]
        form = ["text", "csv", "json", "jsonl"][trial % 4]
        expected = run(arguments + ask + ["--format", form])
        data = [text.encode("utf-8"), b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"),
                text.encode("cp932")][trial % 3]
        path = written(directory, "random.txt", data)
        got = run(["--list", path] + ask + ["--format", form])
        assert got.stdout == expected.stdout, (trial, text, arguments, got.stdout[:400], expected.stdout[:400])


def both_styles(rng):
    """A random deck as a list in both styles, line for line the same cards: with @KIND on
    every line, and under kind headings, each count before or after its name, roles after the
    kind or after a "/"."""
    kinds = ["high_level", "low_level", "spells", "traps"]
    japanese = ["上級モンスター", "下級モンスター", "魔法", "罠"]
    brackets = [("【", "】"), ("[", "]"), ("［", "］"), ("＜", "＞"), ("<", ">"), ("《", "》"), ("■", "")]
    plain, headed, used = [], [], set()
    for kind in rng.sample(range(4), 4):
        word = rng.choice([kinds[kind], japanese[kind]])
        cards = []
        for _ in range(rng.randint(0, 3)):
            name = rng.choice(NAME_PARTS[:8]) + "".join(rng.choice(NAME_PARTS) for _ in range(rng.randint(0, 2)))
            if name in used:
                continue
            used.add(name)
            low = rng.randint(0, 3)
            count = f"{low}-{low + 1}" if rng.random() < 0.2 else str(low)
            cards.append((name, count, low, rng.sample(["初動", "展開", "妨害"], rng.randint(0, 2))))
        unnamed = rng.randint(8, 14)
        total = unnamed + sum(low for _, _, low, _ in cards)
        ranged = any("-" in count for _, count, _, _ in cards)
        opening, closing = rng.choice(brackets)
        said = f"({total})" if rng.random() < 0.5 and not ranged else ""
        headed.append(f"{opening}{word}{closing}{said}")
        lines = [(f"{unnamed}", f"{unnamed} @{word}")]
        for name, count, _, roles in cards:
            place = rng.choice(["{c} {n}", "{c}x {n}", "{c}枚 {n}", "{n} ×{c}", "{n} x{c}", "{n} {c}枚", "{n} {c}",
                                "{n}×{c}", "{n}{c}枚"])
            card = place.format(c=count, n=name)
            if roles:
                card += rng.choice([" / ", "/", " /"]) + " ".join(roles)
            lines.append((card, f"{count} {name} @{word} {' '.join(roles)}".rstrip()))
        rng.shuffle(lines)
        for head, flat in lines:
            headed.append(head)
            plain.append(flat)
            if rng.random() < 0.2:
                headed.append("# a comment")
                headed.append("")
    return "\n".join(plain) + "\n", "\n".join(headed) + "\n"


def check_both_styles(directory):
    """The list as the players write it, under headings with the count on either side, gives
    the tables of the same list with @KIND on each line, byte for byte, in every format and
    encoding; the worked example's figures; and the faults of the new forms."""
    import random
    rng = random.Random(51)
    for trial in range(16):
        plain, headed = both_styles(rng)
        form = ["text", "csv", "json", "jsonl"][trial % 4]
        ask = ["--when", "monsters>=2", "--tally", "traps", "--hand", "5", "--format", form]
        if "初動" in plain and "展開" in plain:
            ask += ["--when", "初動+展開>=1"]
        size = sum(int(line.split(" ")[0].split("-")[0]) for line in plain.splitlines())
        if not 40 <= size <= 59:
            continue
        expected = run(["--list", written(directory, "plain.txt", plain.encode("utf-8"))] + ask)
        data = [headed.encode("utf-8"), headed.encode("cp932"),
                b"\xef\xbb\xbf" + headed.replace("\n", "\r\n").encode("utf-8")][trial % 3]
        got = run(["--list", written(directory, "headed.txt", data)] + ask)
        assert got.stdout == expected.stdout, (trial, headed, got.stdout[:300], expected.stdout[:300])
    # The worked example, pasted through standard input, in UTF-8 and in CP932.
    example = ("【上級モンスター】(4)\n古き 竜 ×1\n3\n【下級モンスター】\n鋼の斥候 ×3 / 初動\n"
               "双刃の番人 2枚 / 初動 展開\n7\n【魔法】\n星の導き 3 / 展開\n11\n【罠】\n"
               "影の罠 ×3 / 妨害\n霧の罠 ×3 / 妨害\n雷鳴の罠 ×2 / 妨害\n2\n")
    ask = ["--list", "-", "--when", "apart(初動>=1, 展開>=1)", "--when", "distinct(妨害)>=2",
           "--when", "霧の罠>=1", "--when", "「古き 竜」>=1", "--hand", "5", "--format", "csv"]
    for data in (example.encode("utf-8"), example.encode("cp932")):
        done = subprocess.run([*program_run.PROGRAM, *ask], input=data, capture_output=True, check=True)
        rows = list(csv.DictReader(io.StringIO(done.stdout.decode("cp932"))))
        assert [(r["hands"], r["all_hands"]) for r in rows] == [
            ("138200", "658008"), ("133240", "658008"), ("222111", "658008"), ("82251", "658008")], rows
        assert rows[0]["groups"].startswith("「古き 竜」=1@上級モンスター 鋼の斥候=3@下級モンスター"), rows[0]
        # Written out as a list and read back, the same bytes.
        listed = subprocess.run([*program_run.PROGRAM, "--list", "-", "--format", "list"], input=data,
                                capture_output=True, check=True).stdout
        again = subprocess.run([*program_run.PROGRAM, *ask], input=listed, capture_output=True, check=True)
        assert again.stdout == done.stdout, (listed.decode("cp932"), again.stdout)
    # Each fault of the new forms at its line and column, in English and in Japanese.
    for data, line, column, english, japanese in [
        ("鋼の斥候 ×3\n", 1, 8, "no @KIND and no heading above", "@種類も上の見出しもありません"),
        ("【】\n3\n", 1, 2, "unknown heading ''", "知らない見出し「」"),
        ("【竜】\n3\n", 1, 2, "unknown heading '竜'", "知らない見出し「竜」"),
        ("【モンスター】\n3\n", 1, 2, "is both kinds of monster", "上級と下級の両方です"),
        ("【魔法】\n3 星の導き 2\n", 2, 1, "a count at both ends of the line (3 and 2)", "行の両端に枚数があります（3と2）"),
        ("【魔法】(14)\n星の導き 3\n10\n【罠】\n26\n", 1, 1, "'【魔法】(14)' says 14 cards, and its lines hold 13",
         "「【魔法】(14)」は14枚ですが、その行は13枚です"),
        ("【魔法】\n星の導き\n", 2, 1, "before the name or after it", "名前の前か後に書きます"),
        ("【魔法】(十)\n3\n", 1, 5, "a heading's count is a number of cards in brackets", "括弧の中に書きます"),
    ]:
        path = written(directory, "bad.txt", data.encode("utf-8"))
        message = run(["--list", path, "--when", "traps>=1"], status=2).stderr.decode("cp932")
        assert message.startswith(f"zanberg: {path}:{line}:{column}: ") and english in message, (data, message)
        ja = run(["--list", path, "--when", "traps>=1"], status=2,
                 env={**program_run.ENGLISH, "LANG": "ja_JP.UTF-8"}).stderr.decode("utf-8")
        assert japanese in ja, (data, ja)
        fault = json.loads(run(["--list", path, "--when", "traps>=1", "--format", "json"],
                               status=2).stderr)["error"]
        assert (fault["line"], fault["column"]) == (line, column), (data, fault)


def check_round_trip(directory):
    """--format list, read back by --list -, gives the same tables: of lists in both styles, and
    of random decks, groups (ranges too) and roles whose members come in the groups' order."""
    import random
    rng = random.Random(52)
    for trial in range(12):
        form = ["text", "csv", "json", "jsonl"][trial % 4]
        ask = ["--when", "monsters>=2", "--tally", "traps", "--hand", "5,6", "--format", form]
        if trial % 2 == 0:
            _, headed = both_styles(rng)
            given = ["--list", written(directory, "given.txt", headed.encode("utf-8"))]
        else:
            counts = [rng.randint(8, 16) for _ in range(4)]
            given = ["--deck", ",".join(map(str, counts))]
            names = []
            for i in range(rng.randint(1, 5)):
                kind = rng.randrange(4)
                low = rng.randint(0, 2)
                count = f"{low}-{low + 1}" if rng.random() < 0.3 else str(low)
                word = rng.choice([["high_level", "low_level", "spells", "traps"][kind],
                                   ["上級モンスター", "下級モンスター", "魔法", "罠"][kind]])
                names.append(f"G{i}")
                given += ["--group", f"G{i}={count}@{word}"]
            if len(names) > 1:
                given += ["--role", "R=" + ",".join(names[:2])]
                ask += ["--when", "R>=1"]
        # A deck outside 40 to 60 cards is no deck to write: it is refused as any other.
        first = subprocess.run([*program_run.PROGRAM, *given, *ask], capture_output=True,
                               stdin=subprocess.DEVNULL, check=False)
        if first.returncode != 0:
            continue
        listed = run(given + ["--format", "list", "-u"]).stdout
        again = subprocess.run([*program_run.PROGRAM, "--list", "-", *ask], input=listed,
                               capture_output=True, check=False)
        assert again.returncode == 0, (given, listed.decode(), again.stderr)
        assert again.stdout == first.stdout, (trial, given, listed.decode(), again.stdout[:300],
                                              first.stdout[:300])
        # In CP932 (no -u, to a pipe) it reads back the same.
        cp932 = run(given + ["--format", "list"]).stdout
        assert cp932 == listed.decode("utf-8").encode("cp932"), (given, cp932)


def check_every_card_named(directory):
    """A list may name every card: 28 named cards, of which a condition names two, count as
    fast as two groups would; one more is a fault."""
    kinds = ["high_level", "low_level", "spells", "traps"]
    lines = [f"{1 + i % 2} カード{i} @{kinds[i % 4]}" for i in range(28)]
    lines += ["5 @high_level", "5 @low_level", "5 @spells", "3 @traps"]
    path = written(directory, "full.txt", "\n".join(lines).encode("utf-8"))
    table = json.loads(run(["--list", path, "--when", "カード0 + カード27 >= 1", "--hand", "20",
                            "--format", "json"], timeout=10).stdout)[0]
    assert len(table["groups"]) == 28 and table["deck"]["size"] == 60, table["deck"]
    path = written(directory, "full.txt", "\n".join(lines + ["1 カード28 @traps"]).encode("utf-8"))
    message = run(["--list", path, "--when", "traps>=1"], status=2).stderr.decode("cp932")
    assert message.endswith("full.txt:33:3: more than 28 named cards\n"), message


def main():
    with tempfile.TemporaryDirectory() as directory:
        check_same_tables(directory)
        check_faults(directory)
        check_names_in_csv(directory)
        check_both_styles(directory)
        check_round_trip(directory)
        check_every_card_named(directory)
        check_random_lists(directory)
    print("deck lists: the same tables as --deck, --group and --role; faults at their line")


if __name__ == "__main__":
    main()
