#!/bin/bash
# views_screenshot.sh BUILD_DIR TEST_EXE OUT_FOLDER [DISPLAY_NUMBER]
# Shows the Reference View box over a copy of the sample map, then the Go
# to View, Save Current View and Edit Views dialogs, on a private Xvfb
# screen (Wine's X11 driver, a prefix of its own), and photographs each
# when the test says it is ready: OUT_FOLDER/reference-view.png,
# go-to-view.png, save-view.png and edit-views.png. Without Xvfb
# or without the sample map it exits 77.
set -u
build=$1 exe=$2 out=$3 display=${4:-97}
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
[ -f "$build/sample/USA/NAME.MAP" ] || { echo "no sample map in $build/sample"; exit 77; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
cp -r "$build/sample/." "$work/"
export WINEPREFIX="$build/wineprefix-views" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/xvfb_prefix.sh"
start_xvfb || exit 1
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
prepare_xvfb_prefix
winpath() { echo "Z:$(echo "$1" | sed 's|/|\\|g')\\"; }
VELDRAN_VIEWS_SAMPLE=$(winpath "$work") VELDRAN_VIEWS_SHOTS=$(winpath "$out") timeout 240 "$WINELOADER" "$exe" \
  --gtest_filter='ViewsScreenshot.*' --gtest_color=no > "$out/views-screenshot.log" 2>&1 &
test=$!
for shot in reference-view go-to-view save-view edit-views; do
  rm -f "$out/$shot.ready" "$out/$shot.done"
  for _ in $(seq 1 1200); do
    [ -f "$out/$shot.ready" ] && break
    kill -0 "$test" 2>/dev/null || break
    sleep 0.2
  done
  [ -f "$out/$shot.ready" ] && import -window root "$out/$shot.png"
  touch "$out/$shot.done"
done
wait "$test"
rc=$?
rm -f "$out"/*.ready "$out"/*.done
/usr/lib/wine/wineserver -k >/dev/null 2>&1
exit $rc
