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
. "$(dirname "$0")/shot_driver.sh"
trap 'kill "${XVFB_PID:-}" 2>/dev/null; rm -rf "$work"' EXIT
photograph_test "$build" views "$out" "$out/views-screenshot.log" "reference-view go-to-view save-view edit-views" \
  "$exe" 'ViewsScreenshot.*' VELDRAN_VIEWS_SAMPLE="$(winpath "$work")" VELDRAN_VIEWS_SHOTS="$(winpath "$out")"
exit $?
