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
. "$(dirname "$0")/shot_driver.sh"
trap 'kill "${XVFB_PID:-}" 2>/dev/null' EXIT
pages="9 10 11 12 13 14"
log="$out/preferences-screenshot.log"
photograph_test "$build" preferences "$out" "$log" "$(printf 'preferences-%s ' $pages)" "$exe" \
  'PreferencesScreenshot.*' VELDRAN_PREFS_SHOTS="$(winpath "$out")"
rc=$?
for page in $pages; do
  check_screen_probes "$log" "$out/preferences-$page.png" "preferences-$page" 6 || rc=1
done
[ "$rc" -eq 0 ] || cat "$log"
exit $rc
