#!/bin/bash
# VELDRAN developer commands.
#   ./veldran.sh        install what is missing, build what starting needs, start VELDRAN
#   ./veldran.sh test   install what is missing, build both targets, run all tests
#   ./veldran.sh build  build both targets only
# VELDRAN runs in the Wine prefix $WINEPREFIX when it is set, else in
# build/wineprefix-desktop.
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
jobs=${VELDRAN_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The one list of packages the build, the tests and the benchmarks' peers need; CI installs it through here.
packages=(python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 fonts-wine fonts-liberation xvfb googletest cmake binutils-mingw-w64-i686 python3-fonttools xdotool openbox x11-utils imagemagick cups printer-driver-cups-pdf poppler-utils python3-shapely)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing the missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
}

build_one() {
  local arch=$1
  cmake -S "$top" -B "$top/build/$arch" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$arch.cmake" >/dev/null
  cmake --build "$top/build/$arch" -j "$jobs"
}

build_all() {
  build_one i686
  build_one x86_64
}

# Starting needs the 64-bit program, its library, the fonts, the help file
# and the sample map, not the test programs: target veldran_start.
build_start() {
  echo "Building VELDRAN.exe, OSKE_32.dll, the fonts, the help file and the sample map in build/x86_64"
  cmake -S "$top" -B "$top/build/x86_64" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-x86_64.cmake" >/dev/null
  cmake --build "$top/build/x86_64" -j "$jobs" --target veldran_start
}

use_prefix() {
  export WINEPREFIX="${WINEPREFIX:-$top/build/wineprefix-desktop}" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# A new prefix takes Wine half a minute to make, with a bare "Wine" window
# on the screen: it is made first, and said so.
make_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX (once; about half a minute)"
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
  fi
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp "$top/build/x86_64/fonts/"*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# The shipped 32-bit files cannot run on this kernel: check their PE type
# and that the library exports every name of its .def file undecorated.
inspect_i686() {
  local out="$top/build/i686" ok=1
  for f in VELDRAN.exe messaging/OSKE_32.dll; do
    if ! i686-w64-mingw32-objdump -f "$out/$f" | grep -q "file format pei-i386"; then
      echo "FAIL: $f is not a PE32 i386 file"; ok=0
    fi
  done
  local exports
  exports=$(i686-w64-mingw32-objdump -p "$out/messaging/OSKE_32.dll" |
            awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^[[:space:]]*\[/{print $NF} t&&/^$/{t=0}')
  local names
  names=$(sed -n '/^EXPORTS/,$p' messaging/OSKE_32.def | tail -n +2 | awk '{print $1}' | grep -v '^;' || true)
  for n in $names; do
    grep -qx "$n" <<<"$exports" || { echo "FAIL: OSKE_32.dll does not export $n"; ok=0; }
  done
  if grep -q '@' <<<"$exports"; then echo "FAIL: decorated export names in OSKE_32.dll"; ok=0; fi
  [ $ok -eq 1 ] && echo "i686 outputs: PE32 i386, $(wc -w <<<"$names") exports undecorated"
  [ $ok -eq 1 ]
}

run_tests() {
  local rc=0
  inspect_i686 || rc=1
  ctest --test-dir "$top/build/x86_64" --output-on-failure -j "$jobs" --timeout 900 || rc=1
  return $rc
}

start_program() {
  # The program folder is the executable's. The sample map goes in only when
  # the folder lacks it (and never over a file there), so a user's edits
  # survive the next start.
  local run="$top/build/x86_64/run" sample="$top/build/x86_64/sample"
  use_prefix
  mkdir -p "$run"
  cp "$top/build/x86_64/VELDRAN.exe" "$top/build/x86_64/messaging/OSKE_32.dll" "$top/build/x86_64/VELDRAN.HLP" "$run/"
  if [ ! -e "$run/USA" ] && [ -d "$sample" ]; then cp -rn "$sample/." "$run/"; fi
  cd "$run"
  if [ -n "${DISPLAY:-}" ]; then
    make_prefix
    echo "Starting VELDRAN in $run"
    /usr/lib/wine/wine64 VELDRAN.exe
  else
    screenshot_run
  fi
}

# No display (a server, CI): the program runs on a private Xvfb screen under
# openbox, as on a desktop, long enough to photograph its main window on the
# sample map, then ends.
screenshot_run() {
  local shot="$top/build/veldran-start.png" fd_file window="" program xvfb wm
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$fd_file")"
  rm -f "$fd_file"
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  make_prefix
  echo "Starting VELDRAN in $PWD on a private screen, for a screenshot"
  /usr/lib/wine/wine64 VELDRAN.exe >/dev/null 2>&1 &
  program=$!
  # Wait for the main window, answering the boxes in front of it (the
  # greeting, a missing font) with Enter.
  for _ in $(seq 120); do
    window=$(xdotool search --onlyvisible --name '^VELDRAN - ' 2>/dev/null | head -n1 || true)
    local boxes=0
    for w in $(xdotool search --onlyvisible --class '^veldran\.exe$' 2>/dev/null); do
      case "$(xdotool getwindowname "$w" 2>/dev/null)" in
        "VELDRAN" | "VELDRAN - "*) ;;
        *) boxes=$((boxes + 1))
           timeout 5 xdotool windowactivate --sync "$w" key Return 2>/dev/null || true ;;
      esac
    done
    [ -n "$window" ] && [ "$boxes" -eq 0 ] && break
    sleep 0.5
  done
  if [ -n "$window" ]; then
    sleep 3
    import -window root "$shot"
    echo "Screenshot of the main window: $shot"
    timeout 5 xdotool windowactivate --sync "$window" key ctrl+q 2>/dev/null || true
  else
    echo "VELDRAN showed no main window" >&2
  fi
  for _ in $(seq 20); do kill -0 "$program" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$program" 2>/dev/null; then /usr/lib/wine/wineserver -k; fi
  wait "$program" 2>/dev/null || true
  /usr/lib/wine/wineserver -w
  kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  [ -n "$window" ]
}

case "${1:-start}" in
  start) install_missing; build_start; start_program ;;
  build) build_all ;;
  test)  install_missing; build_all; run_tests ;;
  *) echo "usage: $0 [start|build|test]" >&2; exit 2 ;;
esac
