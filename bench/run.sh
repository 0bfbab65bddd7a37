#!/usr/bin/env bash
# Measures scripted batch runs: whole odds calculations (deck entry, summary, detailed report)
# with standard input and output on files, on the Release build, which it builds in
# build-release/. Prints, next to the targets and the figures before this version:
#   - instructions of the whole process and per calculation, for 2,000, 20,000 and 200,000
#     calculations (callgrind: a count that does not depend on the machine's load);
#   - instructions of a run that quits at once (input "4");
#   - the read(2) and write(2) calls and the peak memory of the largest batch.
# Needs valgrind, strace and time (Debian packages of those names).
# Usage: bench/run.sh [path/to/zanberg]
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# > 0)); then
  program="$1"
else
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DZANBERG_TESTS=OFF >/dev/null
  cmake --build build-release --parallel --target zanberg >/dev/null
  program=build-release/zanberg
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

decks=("4 12 14 10" "10 10 12 8" "20 0 0 20" "0 0 20 20" "2 18 15 5" "12 10 20 18" "10.5 9.5 10 10")
batch() {
  local calculations=$1
  for ((i = 0; i < calculations; i++)); do
    printf '2\n%s\n1\n' "${decks[i % ${#decks[@]}]}"
  done
  printf '4\n'
}

group() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }  # 1234567 as 1,234,567

instructions() {  # instructions of the program on the input file $1
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$program" <"$1" >/dev/null 2>"$work/valgrind.log"
  grep -E '^summary:' "$work/callgrind.out" | awk '{print $2}'
}

printf '4\n' >"$work/quit"
quit=$(instructions "$work/quit")

echo "| measure | result | target | before |"
echo "|---|---|---|---|"
echo "| a run that quits at once (input \"4\"), instructions | $(group "$quit") | at most 200,000 | 1,880,000 |"
for calculations in 2000 20000 200000; do
  batch "$calculations" >"$work/input"
  total=$(instructions "$work/input")
  line="| $(group "$calculations") calculations: instructions in all, per calculation"
  if ((calculations == 2000)); then
    echo "$line | $(group "$total"), $(group $((total / calculations))) | at most 21,000,000 in all | 57,500,000, 28,700 |"
  else
    echo "$line | $(group "$total"), $(group $((total / calculations))) | per calculation within 5% of the 2,000 | |"
  fi
done

# The largest batch: its system calls and its memory.
"$program" <"$work/input" >"$work/output"
output_bytes=$(stat -c %s "$work/output")
strace -f -c -o "$work/strace.log" "$program" <"$work/input" >/dev/null
calls() { awk -v name="$1" '$NF == name {print $4}' "$work/strace.log"; }
writes=$(($(calls write || true) + $(calls writev || true) + 0))
reads=$(($(calls read || true) + 0))
peak_kib=$(/usr/bin/time -f '%M' "$program" <"$work/input" 2>&1 >/dev/null | tail -1)
echo "| 200,000 calculations: output, write(2) calls | $(group "$output_bytes") bytes in $(group "$writes") writes, $(group $((output_bytes / writes))) bytes each | at most one per 32 KiB | |"
echo "| 200,000 calculations: read(2) calls, the loader's included | $(group "$reads") for $(group "$(stat -c %s "$work/input")") bytes | | |"
echo "| 200,000 calculations: peak memory (max RSS) | $(group "$peak_kib") KiB | under 4 MiB | 3.6 MiB at 2,000 |"
