#!/usr/bin/env bash
# Measures scripted batch runs: whole odds calculations (deck entry, summary, detailed report)
# with standard input and output on files, on the Release build, which it builds in
# build-release/; then the command line's tables, the standard results and the player's own
# groups and conditions. Prints, next to the targets and the figures before this version:
#   - instructions of the whole process and per calculation, for 2,000, 20,000 and 200,000
#     calculations (callgrind: a count that does not depend on the machine's load);
#   - instructions of a run that quits at once (input "4");
#   - the read(2) and write(2) calls and the peak memory of the largest batch;
#   - instructions and seconds (the best of three runs) of the tables: a deck going first and
#     second, ten and twenty decks at every hand size, a typical query of groups and
#     conditions, and the costliest conditions found within the limits.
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

# The command line's tables: instructions, and seconds of the best of three runs.
seconds() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$program" "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    best=$(awk -v a="$best" -v b="$(awk -v s="$start" -v e="$end" 'BEGIN {print e - s}')" \
      'BEGIN {print (a == "" || b < a) ? b : a}')
  done
  printf '%.3f' "$best"
}
table_instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$program" "$@" >/dev/null 2>"$work/valgrind.log" || true
  grep -E '^summary:' "$work/callgrind.out" | awk '{print $2}'
}
table_row() {  # NAME BEFORE TARGET ARGUMENTS...
  local name=$1 before=$2 target=$3
  shift 3
  echo "| $name | $(group "$(table_instructions "$@")") | $(seconds "$@") s | $target | $before |"
}
eight_groups=()
kinds=(high_level low_level spells traps)
for i in 0 1 2 3 4 5 6 7; do eight_groups+=(--group "G$i=5@${kinds[i % 4]}"); done
ten_decks=()
for deck in 4,12,14,10 10,10,12,8 20,0,0,20 0,0,20,20 2,18,15,5 12,10,20,18 15,15,15,15 \
  0,20,20,20 5,5,25,25 1,1,1,57; do
  ten_decks+=(--deck "$deck")
done
echo
echo "| the command line's table | instructions | seconds | target | instructions before |"
echo "|---|---|---|---|---|"
table_row "standard results, going first and second (61 rows)" 344,180 "" \
  --deck 4,12,14,10 --hand 5,6 --format csv
table_row "standard results, 10 decks, every hand size (17,700 rows)" 52,384,696 "" \
  "${ten_decks[@]}" --hand 1-20 --format csv
twenty_decks=()
for i in $(seq 1 20); do twenty_decks+=(--deck $((i % 5)),$((16 + i % 7)),14,10); done
table_row "standard results, 20 decks, every hand size (37,801 lines)" 671,651,038 \
  "at most 105,165,977 instructions" "${twenty_decks[@]}" --hand 1-20 --format csv
table_row "typical query: 3 groups, 2 conditions, hands 5 and 6" "" "" \
  --deck 4,12,14,10 --group A=3@low_level --group B=2@spells --group C=2@traps \
  --when 'A>=1 | B>=1' --when '(A>=1 | B>=1) & (C>=1 | traps>=2)' --hand 5,6 --format csv
table_row "8 groups, every name used, 20 cards: a condition as players write it" "" "within 1 s" \
  --deck 15,15,15,15 "${eight_groups[@]}" --hand 20 --format csv \
  --when '(G0>=1 | G1>=1) & (G2>=1 | G3>=1) & G4=0 & G5<=1 & G6+G7>=1 & monsters>=2 & spells>=1 & traps>=1 & high_level + low_level != 9'
table_row "8 groups, every name used, 20 cards: a condition of 16 sums" 573,759,626 \
  "at most 344,255,776 instructions" \
  --deck 15,15,15,15 "${eight_groups[@]}" --hand 20 --format csv \
  --when 'G0+G4+spells+traps<11&G4+low_level+traps=12&high_level+G2+G3>=8|G0+G1+G5+G2+G6>=6&G0+G4+spells+G7<=10&G0+G4+G1+spells!=8|G0+G4+low_level+spells+G3+G7<=4|high_level+G1+G2+G6+G7<=9'
table_row "8 groups, every name used, 20 cards: the worst found, once refused" "refused" "within 0.25 s" \
  --deck 15,15,15,15 "${eight_groups[@]}" --hand 20 --format csv \
  --when 'high_level!=9&monsters+G6<10|G0+spells=7|low_level+G3+G7>=10|high_level+spells+traps<11&G0+G1+spells<=10&G4+G2+G6+traps>3|monsters=8|G0+G4+G2=1&G0+G1+G5+spells>=8&spells+G7!=5|G4+G1+spells+G3<12&G1+spells=8|G0+low_level+traps>=3&G1+G3>10|high_level+G1+G7=8'

table_row "8 groups of 6 and 7 cards, 20 cards: once refused" "refused" "within 0.25 s" \
  --deck 21,20,7,12 --hand 20 --group A=7@high_level --group B=6@low_level --group C=7@low_level \
  --group D=6@high_level --group E=7@low_level --group F=7@spells --group G=6@traps \
  --group H=6@traps --format csv \
  --when '(((((E+B+A+G=8|D+H+A+B+F!=9&A+C+G=7)|high_level!=3&G+A+C+H+F=12|B+A+H=8)&A+B!=3|A+B+C+D+H=11|high_level=5)&F+high_level+B+E!=12&A+D+G!=7|A+C+F=13)&A+B+F!=8|F+high_level+G+C+E=15|A+D+H+E+B=17)&F+H+A+C<=19'
table_row "8 groups of 6 and 7 cards, 20 cards: the slowest taken before" "0.6 to 0.9 s" "within 0.25 s" \
  --deck 12,14,14,20 --hand 20 --group A=7@high_level --group B=6@traps --group C=6@traps \
  --group D=7@spells --group E=7@spells --group F=7@low_level --group G=7@low_level \
  --group H=7@traps --format csv \
  --when 'A+F+E=4|A+B+C=5&A+E+C!=5|H+E+F+A!=9&A+F=3|low_level+E+A+C+B=16|B+E+H+A!=9&C+A+E=7|A+E+F+G+H=14|C+D+A+F!=10&A+D+E+C+F=12|D+B+A+E=8|A+D+E+F+H=13|A+H+F!=6&A+B+C+D+H=11|E+G+A+C+H=11'
# The costliest condition known within the limits: 16 equalities and inequalities of sums joined
# by or, at 20 cards. Too slow for callgrind: its seconds (the best of three) and peak memory.
letter_groups=()
for i in 0 1 2 3 4 5 6 7; do letter_groups+=(--group "$(printf "\\x$((41 + i))")=5@${kinds[i % 4]}"); done
costliest=(--deck 15,15,15,15 "${letter_groups[@]}" --hand 20 --format csv
  --when 'traps+E+B+G=6|H+spells+D+E+B=12|F+A+E+D+spells=10|high_level+C+G+traps=6|D+B+high_level+F=11|E+B+G=9|E+traps+low_level+A=9|C+traps=11|C+G+A=12|E+D+C+low_level=10|high_level+D+G+B=9|A+E+B+C=7|C+G+F+B+D=8|H+D+B+F=6|H+A+F=9|high_level+H+C+low_level+G+D=12')
echo "| 8 groups, every name used, 20 cards: 16 sums compared by = and joined by or, the costliest known | not measured | $(seconds "${costliest[@]}") s, $(group "$(/usr/bin/time -f '%M' "$program" "${costliest[@]}" 2>&1 >/dev/null | tail -1)") KiB | within 0.25 s and 64 MiB | |"

# The deck builder's words: the worked example of roles, apart and distinct, its tallies, a
# condition true for every hand over many combinations (the count's fixed cost), and the
# slowest that bench/search.py found over 16 groups (seconds and peak memory).
example=(--deck 4,12,14,10 --group A=3@low_level --group B=2@low_level --group C=3@spells
  --group D=3@traps --group E=3@traps --group F=2@traps --role 初動=A,B --role 展開=B,C
  --role 妨害=D,E,F --hand 5,6 --format csv)
echo
echo "| the deck builder's words | instructions | seconds | target |"
echo "|---|---|---|---|"
words_row() {  # NAME TARGET ARGUMENTS...
  local name=$1 target=$2
  shift 2
  echo "| $name | $(group "$(table_instructions "$@")") | $(seconds "$@") s | $target |"
}
words_row "roles, apart and distinct: the worked example, 7 conditions, hands 5 and 6" "" \
  "${example[@]}" --when '初動>=1 & 展開>=1' --when 'apart(初動>=1, 展開>=1)' \
  --when 'apart(初動>=1, 展開>=2)' --when 'distinct(妨害)>=2' --when 'monsters > spells' \
  --when '2*B + A >= 2' --when '別々(初動>=1, 展開>=1) かつ 種類(妨害)>=1'
words_row "tallies of traps and of distinct(妨害), hands 5 and 6" "" \
  "${example[@]}" --tally traps --tally 'distinct(妨害)'
eight_ones=()
for i in 0 1 2 3 4 5 6 7; do eight_ones+=(--group "G$i=1@${kinds[i % 4]}"); done
words_row "a condition true for every hand, 12 parts, 256 combinations, hands 1-20" "within 5 s at 10,000 combinations" \
  --deck 10-25,10,10,10-25 "${eight_ones[@]}" --hand 1-20 --format csv \
  --when 'G0>=0|G1>=0|G2>=0|G3>=0|G4>=0|G5>=0|G6>=0|G7>=0|high_level>=0|low_level>=0|spells>=0|traps>=0'
sixteen=()
for i in $(seq 0 15); do sixteen+=(--group "G$i=3@${kinds[i % 4]}"); done
# Seconds and peak memory of a count, or of its refusal as too costly (status 3).
counted_or_refused() {
  local status=0
  "$program" "$@" >/dev/null 2>&1 || status=$?
  local memory
  memory=$(group "$(/usr/bin/time -f '%M' "$program" "$@" 2>&1 >/dev/null | tail -1)")
  echo "$([ "$status" = 3 ] && echo "refused in ")$(seconds "$@") s, $memory KiB"
}
slowest_words=(--deck 15,15,15,15 "${sixteen[@]}" --hand 20 --format csv --when 'distinct(G12,G13,G1,G11,G5,G3,G10)!=4&G14+G7+2*spells!=traps+2*G8+3|2*G14+G7+2*low_level=G15+3*G4+G12+G9+2|G12+spells+G8+G3>high_level+1&distinct(G14,G0,G1,G12,G7,G3,G6,G8,G13,G5,G11,G9,G15,G2,G4,G10)=6|2*G12+G11+1*traps+1*G5=low_level+1*G4+3*G10+3*G7+0')
echo "| 16 groups, 20 cards: weights, both sides and distinct over 16 groups, the slowest found once (33.6 s before the hash of a state folded in every byte, 0.32 s before the work was bounded) | not measured | $(counted_or_refused "${slowest_words[@]}") | within 0.25 s and 64 MiB |"
# The slowest that bench/search.py (words, 240 s, seed 7) found once many states went through
# the ways of the pieces left as bits: its states pass the budget with 8 pieces left.
widest_words=(--deck 15,15,15,15 "${sixteen[@]}" --hand 20 --format csv --when '2*high_level+G15+1*G13+G2<=traps+G5+2*G4+G11+0|G15+3*G6+high_level=3*G8+G7+G5+3|distinct(G9,G8,G7,G4,G15)=4|1*traps+low_level+3*G13>1*high_level+3|1*G5+G9+G8+2*G1>3*G10+2*G0+2*G6+3|distinct(G12,G0,G1,G10,G11,G4,G14,G5,G9)=5')
echo "| 16 groups, 20 cards: weights, both sides and distinct of 5 and 9 groups, a slow one found since (0.59 s before the work was bounded) | not measured | $(counted_or_refused "${widest_words[@]}") | within 0.25 s and 64 MiB |"
# The slowest that bench/search.py (words, 240 s, seed 7) found before the work was bounded.
costliest_words=(--deck 15,15,15,15 "${sixteen[@]}" --hand 20 --format csv --when '1*traps+1*G1+spells!=high_level+low_level+G3+G13+0&1*G7+G5+3*G15+G14>1*G15+2*G0+3|distinct(G8,G7,G14,G1,G12,G11,G3)!=5|G7+G11+2*G8<=G1+2*G6+G15+G0+0&2*G4+1*traps<=G9+high_level+3|2*spells+G0+2*traps+G13<=2*high_level+2*G10+2*G1+2|1*G3+G14+G11<=1*G2+1')
echo "| 16 groups, 20 cards: the slowest found before the work was bounded (1.5 s) | not measured | $(counted_or_refused "${costliest_words[@]}") | within 0.25 s and 64 MiB |"
# The slowest count that bench/search.py (words, 240 s, seed 7) found once the work was bounded.
bounded_words=(--deck 15,15,15,15 "${sixteen[@]}" --hand 20 --format csv --when '2*G2+G14+spells>3*G7+G15+1*G1+G8+1|1*G10+G9+high_level+G2=1*traps+G9+0|3*G10+G3<=spells+low_level+1|distinct(G8,G9,G11,G6,G4,G14,G7,G1,G0,G2)=6|G12+2*G8+G10=3*G0+2*traps+0|1*G2>1*G10+2*G12+2*G15+3|1*G12+3*spells=traps+low_level+G12+G4+0|G4+G14=G4+G6+G1+1')
echo "| 16 groups, 20 cards: the slowest count found since the work was bounded | not measured | $(counted_or_refused "${bounded_words[@]}") | within 0.25 s and 64 MiB |"
# The slowest count that bench/search.py (words, 240 s, seed 1) found once the bound was raised
# tenfold and more, so that no count that a search finds is refused.
raised_words=(--deck 15,15,15,15 "${sixteen[@]}" --hand 20 --format csv --when '2*G0+2*G1+3*G13=1*G11+G12+G14+2|distinct(G4,G11,G3,G13,G9,G5,G6,G7,G14,G8,G0,G10,G12)!=4&G0+G6+2*high_level<=3*G5+3*G1+0&1*G15+2*G10+2*spells!=2*G4+G9+1|traps=2*low_level+0|G0+1*high_level=1*G2+G7+3*G9+3|3*G11+traps=3*G3+G8+spells+3')
echo "| 16 groups, 20 cards: the slowest count found since the bound was raised | not measured | $(counted_or_refused "${raised_words[@]}") | within 0.25 s and 64 MiB |"

# Count ranges: a sweep of 1 to 3 copies against the three runs that it stands for, and the
# most combinations that one run takes.
sweep_query=(--deck 4,12,14,10 --group B=2@spells --when 'A>=1 | B>=1' --when 'A>=1 & traps>=1'
  --hand 5,6 --format csv)
sweep=$(table_instructions --group A=1-3@low_level "${sweep_query[@]}")
one=$(table_instructions --group A=2@low_level "${sweep_query[@]}")
echo
echo "| count ranges | instructions | seconds | target |"
echo "|---|---|---|---|"
echo "| a sweep of 1 to 3 copies, hands 5 and 6, two conditions | $(group "$sweep") ($(awk -v a="$sweep" -v b="$one" 'BEGIN {printf "%.2f", a / b}') runs) | $(seconds --group A=1-3@low_level "${sweep_query[@]}") s | at most 3 runs (one run: $(group "$one")) |"
table_row_ranges() {  # NAME TARGET ARGUMENTS...
  local name=$1 target=$2
  shift 2
  echo "| $name | $(group "$(table_instructions "$@")") | $(seconds "$@") s | $target |"
}
table_row_ranges "10,000 combinations, hand 5, one condition, as text" "within 1 s" \
  --deck 10,15,15,15 --group A=0-9@high_level --group B=0-9@low_level --group C=0-9@spells \
  --group D=0-9@traps --when 'A+B>=1 & C+D>=1' --hand 5
table_row_ranges "10,000 decks of 31 to 67 cards, the standard results, as text" "within 1 s" \
  --deck 1-10,10-19,10-19,10-19 --hand 5

# The tables stream: the peak memory of 1 and of 1,000 decks at every hand size, as CSV.
thousand=()
for ((i = 0; i < 1000; i++)); do thousand+=(--deck 4,12,14,10); done
peak() { /usr/bin/time -f '%M' "$program" "$@" 2>&1 >/dev/null | tail -1; }
echo
echo "| the command line's tables, every hand size, CSV | peak memory (max RSS) | target |"
echo "|---|---|---|"
echo "| 1 deck | $(group "$(peak --deck 4,12,14,10 --hand 1-20 --format csv)") KiB | |"
echo "| 1,000 decks (98,912,078 bytes) | $(group "$(peak "${thousand[@]}" --hand 1-20 --format csv)") KiB | as for 1 deck |"
