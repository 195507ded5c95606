#!/bin/bash
# startup_screenshot.sh BUILD_DIR TEST_EXE PICTURE.png [TEST_FILTER]
# Runs the shell suite's screenshot tests (by default the Sharing menu's) on
# a private Xvfb screen, with Wine's X11 driver in a prefix of their own,
# and leaves the picture they take at PICTURE.png; tests that take several
# write PICTURE-what.bmp beside it, each turned into PICTURE-what.png. With
# the default tests and xdotool it then drags the mouse in the real map
# window and leaves that picture at PICTURE-drag.png. Without Xvfb it exits
# 77, which CTest shows as skipped. VELDRAN_XVFB_DISPLAY picks the screen's
# number; by default Xvfb takes a free one.
set -u
build=$1 exe=$2 picture=$3 filter=${4:-}
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-xvfb" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

fd_file=$(mktemp)
if [ -n "${VELDRAN_XVFB_DISPLAY:-}" ]; then
  Xvfb ":$VELDRAN_XVFB_DISPLAY" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
  echo "$VELDRAN_XVFB_DISPLAY" >"$fd_file"
  sleep 1
else
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
fi
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fd_file"' EXIT
for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
[ -s "$fd_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$fd_file")"

. "$(dirname "$0")/xvfb_prefix.sh"
prepare_xvfb_prefix
# The program's symbol fonts, as the build puts them in its own prefix.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -f "$build"/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null

# keep_picture BITMAP PICTURE WHAT RC: the test's bitmap as a PNG (or left
# as it is without convert); a test that passed without one fails. The rc.
keep_picture() {
  local bitmap=$1 png=$2 what=$3 status=$4
  if [ -f "$bitmap" ]; then
    convert "$bitmap" "$png" 2>/dev/null && rm -f "$bitmap" || png=$bitmap
    echo "Screenshot $what: $png" >&2
  elif [ "$status" -eq 0 ]; then
    echo "the screenshot test took no picture $what" >&2
    status=1
  fi
  echo "$status"
}

base="${picture%.png}"
bitmap="$base.bmp"
rm -f "$base".bmp "$base"-*.bmp "$picture" "$base"-*.png
VELDRAN_SCREENSHOT="Z:$bitmap" timeout 240 "$WINELOADER" "$exe" --gtest_filter="${filter:-SharingMenuScreenshot.*}" \
  --gtest_color=no 2>&1
rc=$?
/usr/lib/wine/wineserver -k >/dev/null 2>&1
# A test that takes several pictures may take none at PICTURE itself.
if [ -f "$bitmap" ] || ! ls "$base"-*.bmp >/dev/null 2>&1; then
  rc=$(keep_picture "$bitmap" "$picture" "of the test's window" $rc)
fi
for shot in "$base"-*.bmp; do
  [ -f "$shot" ] || continue
  png="${shot%.bmp}.png"
  convert "$shot" "$png" 2>/dev/null && rm -f "$shot" || png=$shot
  echo "Screenshot: $png"
done
[ -n "$filter" ] && exit $rc

# A real drag: xdotool presses, moves and releases the button where the
# test asks ("x y dx dy" in a file), once for each of its two tools.
drag_once() {
  for _ in $(seq 600); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || { echo "the drag test never asked for its drag"; return 1; }
  local x y dx dy i
  read -r x y dx dy < <(tr -d '\r' <"$1")
  xdotool mousemove "$x" "$y" sleep 0.3 mousedown 1 sleep 0.3
  for i in 1 2 3 4 5; do xdotool mousemove "$((x + dx * i / 5))" "$((y + dy * i / 5))" sleep 0.1; done
  xdotool sleep 0.3 mouseup 1
}
if command -v xdotool >/dev/null 2>&1; then
  drag_picture="${picture%.png}-drag.png"
  drag_bitmap="${drag_picture%.png}.bmp"
  ready="$build/drag-ready.txt"
  rm -f "$drag_bitmap" "$drag_picture" "$ready" "$ready.2"
  VELDRAN_DRAG_SCREENSHOT="Z:$drag_bitmap" VELDRAN_DRAG_READY="Z:$ready" timeout 180 "$WINELOADER" "$exe" \
    --gtest_filter='MapDragScreenshot.*' --gtest_color=no >"$build/drag-test.log" 2>&1 &
  drag_test=$!
  drag_once "$ready" && drag_once "$ready.2"
  wait "$drag_test"
  drag_rc=$?
  cat "$build/drag-test.log"
  /usr/lib/wine/wineserver -k >/dev/null 2>&1
  drag_rc=$(keep_picture "$drag_bitmap" "$drag_picture" "after the real drags" $drag_rc)
  [ "$rc" -eq 0 ] && rc=$drag_rc
else
  echo "xdotool is not installed: no real drag"
fi
exit $rc
