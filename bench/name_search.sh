#!/bin/bash
# Name search beside sqlite3 on the same names, at 100,000 and 1,000,000
# objects: a prefix search ("Ma", sqlite3 through an index with LIKE 'Ma%')
# and a contains search ("4321", sqlite3 scanning with LIKE '%4321%').
# VELDRAN's figures are the first search after the layer file was written,
# the median of five later ones and the plain walk that keeps nothing;
# sqlite3 hands every row found to its shell, as the search collects them.
# Timing never fails anything. Usage: bench/name_search.sh [build folder]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/x86_64}
if ! command -v sqlite3 >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y sqlite3; else sudo apt-get install -y sqlite3; fi
fi
# Milliseconds per run of a query: the median of five sessions that each
# run it reps times, less a session of as many empty statements (sqlite3's
# own timer shows whole milliseconds only).
session_ms() {
  local db=$1 sql=$2 reps=$3 start end
  start=$(date +%s%N)
  for i in $(seq "$reps"); do echo "$sql"; done | sqlite3 "$db" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}
sqlite_ms() {
  local db=$1 sql=$2 reps=$3 base runs=()
  for k in 1 2 3 4 5; do
    base=$(session_ms "$db" "SELECT 1;" "$reps")
    runs+=($(( $(session_ms "$db" "$sql" "$reps") - base )))
  done
  printf "%s\n" "${runs[@]}" | sort -n | sed -n 3p | awk -v r="$reps" '{ printf "%.3f", ($1 < 0 ? 0 : $1) / r / 1000 }'
}
echo "machine load (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf "%-10s %-9s %10s %10s %10s %10s %8s %8s\n" objects search first later plain sqlite3 ratio rows
for n in 100000 1000000; do
  tmp=$(mktemp -d)
  VELDRAN_NAME_SEARCH_ONLY=1 VELDRAN_NAMES_OUT="Z:${tmp//\//\\}\\names.txt" \
    "$build/wine-run" "$build/bench/bench_search.exe" "$n" 2>/dev/null | grep '^NAMESEARCH' > "$tmp/veldran.txt" || true
  sqlite3 "$tmp/names.db" "CREATE TABLE t(name TEXT COLLATE NOCASE);"
  sqlite3 "$tmp/names.db" ".import $tmp/names.txt t"
  sqlite3 "$tmp/names.db" "CREATE INDEX byname ON t(name);"
  while read -r _ what text count first later plain rows; do
    if [ "$what" = prefix ]; then
      peer=$(sqlite_ms "$tmp/names.db" "SELECT rowid, name FROM t WHERE name LIKE '$text%';" 1000)
    else
      peer=$(sqlite_ms "$tmp/names.db" "SELECT rowid, name FROM t WHERE name LIKE '%$text%';" 20)
    fi
    ratio=$(awk -v a="$later" -v b="$peer" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf "%-10s %-9s %10s %10s %10s %10s %8s %8s\n" "$count" "$what" "$first" "$later" "$plain" "$peer" "$ratio" "$rows"
  done < "$tmp/veldran.txt"
  rm -rf "$tmp"
done
echo "(milliseconds; ratio = later / sqlite3)"
