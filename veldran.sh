#!/bin/bash
# VELDRAN developer commands.
#   ./veldran.sh        install what is missing, build both targets, start VELDRAN
#   ./veldran.sh test   install what is missing, build both targets, run all tests
#   ./veldran.sh build  build both targets only
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
jobs=$(nproc 2>/dev/null || echo 2)
# The one list of packages the build and the tests need; CI installs it through here.
packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 xvfb googletest cmake binutils-mingw-w64-i686)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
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
  # The program folder is the current folder; the sample map lives in it.
  local run="$top/build/x86_64/run"
  mkdir -p "$run"
  cp "$top/build/x86_64/VELDRAN.exe" "$top/build/x86_64/messaging/OSKE_32.dll" "$run/"
  [ -d "$top/resources/sample" ] && cp -r "$top/resources/sample/." "$run/"
  cd "$run"
  WINEPREFIX="$top/build/wineprefix-desktop" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all \
    /usr/lib/wine/wine64 VELDRAN.exe
}

case "${1:-start}" in
  start) install_missing; build_all; start_program ;;
  build) build_all ;;
  test)  install_missing; build_all; run_tests ;;
  *) echo "usage: $0 [start|build|test]" >&2; exit 2 ;;
esac
