"""The program under test, for the tests in Python: one run of it, on no input, and what it says
of its tables (zanberg --describe)."""
import json
import os
import subprocess
import sys

# The program, after the words of an emulator if any (node and the module, say).
PROGRAM = sys.argv[1:]
# The WebAssembly module under node: it starts slowly, and writes in CP932 only the characters
# of its own texts.
MODULE = bool(PROGRAM) and PROGRAM[-1].endswith(".wasm")
# The environment without the locale's language: faults in English.
# No locale: English messages, and files and pipes given CP932, whatever the machine's locale.
ENGLISH = {k: v for k, v in os.environ.items()
           if k not in ("LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG")}


def run(arguments, status=0, env=None, timeout=120):
    """A run of the program with arguments and nothing on standard input, which must end with
    status, and with nothing on standard error when it is 0."""
    done = subprocess.run([*PROGRAM, *arguments], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=timeout, check=False, env=env)
    assert done.returncode == status, (arguments, done.returncode, done.stderr)
    if status == 0:
        assert done.stderr == b"", (arguments, done.stderr)
    return done


def description():
    """What the tables take, as the program describes it."""
    return json.loads(run(["--describe"]).stdout)


def card_kinds():
    """The ids of the kinds of cards, in the order of the deck's counts."""
    return [kind["id"] for kind in description()["kinds"] if kind["group"]]
