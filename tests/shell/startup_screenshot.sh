#!/bin/bash
# startup_screenshot.sh BUILD_DIR TEST_EXE PICTURE.png [TEST_FILTER]
# Runs the shell suite's screenshot tests (by default the Sharing menu's) on
# a private Xvfb screen, with Wine's X11 driver in a prefix of their own,
# and leaves the picture they take at PICTURE.png; tests that take several
# write PICTURE-what.bmp beside it, each turned into PICTURE-what.png.
# Without Xvfb it exits 77, which CTest shows as skipped.
set -u
build=$1 exe=$2 picture=$3 filter=${4:-SharingMenuScreenshot.*}
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: no screenshot"; exit 77; }
export WINEPREFIX="$build/wineprefix-xvfb" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fd_file"' EXIT
for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
[ -s "$fd_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$fd_file")"

# No window manager runs: Wine draws the frames itself. A crash ends the
# program instead of waiting for a debugger.
if [ ! -f "$WINEPREFIX/.veldran-xvfb-ready" ]; then
  "$WINELOADER" wineboot -i >/dev/null 2>&1
  "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$WINELOADER" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d false /f >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  touch "$WINEPREFIX/.veldran-xvfb-ready"
fi
# The program's symbol fonts, as the build puts them in its own prefix.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -f "$build"/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null

base="${picture%.png}"
bitmap="$base.bmp"
rm -f "$base".bmp "$base"-*.bmp "$picture" "$base"-*.png
VELDRAN_SCREENSHOT="Z:$bitmap" timeout 240 "$WINELOADER" "$exe" --gtest_filter="$filter" \
  --gtest_color=no 2>&1
rc=$?
/usr/lib/wine/wineserver -k >/dev/null 2>&1
taken=0
for shot in "$base".bmp "$base"-*.bmp; do
  [ -f "$shot" ] || continue
  taken=1
  png="${shot%.bmp}.png"
  convert "$shot" "$png" 2>/dev/null && rm -f "$shot" || png=$shot
  echo "Screenshot: $png"
done
if [ $taken -eq 0 ] && [ $rc -eq 0 ]; then
  echo "the screenshot test took no picture"
  rc=1
fi
exit $rc
