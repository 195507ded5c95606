#!/bin/bash
# editing_screenshot.sh BUILD_DIR TEST_EXE PICTURE_PREFIX
# Shows the editing dialogs on a private Xvfb screen (Wine's X11 driver, a
# prefix of its own) and takes PREFIX-4001.png, -4002, -4003 (the layer
# and map choosers), -5000, -5001, -5002 (Segment Settings, read-only and
# editable), -6300, -6400 (Make New Polygon) and -900-drag.png: Layer Scale
# Ranges with its Show Names bar dragged by xdotool, the button still down
# (-900.png, undragged, without xdotool). Each test writes NAME.ready when
# its dialog is up and waits for NAME.taken. Without Xvfb it exits 77.
set -u
build=$1 exe=$2 prefix=$3
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-editing" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/xvfb_prefix.sh"
start_xvfb || exit 1
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null' EXIT
prepare_xvfb_prefix

signals="$build/editing-on-screen"
rm -rf "$signals"
mkdir -p "$signals"
rm -f "$prefix"-*.png
drag=0
command -v xdotool >/dev/null 2>&1 && drag=1
if [ "$drag" = 1 ]; then export VELDRAN_EDITING_DRAGGED=1; else echo "xdotool is not installed: no drag"; fi
VELDRAN_EDITING_ON_SCREEN="Z:$signals" timeout 300 "$WINELOADER" "$exe" --gtest_filter='EditingOnScreen.*' \
  --gtest_color=no >"$signals/run.txt" 2>&1 &
running=$!

# wait_ready NAME: until the test's dialog is up (at most 60 s).
wait_ready() {
  for _ in $(seq 600); do [ -f "$signals/$1.ready" ] && return 0; sleep 0.1; done
  echo "dialog $1 never came up"
  return 1
}
rc=0
for name in 4001 4002 4003 5000 5001 5002 6300 6400; do
  wait_ready "$name" || { rc=1; break; }
  import -window root "$prefix-$name.png"
  echo "Screenshot: $prefix-$name.png"
  touch "$signals/$name.taken"
done
if [ "$rc" = 0 ] && wait_ready 900; then
  if [ "$drag" = 1 ]; then
    read -r x y dx dy < <(tr -d '\r' <"$signals/900.ready")
    xdotool mousemove "$x" "$y" sleep 0.3 mousedown 1 sleep 0.3
    for i in 1 2 3 4 5; do xdotool mousemove "$((x + dx * i / 5))" "$((y + dy * i / 5))" sleep 0.1; done
    sleep 0.5
    import -window root "$prefix-900-drag.png"
    echo "Screenshot: $prefix-900-drag.png"
    xdotool mouseup 1 sleep 0.5
  else
    import -window root "$prefix-900.png"
    echo "Screenshot: $prefix-900.png"
  fi
  touch "$signals/900.taken"
else
  rc=1
fi
wait "$running"
test_rc=$?
cat "$signals/run.txt"
[ "$rc" = 0 ] && rc=$test_rc
/usr/lib/wine/wineserver -k >/dev/null 2>&1
exit $rc
