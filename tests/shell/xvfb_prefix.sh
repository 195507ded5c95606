# Sourced by the screenshot scripts: makes the Wine prefix in $WINEPREFIX
# ready for Xvfb once. No window manager runs, so Wine draws the frames
# itself; a crash ends the program instead of waiting for a debugger.
prepare_xvfb_prefix() {
  [ -f "$WINEPREFIX/.veldran-xvfb-ready" ] && return 0
  "$WINELOADER" wineboot -i >/dev/null 2>&1
  "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$WINELOADER" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d false /f >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  touch "$WINEPREFIX/.veldran-xvfb-ready"
}
