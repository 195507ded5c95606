#!/bin/bash
# boxes_screenshot.sh BUILD_DIR TEST_EXE PICTURE.png [DISPLAY_NUMBER [TEST [VARIABLE [SECONDS]]]]
# Shows the main window with the tool palette and the floating boxes on a
# private Xvfb screen (Wine's X11 driver, a prefix of its own) and takes a
# picture of it. Without Xvfb it exits 77. Another on-screen test of the
# suite may be named, with the variable that lets it run (set to 12 seconds)
# and the seconds to wait before the picture. The palette's test checks
# its buttons on screen and names the pixels it saw (PROBES "palette"):
# the picture is taken once it has, and must show them.
set -u
build=$1 exe=$2 picture=$3 display=${4:-98}
filter=${5:-Palette.BoxesAndPaletteOnScreen} variable=${6:-VELDRAN_BOXES_ON_SCREEN} delay=${7:-9}
probes=${8-}
[ $# -lt 5 ] && probes=palette
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-boxes" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/xvfb_prefix.sh"
start_xvfb || exit 1
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null' EXIT
prepare_xvfb_prefix
log="${picture%.png}-run.txt"
env "$variable=12" timeout 120 "$WINELOADER" "$exe" --gtest_filter="$filter" \
  --gtest_color=no >"$log" 2>&1 &
test=$!
if [ -n "$probes" ]; then
  wait_for_line "$log" "screen probes done $probes" 1 "$test"
else
  sleep "$delay"
fi
import -window root "$picture"
wait "$test"
rc=$?
if [ "$rc" -eq 0 ] && [ -n "$probes" ]; then
  check_screen_probes "$log" "$picture" "$probes" 11 || rc=1
fi
[ "$rc" -eq 0 ] || cat "$log"
/usr/lib/wine/wineserver -k >/dev/null 2>&1
exit $rc
