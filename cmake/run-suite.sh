#!/bin/bash
# CTest's judge of one GoogleTest executable run under Wine.
#
#   run-suite.sh run WINE_RUN REPORT EXE [ARGS...]
#     Runs the executable and passes only when GoogleTest finished and wrote
#     its XML report with no failure. Under Wine a crashed executable (a
#     stack overflow, say) can still end with exit code 0, so the exit code
#     alone proves nothing; the report is written only after the last test.
#     The names of skipped tests are kept in REPORT.skipped.
#
#   run-suite.sh skips REPORT
#     Lists the tests the last run skipped and ends with code 77 (which CTest
#     is told to show as "Skipped") when there are any; 0 when none.
set -u
mode=${1:-}
shift || true

skip_list() {
  # One "Suite.Name" per skipped test case of the report.
  grep -o '<testcase [^>]*result="skipped"[^>]*' "$1" |
    sed -n 's/.* name="\([^"]*\)".* classname="\([^"]*\)".*/\2.\1/p'
}

case "$mode" in
  run)
    wine_run=$1 report=$2 exe=$3
    shift 3
    rm -f "$report" "$report.skipped"
    # Windows programs see the Unix root as drive Z:.
    "$wine_run" "$exe" "--gtest_output=xml:Z:$report" "$@"
    rc=$?
    if [ ! -s "$report" ] || ! grep -q '</testsuites>' "$report"; then
      echo "FAIL: $(basename "$exe") stopped before GoogleTest finished (exit code $rc, no complete report)"
      exit 1
    fi
    skip_list "$report" >"$report.skipped"
    if [ $rc -ne 0 ]; then
      echo "FAIL: $(basename "$exe") finished with exit code $rc"
      exit 1
    fi
    if grep -q '<testsuites [^>]*failures="[1-9]' "$report"; then
      echo "FAIL: the report of $(basename "$exe") lists failures"
      exit 1
    fi
    count=$(wc -l <"$report.skipped")
    [ "$count" -gt 0 ] && echo "$count test(s) skipped; see the companion test ending in _skipped"
    exit 0
    ;;
  skips)
    report=$1
    if [ ! -f "$report.skipped" ]; then
      # The suite itself failed for that and says so.
      echo "No report of the suite's last run."
      exit 0
    fi
    if [ -s "$report.skipped" ]; then
      echo "Skipped:"
      sed 's/^/  /' "$report.skipped"
      exit 77
    fi
    echo "No test skipped."
    exit 0
    ;;
  *)
    echo "usage: $0 run WINE_RUN REPORT EXE [ARGS...] | skips REPORT" >&2
    exit 2
    ;;
esac
