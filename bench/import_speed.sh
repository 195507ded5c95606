#!/bin/bash
# Import and bulk creation beside their peers: installs gdal-bin (ogr2ogr)
# and sqlite3 when missing, builds the benchmark and runs it under Wine.
#   bench/import_speed.sh [largest N (default 100000)]
# The 64-bit build folder is build/x86_64 unless VELDRAN_BUILD names another.
# The peers are timed without their process start-up (see bench/import_speed.cpp).
# With VELDRAN_BEFORE naming another build folder that holds the same
# benchmark (built from an earlier tree), its import_speed.exe runs first
# without the peers and this build's after it with them, round after round
# (VELDRAN_BENCH_ROUNDS, 2 unless set); both are pinned to the same cores
# (VELDRAN_CORES, "2,3" unless set), the peers with them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELDRAN_BUILD:-build/x86_64}
missing=()
for p in gdal-bin sqlite3 libsqlite3-dev gcc; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
cmake --build "$build" -j "${VELDRAN_JOBS:-4}" --target import_speed >/dev/null
# sqlite3's insert through its C API, built natively beside the benchmark.
peer=$(cd "$build" && pwd)/bench/sqlite_peer
if [ ! -x "$peer" ] || [ bench/peers/sqlite_peer.c -nt "$peer" ]; then
  cc -O2 -o "$peer" bench/peers/sqlite_peer.c -lsqlite3
fi
export VELDRAN_SQLITE_PEER=$peer
echo "cores: $(nproc), $(ogr2ogr --version 2>/dev/null | head -1), sqlite3 $(sqlite3 --version 2>/dev/null | cut -d' ' -f1)"
if [ -z "${VELDRAN_BEFORE:-}" ]; then
  exec "$build/wine-run" "$build/bench/import_speed.exe" "${1:-100000}"
fi
cores=${VELDRAN_CORES:-2,3}
for round in $(seq 1 "${VELDRAN_BENCH_ROUNDS:-2}"); do
  echo "== round $round, before ($VELDRAN_BEFORE), cores $cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
  taskset -c "$cores" "$build/wine-run" "$VELDRAN_BEFORE/bench/import_speed.exe" "${1:-100000}" "" --no-peers
  echo "== round $round, after ($build), cores $cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
  taskset -c "$cores" "$build/wine-run" "$build/bench/import_speed.exe" "${1:-100000}"
done
