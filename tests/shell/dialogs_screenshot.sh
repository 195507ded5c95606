#!/bin/bash
# dialogs_screenshot.sh BUILD_DIR TEST_EXE PICTURE_PREFIX [DISPLAY_NUMBER]
# Shows the Layer List (then its graphics pop-up), the Map List and Scale Ranges on a
# private Xvfb screen (Wine's X11 driver, a prefix of its own) and takes
# pictures PREFIX-layer-list.png, PREFIX-graphics.png, PREFIX-map-list.png,
# PREFIX-scale-ranges.png, each once its test has checked what the dialog
# shows; each picture must show the pixels its test saw.
# Without Xvfb it exits 77.
set -u
build=$1 exe=$2 prefix=$3 display=${4:-47}
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-dialogs" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/xvfb_prefix.sh"
start_xvfb || exit 1
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null' EXIT
prepare_xvfb_prefix
seconds=8
run() {
  VELDRAN_DIALOGS_ON_SCREEN=$seconds timeout 120 "$WINELOADER" "$exe" --gtest_filter="$1" --gtest_color=no \
    >>"$prefix-run.txt" 2>&1 &
}
rm -f "$prefix-run.txt"
# The Layer List, then its pop-up, each up for $seconds seconds.
log="$prefix-run.txt"
shot() { wait_for_line "$log" "screen probes done $1" 1 "$test" && import -window root "$prefix-$1.png"; }
run 'LayerListDialogTest.LayerListAndGraphicsMenuOnScreen'
test=$!
shot layer-list
# The pop-up opens once the list has been up for $seconds seconds.
sleep $((seconds - 1)); import -window root "$prefix-graphics.png"
wait "$test" || { cat "$log"; exit 1; }
run 'MapListDialogTest.MapListOnScreen'
test=$!
shot map-list
wait "$test" || { cat "$log"; exit 1; }
run 'ScaleRangesDialogTest.ScaleRangesOnScreen'
test=$!
shot scale-ranges
wait "$test"
rc=$?
check_screen_probes "$log" "$prefix-layer-list.png" layer-list 4 || rc=1
check_screen_probes "$log" "$prefix-map-list.png" map-list 4 || rc=1
check_screen_probes "$log" "$prefix-scale-ranges.png" scale-ranges 8 || rc=1
[ "$rc" -eq 0 ] || cat "$log"
/usr/lib/wine/wineserver -k >/dev/null 2>&1
exit $rc
