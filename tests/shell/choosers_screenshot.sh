#!/bin/bash
# choosers_screenshot.sh BUILD_DIR TEST_EXE PICTURE.png [DISPLAY_NUMBER] [TEST]
# Shows an editing dialog on a private Xvfb screen (Wine's X11 driver, a
# prefix of its own) and takes a picture of it: by default the "Select on
# Layers..." chooser with two layers ticked; TEST names another of the
# tests that keep their dialog on screen (SegmentSettings.OnScreen).
# Without Xvfb it exits 77.
set -u
build=$1 exe=$2 picture=$3 display=${4:-45} test=${5:-Choosers.SelectOnLayersOnScreen}
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-choosers" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/xvfb_prefix.sh"
start_xvfb || exit 1
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null' EXIT
prepare_xvfb_prefix
VELDRAN_CHOOSERS_ON_SCREEN=10 timeout 120 "$WINELOADER" "$exe" --gtest_filter="$test" \
  --gtest_color=no >/dev/null 2>&1 &
running=$!
sleep 8
import -window root "$picture"
wait "$running"
rc=$?
/usr/lib/wine/wineserver -k >/dev/null 2>&1
exit $rc
