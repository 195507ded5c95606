#!/bin/bash
# print_pdf.sh BUILD_DIR TEST_EXE
# A real print job: starts a CUPS daemon of its own (its own folder, socket
# and queue, so the machine's printing is untouched) with a cups-pdf printer,
# lets Wine in a prefix of its own find it as the default printer, runs the
# render suite's RealPrint test that prints the sample map to it, turns the
# PDF into an image with pdftoppm and runs the test that probes that image;
# then the same for a map of hatched and dotted polygons, whose page is
# probed against the screen's drawing of the same map. The pages are left
# at BUILD_DIR/printed-page.png and BUILD_DIR/printed-polygons.png. Without CUPS, cups-pdf or
# pdftoppm, or without root (cups-pdf writes its files only as root), it
# exits 77, which CTest shows as skipped.
set -u
build=$1 exe=$2
skip() {
  echo "skipped: $*"
  exit 77
}
[ -x /usr/sbin/cupsd ] || skip "no CUPS daemon (package cups)"
command -v lpadmin >/dev/null 2>&1 || skip "no lpadmin (package cups-client)"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "no PDF printer (package printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || skip "no cups-pdf PPD at $ppd"
command -v pdftoppm >/dev/null 2>&1 || skip "no pdftoppm (package poppler-utils)"
[ "$(id -u)" -eq 0 ] || skip "cups-pdf runs only as root"
[ -w /etc/cups ] || skip "cups-pdf reads its queue's settings from /etc/cups, which is not writable"

work=$(mktemp -d /tmp/veldran-print.XXXXXX)
chmod 0755 "$work"
mkdir -p "$work/spool" "$work/cache" "$work/state" "$work/log" "$work/out" "$work/tmp"
chmod 1777 "$work/tmp" "$work/out"
# cups-pdf takes the settings of a queue from /etc/cups/cups-pdf-NAME.conf,
# NAME being what follows "cups-pdf:/" in the device URI: one per run.
name="veldran$$"
conf="/etc/cups/cups-pdf-$name.conf"
cupsd_pid=
export WINEPREFIX="$build/wineprefix-print" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  rm -f "$conf"
  # VELDRAN_KEEP_PRINT_WORK=1 keeps the daemon's folder (logs, spool) to look into.
  [ -n "${VELDRAN_KEEP_PRINT_WORK:-}" ] && echo "kept: $work" || rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/cups-files.conf" <<EOF
ServerRoot $work
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
FileDevice No
SystemGroup root
EOF
# With the folder kept, the job's PostScript stays in its spool too.
cat >"$work/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel ${VELDRAN_PRINT_LOG_LEVEL:-info}
${VELDRAN_KEEP_PRINT_WORK:+PreserveJobFiles Yes}
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
cat >"$conf" <<EOF
Out $work/out
AnonDirName $work/out
Spool $work/cups-pdf-spool
Log $work/log
Label 0
LogType 7
EOF

export CUPS_SERVER="$work/cups.sock"
/usr/sbin/cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
lpstat -r >/dev/null 2>&1 || skip "the CUPS daemon did not start: $(tail -3 "$work/log/cupsd.out")"
lpadmin -p VELDRAN_PDF -E -v "cups-pdf:/$name" -P "$ppd" >/dev/null 2>&1 && lpadmin -d VELDRAN_PDF ||
  { echo "could not add the PDF printer"; exit 1; }

# The prefix's printers follow CUPS each time Wine starts; the null driver
# keeps windows off any display.
# A prefix whose making was stopped (its system folder never written) is
# made again rather than trusted for its mark.
kernel="$WINEPREFIX/drive_c/windows/system32/kernel32.dll"
if [ ! -f "$WINEPREFIX/.veldran-print-ready" ] || [ ! -f "$kernel" ]; then
  /usr/lib/wine/wineserver -k >/dev/null 2>&1; rm -rf "$WINEPREFIX"
  "$WINELOADER" wineboot -i >/dev/null 2>&1
  [ -f "$kernel" ] || { echo "wineboot did not make the print prefix $WINEPREFIX"; exit 1; }
  "$WINELOADER" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  "$WINELOADER" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d false /f >/dev/null 2>&1
  /usr/lib/wine/wineserver -k >/dev/null 2>&1
  /usr/lib/wine/wineserver -w >/dev/null 2>&1
  touch "$WINEPREFIX/.veldran-print-ready"
fi

# One job: the test that prints, the PDF that comes out as a PPM image,
# and the test that probes it. $1 the printing test, $2 the probing test,
# $3 the name of the page kept in BUILD_DIR.
print_job() {
  local printer=$1 prober=$2 kept=$3
  local geometry="$work/$kept.txt" screen="$work/$kept-screen.ppm" pdf= rc
  rm -f "$work/out/"*.pdf
  VELDRAN_PRINT_GEOMETRY="Z:$geometry" VELDRAN_SCREEN_MAP="Z:$screen" timeout 240 "$WINELOADER" "$exe" \
    --gtest_filter="$printer" --gtest_color=no >"$work/print.out" 2>&1
  rc=$?
  cat "$work/print.out"
  [ $rc -eq 0 ] || return 1
  grep -q "^\[  SKIPPED \]" "$work/print.out" && { echo "skipped: $printer"; return 77; }
  [ -s "$geometry" ] || { echo "the print test wrote no page geometry"; return 1; }
  for _ in $(seq 120); do
    pdf=$(ls "$work/out/"*.pdf 2>/dev/null | head -n1)
    [ -n "$pdf" ] && ! lpstat -o VELDRAN_PDF 2>/dev/null | grep -q . && break
    sleep 0.5
  done
  if [ -z "$pdf" ]; then
    echo "no PDF came out of the print job"
    grep -E "^E|Job" "$work/log/error_log" 2>/dev/null | tail -20
    return 1
  fi
  echo "printed: $(basename "$pdf") ($(stat -c %s "$pdf") bytes)"
  pdftoppm -r $dpi -f 1 -l 1 -singlefile "$pdf" "$work/page" || { echo "pdftoppm failed"; return 1; }
  cp "$pdf" "$build/$kept.pdf"
  convert "$work/page.ppm" "$build/$kept.png" 2>/dev/null && echo "the page: $build/$kept.png"
  [ -f "$screen" ] && convert "$screen" "$build/$kept-screen.png" 2>/dev/null
  VELDRAN_PRINT_GEOMETRY="Z:$geometry" VELDRAN_SCREEN_MAP="Z:$screen" VELDRAN_PRINTED_PAGE="Z:$work/page.ppm" \
    VELDRAN_PRINTED_DPI=$dpi timeout 120 "$WINELOADER" "$exe" --gtest_filter="$prober" --gtest_color=no 2>&1
}

dpi=100
failed=0 printed=0
for job in "RealPrint.SampleMapGoesToTheSystemPrinter RealPrint.PrintedPageShowsTheMapAndTheHeader printed-page" \
  "RealPrintPolygons.PolygonsGoToTheSystemPrinter RealPrintPolygons.PrintedPageHasTheInkTheScreenHas printed-polygons"; do
  # shellcheck disable=SC2086
  print_job $job
  case $? in
    0) printed=$((printed + 1)) ;;
    77) ;;
    *) failed=1 ;;
  esac
done
[ $failed -eq 0 ] || exit 1
[ $printed -gt 0 ] || skip "every print test was skipped"
exit 0
