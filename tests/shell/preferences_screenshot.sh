#!/bin/bash
# preferences_screenshot.sh BUILD_DIR TEST_EXE OUT_FOLDER
# Shows the Preferences dialog on a private Xvfb screen (Wine's X11 driver,
# a prefix of its own) and photographs each of its six pages when the test
# says it is ready: OUT_FOLDER/preferences-9.png ... preferences-14.png.
# Each picture must show the pixels of the tabs its test checked.
# Without Xvfb it exits 77.
set -u
build=$1 exe=$2 out=$3
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
export WINEPREFIX="$build/wineprefix-preferences" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/xvfb_prefix.sh"
start_xvfb || exit 1
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null' EXIT
prepare_xvfb_prefix
winpath() { echo "Z:$(echo "$1" | sed 's|/|\\|g')\\"; }
VELDRAN_PREFS_SHOTS=$(winpath "$out") timeout 240 "$WINELOADER" "$exe" \
  --gtest_filter='PreferencesScreenshot.*' --gtest_color=no > "$out/preferences-screenshot.log" 2>&1 &
test=$!
for page in 9 10 11 12 13 14; do
  shot=preferences-$page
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
for page in 9 10 11 12 13 14; do
  check_screen_probes "$out/preferences-screenshot.log" "$out/preferences-$page.png" "preferences-$page" 6 || rc=1
done
[ "$rc" -eq 0 ] || cat "$out/preferences-screenshot.log"
rm -f "$out"/*.ready "$out"/*.done
/usr/lib/wine/wineserver -k >/dev/null 2>&1
exit $rc
