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

# check_screen_probes LOG PICTURE.png NAME [MIN]: every line
# "screen probe NAME PLACE X Y #RRGGBB" that the test wrote to LOG names a
# pixel it checked; the picture must show that colour there. Fails when a
# pixel differs or fewer than MIN (default 1) were reported.
check_screen_probes() {
  local log=$1 png=$2 name=$3 min=${4:-1} n=0 bad=0 place x y want got
  [ -f "$png" ] || { echo "$png: no picture"; return 1; }
  while read -r place x y want; do
    got=$(convert "$png" -crop "1x1+$x+$y" +repage -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n1)
    n=$((n + 1))
    if [ "${got^^}" != "${want^^}" ]; then
      echo "$png: $place at ($x, $y) shows ${got:-nothing}, the test saw $want"
      bad=1
    fi
  done < <(tr -d '\r' <"$log" | sed -n "s/^screen probe $name //p")
  if [ "$n" -lt "$min" ]; then
    echo "$png: $n pixels reported for $name, at least $min expected"
    return 1
  fi
  [ "$bad" -eq 0 ] && echo "$png: $n pixels as the test saw them"
  return $bad
}

# wait_for_line LOG TEXT COUNT PID: waits until LOG holds COUNT lines with
# TEXT (the test has checked its window and keeps it up for the picture),
# 60 seconds at most or until PID ends; 0 when they came.
wait_for_line() {
  local log=$1 text=$2 count=$3 pid=$4
  for _ in $(seq 1 300); do
    [ "$(grep -ac "$text" "$log" 2>/dev/null)" -ge "$count" ] && { sleep 0.3; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
