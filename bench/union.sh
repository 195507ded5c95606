#!/bin/bash
# The union of all US counties and of California's 58 (bench_union: one by
# one, and as a list, all at once) beside GEOS's unary
# union of the same county rings through python3-shapely, in one run, with
# the machine's load. Timing never fails anything.
# Usage: bench/union.sh [build folder] [rounds (default 5)]
# Both sides' times move by a third from one start of a process to the next,
# even on an idle machine, so the two are started in turn, round by round,
# and the medians of the rounds are compared.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/x86_64}
rounds=${2:-5}
py=/usr/bin/python3
if ! "$py" -c "import shapely" 2>/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y python3-shapely; else sudo apt-get install -y python3-shapely; fi
fi
geos=$(mktemp)
trap 'rm -f "$geos"' EXIT
cat >"$geos" <<'PY'
import json, sys, time
from shapely.geometry import Polygon, MultiPolygon
from shapely.ops import unary_union
topo = json.load(open(sys.argv[1]))
sx, sy = topo["transform"]["scale"]
tx, ty = topo["transform"]["translate"]
arcs = []
for arc in topo["arcs"]:
    x = y = 0
    pts = []
    for dx, dy in arc:
        x += dx
        y += dy
        pts.append((x * sx + tx, y * sy + ty))
    arcs.append(pts)
def ring(indexes):
    pts = []
    for i in indexes:
        a = arcs[i] if i >= 0 else arcs[~i][::-1]
        pts.extend(a if not pts else a[1:])
    return pts
# Rings of fewer than three distinct points enclose nothing and are left out.
def polygon(rings):
    rs = [ring(r) for r in rings]
    rs = [r for r in rs if len(set(r)) >= 3]
    return Polygon(rs[0], rs[1:]) if rs else None
polys = []
ids = []
for g in topo["objects"]["counties"]["geometries"]:
    parts = [g["arcs"]] if g["type"] == "Polygon" else g["arcs"] if g["type"] == "MultiPolygon" else []
    made = [p for p in (polygon(r) for r in parts) if p is not None]
    if made:
        polys.append(made[0] if len(made) == 1 else MultiPolygon(made))
        ids.append(str(g.get("id", "")))
# GEOS refuses a few self-touching county rings; they are mended first,
# outside the timing.
polys = [p if p.is_valid else p.buffer(0) for p in polys]
def timed(name, group, rounds):
    runs = []
    for _ in range(rounds):
        t0 = time.perf_counter()
        u = unary_union(group)
        runs.append((time.perf_counter() - t0) * 1000)
    runs.sort()
    print("GEOS unary union of %s, %d counties (python3-shapely): %.2f ms (median of %d), %d polygons" %
          (name, len(group), runs[len(runs) // 2], rounds, len(u.geoms) if hasattr(u, "geoms") else 1))
timed("all", polys, 3)
timed("California", [p for p, i in zip(polys, ids) if i.startswith("06")], 11)
PY
ours=() pairs=() theirs=() ours_ca=() pairs_ca=() theirs_ca=()
for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds, machine load (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  out=$("$build/wine-run" "$build/bench/bench_union.exe" 2>/dev/null | grep -v '^wine' || true)
  echo "$out" | grep -v '^figure'
  ours+=("$(awk '$1 == "figure" && $2 == "all" {print $3}' <<<"$out")")
  pairs+=("$(awk '$1 == "figure" && $2 == "all" {print $4}' <<<"$out")")
  ours_ca+=("$(awk '$1 == "figure" && $2 == "California" {print $3}' <<<"$out")")
  pairs_ca+=("$(awk '$1 == "figure" && $2 == "California" {print $4}' <<<"$out")")
  out=$("$py" "$geos" "$here/resources/us-atlas/counties-10m.json")
  echo "$out"
  theirs+=("$(sed -n 's/.* of all, .*: \([0-9.]*\) ms.*/\1/p' <<<"$out")")
  theirs_ca+=("$(sed -n 's/.* of California, .*: \([0-9.]*\) ms.*/\1/p' <<<"$out")")
done
"$py" - "${ours[*]}" "${pairs[*]}" "${theirs[*]}" "${ours_ca[*]}" "${pairs_ca[*]}" "${theirs_ca[*]}" <<'PY'
import statistics, sys
def row(name, ours, pairs, theirs):
    ours, pairs, theirs = ([float(v) for v in a.split()] for a in (ours, pairs, theirs))
    print("%s, ms per round: VELDRAN one by one %s, as a list %s; GEOS %s" % (name,
          " ".join("%.1f" % v for v in ours), " ".join("%.1f" % v for v in pairs), " ".join("%.1f" % v for v in theirs)))
    o, p, t = statistics.median(ours), statistics.median(pairs), statistics.median(theirs)
    print("%s, medians of %d rounds: VELDRAN as a list %.1f ms, one by one %.1f ms; GEOS %.1f ms; "
          "ratio %.2f (one by one %.2f)" % (name, len(ours), p, o, t, p / t, o / t))
row("all counties", *sys.argv[1:4])
row("California's 58", *sys.argv[4:7])
PY
