#!/usr/bin/env bash
# Measures a scripted batch run: 2,000 whole odds calculations (deck entry, summary, detailed
# report) with standard input and output on files. Prints instructions per calculation
# (callgrind: a count that does not depend on the machine's load), the read(2) and write(2)
# calls (strace) and the peak memory. Needs valgrind, strace and time (Debian packages of those
# names). Usage: make build && bench/run.sh [path/to/zanberg]
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/zanberg}"
calculations=2000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

decks=("4 12 14 10" "10 10 12 8" "20 0 0 20" "0 0 20 20" "2 18 15 5" "12 10 20 18" "10.5 9.5 10 10")
{
  for ((i = 0; i < calculations; i++)); do
    printf '2\n%s\n1\n' "${decks[i % ${#decks[@]}]}"
  done
  printf '4\n'
} >"$work/input"

"$program" <"$work/input" >"$work/output"
output_bytes=$(stat -c %s "$work/output")

valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
  "$program" <"$work/input" >/dev/null 2>"$work/valgrind.log"
instructions=$(grep -E '^summary:' "$work/callgrind.out" | awk '{print $2}')

strace -f -c -o "$work/strace.log" "$program" <"$work/input" >/dev/null
calls() { awk -v name="$1" '$NF == name {print $4}' "$work/strace.log"; }
writes=$(( $(calls write || true) + 0 ))
writevs=$(( $(calls writev || true) + 0 ))
reads=$(( $(calls read || true) + 0 ))

peak_kib=$(/usr/bin/time -f '%M' "$program" <"$work/input" 2>&1 >/dev/null | tail -1)

echo "calculations:                 $calculations"
echo "input bytes:                  $(stat -c %s "$work/input")"
echo "output bytes:                 $output_bytes"
echo "instructions, whole process:  $instructions"
echo "instructions per calculation: $((instructions / calculations))"
echo "write(2) calls:               $writes (+ $writevs writev)"
echo "output bytes per write:       $((output_bytes / (writes + writevs)))"
echo "read(2) calls:                $reads"
echo "peak memory (max RSS):        ${peak_kib} KiB"
