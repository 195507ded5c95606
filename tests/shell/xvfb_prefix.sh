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

# A private Xvfb screen on a display number nobody holds, ready before this
# returns: a fixed number can be taken, or left locked by an earlier run.
# DISPLAY names it and XVFB_PID is its process.
start_xvfb() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 200); do [ -s "$fd_file" ] && break; sleep 0.1; done
  [ -s "$fd_file" ] || { echo "Xvfb did not start"; rm -f "$fd_file"; return 1; }
  export DISPLAY=":$(head -n1 "$fd_file")"
  rm -f "$fd_file"
}
