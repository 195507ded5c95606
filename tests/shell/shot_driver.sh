# Sourced by the screenshot scripts whose test says when each of its windows
# is ready: runs the test on a private Xvfb screen, with a Wine prefix of its
# own, and photographs each window while the test holds it up.
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_prefix.sh"

# The Windows form of a folder, with the backslash the tests append names to.
winpath() { echo "Z:$(echo "$1" | sed 's|/|\\|g')\\"; }

# photograph_test BUILD_DIR PREFIX OUT LOG "SHOT..." EXE FILTER [VAR=VALUE...]
# Runs the tests FILTER of EXE in BUILD_DIR/wineprefix-PREFIX with the
# variables given, its output in LOG. For each SHOT in turn it waits for
# OUT/SHOT.ready, takes OUT/SHOT.png and answers with OUT/SHOT.done, so the
# test can go on to the next window. Returns the test's status. XVFB_PID
# names the screen, for the caller's clean-up.
photograph_test() {
  local build=$1 prefix=$2 out=$3 log=$4 shots=$5 exe=$6 filter=$7
  shift 7
  export WINEPREFIX="$build/wineprefix-$prefix" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  start_xvfb || return 1
  prepare_xvfb_prefix
  env "$@" timeout 240 "$WINELOADER" "$exe" --gtest_filter="$filter" --gtest_color=no >"$log" 2>&1 &
  local test=$! shot rc
  for shot in $shots; do
    rm -f "$out/$shot.ready" "$out/$shot.done"
    for _ in $(seq 1 1200); do
      [ -f "$out/$shot.ready" ] && break
      kill -0 "$test" 2>/dev/null || break
      sleep 0.2
    done
    [ -f "$out/$shot.ready" ] && import -window root "$out/$shot.png"
    touch "$out/$shot.done"
  done
  wait "$test"
  rc=$?
  rm -f "$out"/*.ready "$out"/*.done
  /usr/lib/wine/wineserver -k >/dev/null 2>&1
  # CTest shows only what the script printed: a failure brings the test's own words.
  if [ "$rc" -ne 0 ]; then
    echo "the test ended with status $rc; the last of $log:"
    tail -n 40 "$log"
  fi
  return $rc
}
