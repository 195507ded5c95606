#!/bin/bash
# choosers_screenshot.sh BUILD_DIR TEST_EXE PICTURE.png [DISPLAY_NUMBER] [TEST]
# Shows editing dialogs on a private Xvfb screen (Wine's X11 driver, a
# prefix of its own) and takes a picture of each once its test has checked
# it: the "Select on Layers..." chooser with two layers ticked
# (PICTURE.png), then Segment Settings (segment-settings.png beside it).
# TEST names one of them to show alone. Each picture must show the pixels
# its test saw. Without Xvfb it exits 77.
set -u
build=$1 exe=$2 picture=$3 display=${4:-45} test=${5:-Choosers.SelectOnLayersOnScreen:SegmentSettings.OnScreen}
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-choosers" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/xvfb_prefix.sh"
start_xvfb || exit 1
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null' EXIT
prepare_xvfb_prefix
log="${picture%.png}-run.txt"
VELDRAN_CHOOSERS_ON_SCREEN=3 timeout 120 "$WINELOADER" "$exe" --gtest_filter="$test" \
  --gtest_color=no >"$log" 2>&1 &
running=$!
shots=()
for shown in Choosers.SelectOnLayersOnScreen:select-on-layers:"$picture" \
             SegmentSettings.OnScreen:segment-settings:"$(dirname "$picture")/segment-settings.png"; do
  case ":$test:" in *":${shown%%:*}:"*) shots+=("${shown#*:}") ;; esac
done
# Each picture as soon as its test says its dialog is checked, in whatever
# order the tests run.
pending=("${shots[@]}")
while [ ${#pending[@]} -gt 0 ] && kill -0 "$running" 2>/dev/null; do
  left=()
  for shot in "${pending[@]}"; do
    if grep -aq "screen probes done ${shot%%:*}" "$log" 2>/dev/null; then
      sleep 0.3
      import -window root "${shot#*:}"
    else
      left+=("$shot")
    fi
  done
  pending=("${left[@]}")
  sleep 0.2
done
wait "$running"
rc=$?
for shot in "${shots[@]}"; do
  [ "$rc" -eq 0 ] || break
  check_screen_probes "$log" "${shot#*:}" "${shot%%:*}" 2 || rc=1
done
[ "$rc" -eq 0 ] || cat "$log"
/usr/lib/wine/wineserver -k >/dev/null 2>&1
exit $rc
