#!/bin/bash
# georef_screenshot.sh BUILD_DIR TEST_EXE PICTURE_PREFIX
# Shows the Geo-Reference Picture dialog over a picture object's settings,
# then the view-only rectangle Position/Size dialog, on a private Xvfb
# screen (Wine's X11 driver, a prefix of its own) and takes a picture of
# each: PREFIX-georef.png and PREFIX-position-size.png. Without Xvfb it exits 77.
set -u
build=$1 exe=$2 prefix=$3
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-georef" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/xvfb_prefix.sh"
start_xvfb || exit 1
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null' EXIT
prepare_xvfb_prefix
rc=0
for shot in GeoReference.DialogOverAPictureObjectOnScreen:georef PositionSizeTwins.ViewOnlyRectangleOnScreen:position-size; do
  test=${shot%%:*} name=${shot##*:}
  VELDRAN_GEOREF_ON_SCREEN=16 timeout 120 "$WINELOADER" "$exe" --gtest_filter="$test" \
    --gtest_color=no >"$prefix-$name.log" 2>&1 &
  running=$!
  sleep 11
  import -window root "$prefix-$name.png"
  wait "$running" || rc=$?
done
/usr/lib/wine/wineserver -k >/dev/null 2>&1
exit $rc
