#!/usr/bin/env bash
# The bash completion of zanberg, sourced as bash-completion sources it: what each word being
# typed completes to.
# Usage: tests/script/completion_test.sh [SOURCE_DIR [PROGRAM_DIR]]
set -u
source_dir="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
# The program, which names the kinds, as the installed one would be found.
[[ -n "${2:-}" ]] && PATH="$2:$PATH"
# shellcheck source=/dev/null
source "$source_dir/doc/zanberg.bash-completion"

failures=0
# expect "WORDS TYPED SO FAR" "EXPECTED COMPLETIONS"
expect() {
  read -r -a COMP_WORDS <<<"$1"
  [[ "$1" == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _zanberg
  if [[ "${COMPREPLY[*]}" == "$2" ]]; then
    echo "ok   '$1' -> $2"
  else
    echo "FAIL '$1' -> '${COMPREPLY[*]}', expected '$2'"
    failures=$((failures + 1))
  fi
}

# What the program names: the test fails without it on PATH.
command -v zanberg >/dev/null || {
  echo "FAIL no zanberg on PATH"
  exit 1
}
expect "zanberg -" "--utf-8 --cp932 --help --version --describe --check --deck --hand --format --group --role --when --tally --given --list --sample --seed --max-work"
expect "zanberg --g" "--group --given"
expect "zanberg --deck 4,12,14,10 --group " ""
expect "zanberg --deck 4,12,14,10 --when " ""
expect "zanberg --deck 4,12,14,10 --role " ""
expect "zanberg --deck 4,12,14,10 --max-work " ""
expect "zanberg --deck 4,12,14,10 --given " ""
expect "zanberg --h" "--help --hand"
expect "zanberg --c" "--cp932 --check"
expect "zanberg --deck 4,12,14,10 --hand " "5 6 5,6 1-20"
expect "zanberg --deck 4,12,14,10 --hand 1" "1-20"
expect "zanberg --deck " ""
expect "zanberg --deck 4,12,14,10 --format " "text csv json jsonl list csv-ja"
expect "zanberg --deck 4,12,14,10 --format c" "csv csv-ja"
expect "zanberg --deck 4,12,14,10 --format json" "json jsonl"
expect "zanberg -u --deck 4,12,14,10 -" "--utf-8 --cp932 --help --version --describe --check --deck --hand --format --group --role --when --tally --given --list --sample --seed --max-work"
expect "zanberg --deck 4,12,14,10 --group A=3@" \
  "A=3@high_level A=3@上級モンスター A=3@low_level A=3@下級モンスター A=3@spells A=3@魔法 A=3@traps A=3@罠"
expect "zanberg --deck 4,12,14,10 --group 初動=3@s" "初動=3@spells"
expect "zanberg --deck 4,12,14,10 --group 初動=3@下" "初動=3@下級モンスター"
expect "zanberg --list /dev/nul" "/dev/null"
[[ "$(complete -p zanberg)" == "complete -F _zanberg zanberg" ]] || {
  echo "FAIL zanberg is not completed by _zanberg"
  failures=$((failures + 1))
}
((failures == 0))
