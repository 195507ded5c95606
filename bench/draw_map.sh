#!/bin/bash
# Drawing the sample map and a world map at 1024 x 768 (bench/draw_map.cpp)
# beside mapnik (python3-mapnik) drawing the same views of the same
# TopoJSON features with the same layers, fills and line widths, in one run,
# with the machine's load. Timing never fails anything.
# Usage: bench/draw_map.sh [build folder] [rounds (default 5)]
# The world map is world-atlas's countries at 1:10,000,000 (the npm package,
# fetched once into the build folder) in one layer, Countries. The two sides
# are started in turn, round by round, and the medians of the rounds are
# compared: on a shared machine one start of a process can run a third
# slower than the next. Each of our figures is the median frame of 20; the
# peer's likewise. Beside them stand the best frames of all rounds, each
# side's own cost with the least of the other programs' load in it. Our check (a hash of the image's pixels) and the vertices
# in view stand beside each figure: a change that draws other pixels shows.
# With VELDRAN_DRAW_BEFORE set to another build folder (of an older commit,
# its bench/draw_map.exe built), that build's drawing runs in each round too
# and its figures and checks stand in a column "before", measured under the
# same load as ours and the peer's; its layer-file rows stand beneath ours.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/x86_64}" && pwd)
rounds=${2:-5}
py=/usr/bin/python3
if ! "$py" -c "import mapnik, numpy" 2>/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y python3-mapnik python3-numpy; else sudo apt-get install -y python3-mapnik python3-numpy; fi
fi
atlas=$build/bench/world-atlas
if [ ! -f "$atlas/countries-10m.json" ]; then
  mkdir -p "$atlas"
  (cd "$atlas" && npm pack --silent world-atlas@2.0.2 >/dev/null && tar xzf world-atlas-2.0.2.tgz --strip-components=1)
fi
world=$build/bench/world-map
if [ ! -f "$world/WORLD/NAME.MAP" ]; then
  rm -rf "$world" && mkdir -p "$world"
  "$build/wine-run" "$build/tools/make_sample_map.exe" --world "Z:$atlas/countries-10m.json" "Z:$world" 2>/dev/null |
    grep -v '^wine' || true
fi
peer=$(mktemp)
views=$(mktemp -d)
pictures=$(mktemp -d)
trap 'rm -rf "$peer" "$views" "$pictures"' EXIT
cat >"$peer" <<'PY'
# peer.py TOPOJSON OBJECTS_FOR_LAYERS VIEWS_FILE: renders each PEERVIEW line
# of VIEWS_FILE with mapnik and prints "PEER label median_ms".
import json, os, sys, tempfile, time
import mapnik
topo_path, layer_objects, views_path = sys.argv[1], sys.argv[2], sys.argv[3]
topo = json.load(open(topo_path))
sx, sy = topo["transform"]["scale"]
tx, ty = topo["transform"]["translate"]
arcs = []
for arc in topo["arcs"]:
    x = y = 0
    pts = []
    for dx, dy in arc:
        x += dx
        y += dy
        pts.append([x * sx + tx, y * sy + ty])
    arcs.append(pts)
def ring(indexes):
    pts = []
    for i in indexes:
        a = arcs[i] if i >= 0 else arcs[~i][::-1]
        pts.extend(a if not pts else a[1:])
    return pts
# The rings as our map holds them (tools/make_sample_map/atlas_objects.cpp):
# a ring across the 180th meridian cut along it, one round a pole closed
# through the pole; without that mapnik paints bands across the world.
def clip180(r, east):
    out, n = [], len(r) - 1
    inside = (lambda p: p[0] <= 180.0) if east else (lambda p: p[0] >= 180.0)
    for i in range(n):
        a, b = r[i], r[(i + 1) % n]
        if inside(a):
            out.append(a)
        if inside(a) != inside(b):
            t = (180.0 - a[0]) / (b[0] - a[0])
            out.append([180.0, a[1] + t * (b[1] - a[1])])
    return out + out[:1]
def area2(r):
    return abs(sum(r[i - 1][0] * r[i][1] - r[i][0] * r[i - 1][1] for i in range(1, len(r))))
def pieces(r):
    if all(abs(r[i][0] - r[i - 1][0]) <= 180.0 for i in range(1, len(r))):
        return [r]
    u, shift = [list(r[0])], 0.0
    for i in range(1, len(r)):
        step = r[i][0] - r[i - 1][0]
        shift += -360.0 if step > 180.0 else 360.0 if step < -180.0 else 0.0
        u.append([r[i][0] + shift, r[i][1]])
    if abs(u[-1][0] - u[0][0]) >= 180.0:
        pole = -90.0 if sum(p[1] for p in r) < 0 else 90.0
        u += [[u[-1][0], pole], [u[0][0], pole], list(u[0])]
    least, turn = min(p[0] for p in u), 0.0
    while least + turn < -180.0:
        turn += 360.0
    while least + turn >= 180.0:
        turn -= 360.0
    u = [[p[0] + turn, p[1]] for p in u]
    east, west = clip180(u, True), [[p[0] - 360.0, p[1]] for p in clip180(u, False)]
    return [q for q in (east, west) if len(q) >= 4 and area2(q) > 0]
# Our graphics, by layer: fill colour or None, line colour, line width.
GREY, LIGHT, BLACK = "#808080", "#c0c0c0", "#000000"
STYLE = {"Nation": (LIGHT, LIGHT, 1), "States": (None, BLACK, 2), "Counties": (None, GREY, 1),
         "Countries": (LIGHT, LIGHT, 1)}
import numpy
# The share of pixels on which the two pictures disagree beyond a pixel:
# each pixel reduced to the class of the nearest colour the maps use
# (white, light grey, grey, black; mapnik's smoothed edges fall between),
# and a pixel of either picture that no pixel of the other within one pixel
# matches counts against them.
def classes(rgb):
    lum = rgb.astype(numpy.int32).sum(axis=2) // 3
    return numpy.digitize(lum, [64, 160, 224])
def near(a, b):
    h, w = a.shape
    pad = numpy.pad(b, 1, mode="edge")
    hit = numpy.zeros(a.shape, bool)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            hit |= pad[dy:dy + h, dx:dx + w] == a
    return hit
def disagreement(ours_path, theirs_bytes):
    o = numpy.fromfile(ours_path, numpy.uint8).reshape(768, 1024, 4)[:, :, 2::-1]
    t = numpy.frombuffer(theirs_bytes, numpy.uint8).reshape(768, 1024, 4)[:, :, :3]
    a, b = classes(o), classes(t)
    return float((~near(a, b) | ~near(b, a)).mean())
tmp = tempfile.mkdtemp()
files = {}
for pair in layer_objects.split(","):
    layer, obj = pair.split("=")
    feats = []
    for g in topo["objects"][obj]["geometries"]:
        parts = [g["arcs"]] if g["type"] == "Polygon" else g["arcs"] if g["type"] == "MultiPolygon" else []
        # Each piece its own polygon: holes stay with the ring they lie in
        # only where no ring was cut, which holds for the atlas's countries.
        polys = []
        for p in parts:
            rings = [ring(r) for r in p]
            cut = [pieces(r) for r in rings]
            if all(len(c) == 1 and c[0] is r for c, r in zip(cut, rings)):
                polys.append([r for r in rings if len(r) >= 4])
            else:
                polys.extend([q] for c in cut for q in c)
        polys = [p for p in polys if p]
        if polys:
            feats.append({"type": "Feature", "properties": {},
                          "geometry": {"type": "MultiPolygon", "coordinates": polys}})
    files[layer] = os.path.join(tmp, layer + ".geojson")
    json.dump({"type": "FeatureCollection", "features": feats}, open(files[layer], "w"))
m = mapnik.Map(1024, 768, "+proj=longlat +datum=WGS84 +no_defs")
m.background = mapnik.Color("white")
m.aspect_fix_mode = mapnik.aspect_fix_mode.RESPECT
for layer, (fill, line, width) in STYLE.items():
    if layer not in files:
        continue
    style, rule = mapnik.Style(), mapnik.Rule()
    if fill:
        p = mapnik.PolygonSymbolizer()
        p.fill = mapnik.Color(fill)
        rule.symbols.append(p)
    l = mapnik.LineSymbolizer()
    l.stroke = mapnik.Color(line)
    l.stroke_width = width
    rule.symbols.append(l)
    style.rules.append(rule)
    m.append_style(layer, style)
datasources = {layer: mapnik.Datasource(type="geojson", file=f) for layer, f in files.items()}
for line in open(views_path):
    f = line.split()
    # A layer's name may hold spaces: the last three fields are ours.
    label, box, drawn = f[1], [float(v) for v in f[2:6]], " ".join(f[6:-3]).split(",")
    del m.layers[:]
    for layer in reversed(drawn):  # our first layer is drawn last, on top
        if layer in datasources:
            lyr = mapnik.Layer(layer, "+proj=longlat +datum=WGS84 +no_defs")
            lyr.datasource = datasources[layer]
            lyr.styles.append(layer)
            m.layers.append(lyr)
    m.zoom_to_box(mapnik.Box2d(*box))
    im = mapnik.Image(1024, 768)
    mapnik.render(m, im)  # warms the datasources' indexes
    ours = os.path.join(os.environ.get("PICTURES_UNIX", ""), label + ".raw")
    if os.path.exists(ours):
        print("PEERDIFF %s %.4f" % (label, disagreement(ours, im.tostring())))
    runs = []
    for _ in range(20):
        im = mapnik.Image(1024, 768)
        t0 = time.perf_counter()
        mapnik.render(m, im)
        runs.append((time.perf_counter() - t0) * 1000)
    runs.sort()
    print("PEER %s %.2f %.2f" % (label, runs[len(runs) // 2], runs[0]))
PY
run_map() {  # folder topojson layer=object,...
  local name=$1 folder=$2 topo=$3 objects=$4 out
  out=$(VELDRAN_DRAW_PEER_VIEWS=1 VELDRAN_DRAW_PICTURES="Z:${pictures//\//\\}" \
    "$build/wine-run" "$build/bench/draw_map.exe" "Z:$folder" 2>/dev/null | grep -v '^wine' || true)
  grep '^PEERVIEW' <<<"$out" | tee -a "$views/$name.ours" >"$views/$name.now"
  grep '^PEERBEST' <<<"$out" >>"$views/$name.ours_best" || true
  grep -E '^  +[0-9]+ layer files' <<<"$out" >>"$views/$name.files" || true
  PICTURES_UNIX=$pictures "$py" "$peer" "$topo" "$objects" "$views/$name.now" >"$views/$name.peer_now"
  grep '^PEER ' "$views/$name.peer_now" >>"$views/$name.peer" || true
  grep '^PEERDIFF ' "$views/$name.peer_now" >>"$views/$name.diff" || true
  if [ -n "$VELDRAN_DRAW_BEFORE" ]; then
    VELDRAN_DRAW_PEER_VIEWS=1 "$VELDRAN_DRAW_BEFORE/wine-run" "$VELDRAN_DRAW_BEFORE/bench/draw_map.exe" "Z:$folder" \
      2>/dev/null | grep -E '^PEER|^  +[0-9]+ layer files' >"$views/$name.then" || true
    grep -E '^  +[0-9]+ layer files' "$views/$name.then" >>"$views/$name.files_before" || true
    grep '^PEERVIEW' "$views/$name.then" >>"$views/$name.before" || true
    grep '^PEERBEST' "$views/$name.then" >>"$views/$name.before_best" || true
  fi
}
for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds, machine load (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  run_map sample "$build/sample" "$here/resources/us-atlas/counties-10m.json" \
    "Nation=nation,States=states,Counties=counties"
  run_map world "$world" "$atlas/countries-10m.json" "Countries=countries"
done
"$py" - "$views" <<'PY'
import collections, math, statistics, sys, os
d = sys.argv[1]
before_given = any(os.path.exists(os.path.join(d, n + ".before")) for n in ("sample", "world"))
def bests(path):
    out = collections.defaultdict(list)
    if os.path.exists(path):
        for line in open(path):
            f = line.split()
            out[f[1]].append(float(f[2]))
    return out
print("%-28s %-22s %9s %18s %10s %10s %7s %9s %9s %6s %7s%s" % ("map and view", "layers", "vertices", "check", "VELDRAN",
      "mapnik", "ratio", "best", "best", "ratio", "apart", "     before  check before  ratio  before best" if before_given else ""))
for name in ("sample", "world"):
    ours, theirs, info = collections.defaultdict(list), collections.defaultdict(list), {}
    diff = collections.defaultdict(list)
    if os.path.exists(os.path.join(d, name + ".diff")):
        for line in open(os.path.join(d, name + ".diff")):
            f = line.split()
            diff[f[1]].append(float(f[2]))
    theirs_best = collections.defaultdict(list)
    ours_best, before_best = bests(os.path.join(d, name + ".ours_best")), bests(os.path.join(d, name + ".before_best"))
    for line in open(os.path.join(d, name + ".ours")):
        f = line.split()
        layers = ",".join(l for l in " ".join(f[6:-3]).split(",") if l != "Temporary Layer")
        ours[f[1]].append(float(f[-3]))
        checks = info.setdefault(f[1], (layers, f[-2], set()))[2]
        checks.add(f[-1])
    for line in open(os.path.join(d, name + ".peer")):
        f = line.split()
        theirs[f[1]].append(float(f[2]))
        theirs_best[f[1]].append(float(f[3]))
    before, before_checks = collections.defaultdict(list), collections.defaultdict(set)
    if before_given:
        for line in open(os.path.join(d, name + ".before")):
            f = line.split()
            before[f[1]].append(float(f[-3]))
            before_checks[f[1]].add(f[-1])
    for label in ours:
        a, b = statistics.median(ours[label]), statistics.median(theirs[label])
        # The best of all rounds' best frames: the drawing's own cost.
        ab, bb = min(ours_best[label] or [0]), min(theirs_best[label] or [0])
        layers, vertices, checks = info[label]
        extra = ""
        if before.get(label):
            c = statistics.median(before[label])
            cb = min(before_best[label]) if before_best.get(label) else 0
            extra = " %8.2f ms %18s %6.2f %8.2f ms" % (c, ",".join(sorted(before_checks[label])), c / b if b else 0, cb)
        apart = "%6.2f%%" % (100 * max(diff[label])) if diff.get(label) else "     -"
        print("%-28s %-22s %9s %18s %8.2f ms %8.1f ms %7.2f %6.2f ms %6.1f ms %6.2f %s%s" % (
              name + ": " + label.replace("_", " "), layers, vertices, ",".join(sorted(checks)), a, b, a / b if b else 0,
              ab, bb, ab / bb if bb else 0, apart, extra))
    # How the frame grows from 4 to 8 times the state view against the
    # vertices in view, and the 8 times frame beside the full extent's.
    z4, z8, fx = "4_x_the_state_view", "8_x_the_state_view", "full_extent"
    if z4 in ours and z8 in ours and fx in ours:
        v4, v8 = float(info[z4][1]), float(info[z8][1])
        for who, frames in (("VELDRAN", ours), ("before", before)):
            if not frames.get(z4) or not frames.get(z8) or not frames.get(fx):
                continue
            f4, f8, ff = (statistics.median(frames[k]) for k in (z4, z8, fx))
            print("  %s: 4 to 8 times the state view, frame x %.2f for vertices x %.2f: exponent %.2f; "
                  "8 times / full extent %.2f" % (who, f8 / f4, v8 / v4, math.log(f8 / f4) / math.log(v8 / v4), f8 / ff))
    # The layer-file rows; with a build before, its rows of the same rounds beneath ours.
    for suffix, who in ((".files", ""), (".files_before", " (before)")):
        if not os.path.exists(os.path.join(d, name + suffix)):
            continue
        files = collections.defaultdict(list)
        for line in open(os.path.join(d, name + suffix)):
            f = line.replace(";", " ").split()
            files[int(f[0])].append(tuple(float(f[k]) for k in (3, 6, 16, 19, 24, 27)))
        for n in sorted(files):
            m = [statistics.median(v[k] for v in files[n]) for k in range(6)]
            print("  %s%s: opening and closing %3d layer files %6.2f ms = %.3f of the full extent's frame; "
                  "with nothing in view (.SUM only) %6.2f ms = %.3f; each file read anew %6.2f ms = %.3f (medians)" %
                  (name, who, n, *m))
print("(median frame of 20 per round, medians of the rounds; best = the best frame of all rounds; ratio = VELDRAN / mapnik;")
print(" apart = the pixels on which the two pictures disagree beyond one pixel, the most of any round)")
PY
