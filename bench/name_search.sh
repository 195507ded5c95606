#!/bin/bash
# Name search beside sqlite3 on the same names, at 10,000, 100,000 and
# 1,000,000 objects: prefix searches ("Ma", one that finds nothing and one
# that finds a tenth; sqlite3 through an index with LIKE 'Ma%') and a
# contains search ("4321", sqlite3 scanning with LIKE '%4321%'); then the
# prefix searches "Zq", "San", "Wash", "Ma" and "L" over every layer of the
# sample map the build writes (build/x86_64/sample), each later search
# also split into its looks at the layer files (how many, and as many looks
# timed alone right after it) and the rest.
# VELDRAN's figures are the first search after the layer file was written,
# the median of five later ones and the plain walk that keeps nothing;
# sqlite3 hands every row found to its shell, as the search collects them.
# With VELDRAN_SEARCH_BEFORE set to another build folder (of an older
# commit, its bench/bench_search.exe built), that build's searches run on
# the same names in the same run, and its median later search and rows
# stand in the columns "before" and "rows" (ours/before).
# Timing never fails anything. Usage: bench/name_search.sh [build folder]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
# Absolute: the sample map is named to Wine as a Z: path.
build=$(cd "${1:-$here/build/x86_64}" && pwd)
missing=()
for p in sqlite3 libsqlite3-dev gcc; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y "${missing[@]}"; else sudo apt-get install -y "${missing[@]}"; fi
fi
# sqlite3 through its C API as well: the statement prepared once, the rows
# copied out, timed inside the process (bench/peers/sqlite_peer.c).
cpeer=$build/bench/sqlite_peer
if [ ! -x "$cpeer" ] || [ "$here/bench/peers/sqlite_peer.c" -nt "$cpeer" ]; then
  cc -O2 -o "$cpeer" "$here/bench/peers/sqlite_peer.c" -lsqlite3
fi
# The C API's median milliseconds and rows of a prefix search: "ms rows".
sqlite_c() {
  "$cpeer" search "$1" "$2" "$3" | awk '{ print $4, $5 }'
}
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
before=${VELDRAN_SEARCH_BEFORE:-}
# The older build's NAMESEARCH lines for the same arguments, or none.
before_lines() {
  if [ -n "$before" ]; then
    "$before/wine-run" "$before/bench/bench_search.exe" "$@" 2>/dev/null | grep '^NAMESEARCH' | tr -d '\r' || true
  fi
}
# Field 6 (the median later search) and field 8 (rows) of line k of a file, or "-".
before_field() {
  awk -v k="$2" -v f="$3" 'NR == k { print $f; found = 1 } END { if (!found) print "-" }' "$1"
}
printf "%-10s %-14s %10s %10s %10s %10s %10s %8s %10s %8s %14s\n" objects search first later plain before sqlite3 ratio "sqlite3 C" "ratio C" rows
for n in 10000 100000 1000000; do
  tmp=$(mktemp -d)
  VELDRAN_NAME_SEARCH_ONLY=1 VELDRAN_NAMES_OUT="Z:${tmp//\//\\}\\names.txt" \
    "$build/wine-run" "$build/bench/bench_search.exe" "$n" 2>/dev/null | grep '^NAMESEARCH' | tr -d '\r' > "$tmp/veldran.txt" || true
  VELDRAN_NAME_SEARCH_ONLY=1 before_lines "$n" > "$tmp/before.txt"
  k=0
  sqlite3 "$tmp/names.db" "CREATE TABLE t(name TEXT COLLATE NOCASE);"
  sqlite3 "$tmp/names.db" ".import $tmp/names.txt t"
  sqlite3 "$tmp/names.db" "CREATE INDEX byname ON t(name);"
  while read -r _ what text count first later plain rows; do
    k=$((k + 1))
    old=$(before_field "$tmp/before.txt" $k 6)
    oldRows=$(before_field "$tmp/before.txt" $k 8)
    if [ "$what" = prefix ]; then
      # Many rows take sqlite3's shell long to print: fewer repetitions.
      reps=1000
      [ "$rows" -le 5000 ] || reps=50
      peer=$(sqlite_ms "$tmp/names.db" "SELECT rowid, name FROM t WHERE name LIKE '$text%';" "$reps")
      read -r cms crows < <(sqlite_c "$tmp/names.db" "$text" 21)
    else
      cms=- crows=-
      peer=$(sqlite_ms "$tmp/names.db" "SELECT rowid, name FROM t WHERE name LIKE '%$text%';" 20)
    fi
    ratio=$(awk -v a="$later" -v b="$peer" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    ratioC=$(awk -v a="$later" -v b="$cms" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf "%-10s %-14s %10s %10s %10s %10s %10s %8s %10s %8s %14s\n" "$count" "$what $text" "$first" "$later" "$plain" "$old" "$peer" "$ratio" "$cms" "$ratioC" "$rows/$oldRows/$crows"
  done < "$tmp/veldran.txt"
  rm -rf "$tmp"
done
if [ -d "$build/sample" ]; then
  tmp=$(mktemp -d)
  VELDRAN_NAMES_OUT="Z:${tmp//\//\\}\\names.txt" \
    "$build/wine-run" "$build/bench/bench_search.exe" --sample "Z:${build//\//\\}\\sample" 2>/dev/null |
    tr -d '\r' > "$tmp/all.txt" || true
  grep '^NAMESEARCH' "$tmp/all.txt" > "$tmp/veldran.txt" || true
  grep '^NAMELOOKS' "$tmp/all.txt" > "$tmp/looks.txt" || true
  before_lines --sample "Z:${build//\//\\}\\sample" > "$tmp/before.txt"
  k=0
  sqlite3 "$tmp/names.db" "CREATE TABLE t(name TEXT COLLATE NOCASE);"
  sqlite3 "$tmp/names.db" ".import $tmp/names.txt t"
  sqlite3 "$tmp/names.db" "CREATE INDEX byname ON t(name);"
  objects=$(sqlite3 "$tmp/names.db" "SELECT count(*) FROM t;")
  while read -r _ what text count first later plain rows; do
    k=$((k + 1))
    old=$(before_field "$tmp/before.txt" $k 6)
    oldRows=$(before_field "$tmp/before.txt" $k 8)
    peer=$(sqlite_ms "$tmp/names.db" "SELECT rowid, name FROM t WHERE name LIKE '$text%';" 1000)
    peerRows=$(sqlite3 "$tmp/names.db" "SELECT count(*) FROM t WHERE name LIKE '$text%';")
    read -r cms crows < <(sqlite_c "$tmp/names.db" "$text" 201)
    ratio=$(awk -v a="$later" -v b="$peer" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    ratioC=$(awk -v a="$later" -v b="$cms" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf "%-10s %-14s %10s %10s %10s %10s %10s %8s %10s %8s %14s\n" "sample" "$what $text" "$first" "$later" "-" "$old" "$peer" "$ratio" "$cms" "$ratioC" "$rows/$oldRows/$peerRows"
    echo "$text $cms" >> "$tmp/peer.txt"
  done < "$tmp/veldran.txt"
  echo "(the sample map: $objects objects in all its layers; rows ours/before/sqlite3: sqlite3 also matches a prefix's text)"
  # Where a later search's time goes: its looks at the layer files (each at
  # the median time of a look measured in the same run) and the rest.
  if [ -s "$tmp/looks.txt" ]; then
    printf "%-14s %8s %10s %10s %10s %12s\n" search looks "looks ms" "rest ms" "sqlite3 C" "looks / C"
    while read -r _ text looks lookMs restMs; do
      cms=$(awk -v t="$text" '$1 == t { print $2 }' "$tmp/peer.txt")
      floor=$(awk -v a="$lookMs" -v b="$cms" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
      printf "%-14s %8s %10s %10s %10s %12s\n" "prefix $text" "$looks" "$lookMs" "$restMs" "$cms" "$floor"
    done < "$tmp/looks.txt"
  fi
  rm -rf "$tmp"
fi
echo "machine load at end (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(milliseconds; ratio = later / the sqlite3 shell's; ratio C = later / sqlite3's C API, prepared once, rows copied out)"
