#!/bin/bash
# Import and bulk creation beside their peers: installs gdal-bin (ogr2ogr)
# and sqlite3 when missing, builds the benchmark and runs it under Wine.
#   bench/import_speed.sh [largest N (default 100000)]
# The 64-bit build folder is build/x86_64 unless VELDRAN_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELDRAN_BUILD:-build/x86_64}
missing=()
for p in gdal-bin sqlite3; do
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
echo "cores: $(nproc), $(ogr2ogr --version 2>/dev/null | head -1), sqlite3 $(sqlite3 --version 2>/dev/null | cut -d' ' -f1)"
exec "$build/wine-run" "$build/bench/import_speed.exe" "${1:-100000}"
