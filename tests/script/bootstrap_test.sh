#!/usr/bin/env bash
# What script/bootstrap decides, with the package tools stood in for: each case gives the
# installed packages, the user, whether sudo, apt-get and dpkg are there and which packages
# apt knows, and expects an exit status, the commands run (in order) and the line it says.
# Usage: tests/script/bootstrap_test.sh [SOURCE_DIR]
set -uo pipefail
source_dir="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
bootstrap="$source_dir/script/bootstrap"
bash_path="$(command -v bash)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

main="g++ cmake make libfast-float-dev libgtest-dev googletest libc-bin python3"

# Writes a stand-in command whose body is the rest of the arguments.
stand_in() {
  local name="$1"
  shift
  printf '#!%s\n' "$bash_path" >"$work/bin/$name"
  printf '%s\n' "$@" >>"$work/bin/$name"
  chmod +x "$work/bin/$name"
}
log='echo "$(basename "$0") $*" >>"$WORK/calls"'
export WORK="$work"

failures=0
# run_case NAME INSTALLED UID TOOLS KNOWN STATUS CALLS MESSAGE
#   INSTALLED: the packages dpkg reports installed ("all" for the main group)
#   TOOLS: the commands that exist, of dpkg-query, apt-get, sudo
#   KNOWN: "all"; "none" when apt has no package lists yet; "stale" when apt knows the
#   packages but fetching them fails until the lists are updated
#   CALLS: the expected commands, one per line, apt-cache's lookups left out
run_case() {
  local name="$1" installed="$2" uid="$3" tools="$4" known="$5" status="$6" calls="$7"
  local message="$8"
  rm -rf "$work/bin" "$work/calls" "$work/updated"
  mkdir -p "$work/bin"
  : >"$work/calls"
  [[ "$installed" == all ]] && installed="$main"
  printf '%s\n' $installed >"$work/installed"
  stand_in id "echo $uid"
  if [[ " $tools " == *" dpkg-query "* ]]; then
    stand_in dpkg-query "$log" \
      'grep -qxF -- "${@: -1}" "$WORK/installed" && printf "install ok installed"'
  fi
  if [[ " $tools " == *" apt-get "* ]]; then
    # apt-get logs how it was run: through sudo or env, asking no questions.
    stand_in apt-get 'echo "$VIA DEBIAN_FRONTEND=$DEBIAN_FRONTEND apt-get $*" >>"$WORK/calls"' \
      '[[ "$1" != update ]] || : >"$WORK/updated"' \
      "[[ \$1 == update || -e \"\$WORK/updated\" || $known != stale ]]"
    stand_in apt-cache "[[ -e \"\$WORK/updated\" || $known != none ]]"
  fi
  [[ " $tools " == *" sudo "* ]] && stand_in sudo 'export "$1"; VIA=sudo exec "${@:2}"'
  stand_in env 'export "$1"; VIA=env exec "${@:2}"'
  stand_in grep "exec $(command -v grep) \"\$@\""
  stand_in basename "exec $(command -v basename) \"\$@\""
  local output actual
  # Everything it says goes to standard error: script/run's standard output is the program's.
  local stdout
  stdout="$(PATH="$work/bin" "$bash_path" "$bootstrap" 2>"$work/said")"
  actual=$?
  output="$(cat "$work/said")"
  [[ -z "$stdout" ]] || output="standard output: $stdout"
  local got_calls
  got_calls="$(cat "$work/calls")"
  if [[ "$actual" != "$status" || "$got_calls" != "$calls" || "$output" != "$message"* ]]; then
    echo "FAIL $name: status $actual (expected $status)"
    echo "  calls:    $(echo "$got_calls" | paste -sd '|')"
    echo "  expected: $(echo "$calls" | paste -sd '|')"
    echo "  said:     $output"
    echo "  expected: $message..."
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

all_tools="dpkg-query apt-get sudo"
install="-y -qq g++ libgtest-dev"
dpkg_calls="$(for p in $main; do echo "dpkg-query -W -f=\${Status} $p"; done)"

run_case "all present: nothing run" all 0 "$all_tools" all 0 "$dpkg_calls" ""
run_case "some missing, as root" "cmake make libfast-float-dev googletest libc-bin python3" 0 \
  "$all_tools" all 0 "$dpkg_calls
env DEBIAN_FRONTEND=noninteractive apt-get install $install" \
  "bootstrap: installing g++ libgtest-dev"
run_case "some missing, as root, no package lists yet" \
  "cmake make libfast-float-dev googletest libc-bin python3" 0 "$all_tools" none 0 "$dpkg_calls
env DEBIAN_FRONTEND=noninteractive apt-get update -qq
env DEBIAN_FRONTEND=noninteractive apt-get install $install" \
  "bootstrap: installing g++ libgtest-dev"
run_case "some missing, as root, package lists gone stale" \
  "cmake make libfast-float-dev googletest libc-bin python3" 0 "$all_tools" stale 0 "$dpkg_calls
env DEBIAN_FRONTEND=noninteractive apt-get install $install
env DEBIAN_FRONTEND=noninteractive apt-get update -qq
env DEBIAN_FRONTEND=noninteractive apt-get install $install" \
  "bootstrap: installing g++ libgtest-dev"
run_case "some missing, a user with sudo" "cmake make libfast-float-dev googletest libc-bin python3" \
  1000 "$all_tools" all 0 "$dpkg_calls
sudo DEBIAN_FRONTEND=noninteractive apt-get install $install" \
  "bootstrap: installing g++ libgtest-dev"
run_case "some missing, a user without sudo" \
  "cmake make libfast-float-dev googletest libc-bin python3" 1000 "dpkg-query apt-get" all 1 \
  "$dpkg_calls" "bootstrap: not root and no sudo; as root, run: apt-get install -y g++ libgtest-dev"
run_case "some missing, no apt-get" "cmake make libfast-float-dev googletest libc-bin python3" 0 \
  "dpkg-query sudo" all 1 "$dpkg_calls" \
  "bootstrap: no apt-get here; install these packages by hand: g++ libgtest-dev"
run_case "no dpkg: the commands that are missing" "" 0 "sudo" all 1 "" \
  "bootstrap: no dpkg here; install these commands by hand: c++ cmake make iconv python3"

# The README's line for those who install by hand names the main group, word for word.
readme_line="apt-get install -y $main"
if grep -qxF -- "$readme_line" "$source_dir/README.md" &&
  [[ "$("$bootstrap" --list main)" == "main: $main" ]]; then
  echo "ok   the README's package line is the main group"
else
  echo "FAIL the README's package line, or script/bootstrap --list main, is not: $readme_line"
  failures=$((failures + 1))
fi

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
