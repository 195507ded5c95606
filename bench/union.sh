#!/bin/bash
# The union of all US counties one by one (bench_union) beside GEOS's unary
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
for g in topo["objects"]["counties"]["geometries"]:
    parts = [g["arcs"]] if g["type"] == "Polygon" else g["arcs"] if g["type"] == "MultiPolygon" else []
    made = [p for p in (polygon(r) for r in parts) if p is not None]
    if made:
        polys.append(made[0] if len(made) == 1 else MultiPolygon(made))
# GEOS refuses a few self-touching county rings; they are mended first,
# outside the timing.
polys = [p if p.is_valid else p.buffer(0) for p in polys]
runs = []
for _ in range(3):
    t0 = time.perf_counter()
    u = unary_union(polys)
    runs.append((time.perf_counter() - t0) * 1000)
runs.sort()
print("GEOS unary union of %d counties (python3-shapely): %.1f ms (median of 3), %d polygons" %
      (len(polys), runs[1], len(u.geoms) if hasattr(u, "geoms") else 1))
PY
ours=() theirs=()
for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds, machine load (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  out=$("$build/wine-run" "$build/bench/bench_union.exe" 2>/dev/null | grep -v '^wine' || true)
  echo "$out"
  ours+=("$(awk '$1 ~ /^[0-9]+$/ {ms = $3} END {print ms}' <<<"$out")")
  out=$("$py" "$geos" "$here/resources/us-atlas/counties-10m.json")
  echo "$out"
  theirs+=("$(sed -n 's/.*: \([0-9.]*\) ms.*/\1/p' <<<"$out")")
done
"$py" - "${ours[*]}" "${theirs[*]}" <<'PY'
import statistics, sys
ours = [float(v) for v in sys.argv[1].split()]
theirs = [float(v) for v in sys.argv[2].split()]
print("all counties, ms per round:  VELDRAN %s  GEOS %s" % (" ".join("%.0f" % v for v in ours), " ".join("%.0f" % v for v in theirs)))
print("medians of %d rounds: VELDRAN %.1f ms, GEOS %.1f ms, ratio %.2f" %
      (len(ours), statistics.median(ours), statistics.median(theirs), statistics.median(ours) / statistics.median(theirs)))
PY
