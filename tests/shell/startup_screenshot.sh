#!/bin/bash
# startup_screenshot.sh BUILD_DIR TEST_EXE PICTURE.png
# Runs the shell suite's screenshot tests on a private Xvfb screen, with
# Wine's X11 driver in a prefix of their own, and leaves the picture they
# take at PICTURE.png. Without Xvfb it exits 77, which CTest shows as
# skipped.
set -u
build=$1 exe=$2 picture=$3
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-xvfb" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fd_file"' EXIT
for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
[ -s "$fd_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$fd_file")"

. "$(dirname "$0")/xvfb_prefix.sh"
prepare_xvfb_prefix

bitmap="${picture%.png}.bmp"
rm -f "$bitmap" "$picture"
VELDRAN_SCREENSHOT="Z:$bitmap" timeout 240 "$WINELOADER" "$exe" --gtest_filter='SharingMenuScreenshot.*' \
  --gtest_color=no 2>&1
rc=$?
/usr/lib/wine/wineserver -k >/dev/null 2>&1
if [ -f "$bitmap" ]; then
  convert "$bitmap" "$picture" 2>/dev/null && rm -f "$bitmap" || picture=$bitmap
  echo "Screenshot of the open Sharing menu: $picture"
elif [ $rc -eq 0 ]; then
  echo "the screenshot test took no picture"
  rc=1
fi
exit $rc
