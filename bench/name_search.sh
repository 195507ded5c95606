#!/bin/bash
# Name search beside sqlite3 on the same names, at 100,000 and 1,000,000
# objects: a prefix search ("Ma", sqlite3 through an index with LIKE 'Ma%')
# and a contains search ("4321", sqlite3 scanning with LIKE '%4321%').
# VELDRAN's figures are the first search after the layer file was written,
# the median of five later ones and the plain walk that keeps nothing.
# Timing never fails anything. Usage: bench/name_search.sh [build folder]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/x86_64}
if ! command -v sqlite3 >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y sqlite3; else sudo apt-get install -y sqlite3; fi
fi
# Median of five runs of a query, in milliseconds, from sqlite3's own timer.
sqlite_ms() {
  local db=$1 sql=$2
  for i in 1 2 3 4 5; do echo ".timer on"; echo "$sql"; done | sqlite3 "$db" |
    awk '/^Run Time/ { print $4 * 1000 }' | sort -n | sed -n 3p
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
      peer=$(sqlite_ms "$tmp/names.db" "SELECT count(*) FROM (SELECT rowid, name FROM t WHERE name LIKE '$text%');")
    else
      peer=$(sqlite_ms "$tmp/names.db" "SELECT count(*) FROM (SELECT rowid, name FROM t WHERE name LIKE '%$text%');")
    fi
    ratio=$(awk -v a="$later" -v b="$peer" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf "%-10s %-9s %10s %10s %10s %10s %8s %8s\n" "$count" "$what" "$first" "$later" "$plain" "$peer" "$ratio" "$rows"
  done < "$tmp/veldran.txt"
  rm -rf "$tmp"
done
echo "(milliseconds; ratio = later / sqlite3)"
