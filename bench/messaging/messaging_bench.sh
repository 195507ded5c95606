#!/bin/bash
# Message round trips through OSKE_32 beside a bare PostMessage ping-pong
# between the same two processes, measured in the same run.
#   bench/messaging/messaging_bench.sh [rounds (default 2000)]
#   bench/messaging/messaging_bench.sh --requests [rounds (default 40)]
# The second form counts the Wine-server requests that each process makes
# per round trip, kind by kind (the times of that run mean nothing: the
# server's trace slows it down). The 64-bit build folder is build/x86_64
# unless VELDRAN_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${VELDRAN_BUILD:-build/x86_64}
cmake --build "$build" -j "${VELDRAN_JOBS:-4}" --target messaging_bench >/dev/null
bench="$build/bench/messaging/messaging_bench.exe"
echo "cores: $(nproc), $(wine --version 2>/dev/null || echo 'wine: unknown')"
if [ "${1:-}" != "--requests" ]; then
  exec "$build/wine-run" "$bench" "${1:-2000}"
fi

rounds=${2:-40}
# The server writes the trace only when it starts with the channel on, so
# the prefix's server must have ended first.
eval "$(grep -E '^export WINE(PREFIX|LOADER|DLLOVERRIDES)=' "$build/wine-run")"
wineserver=$(dirname "$WINELOADER")/wineserver
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
"$build/wine-run" "$bench" 1 >/dev/null  # a prefix that is set up
"$wineserver" -w
WINEDEBUG=+server "$WINELOADER" "$bench" "$rounds" 2>"$trace" | grep -E '^(no message|MESSAGES|machine load)' || true
python3 - "$trace" "$rounds" <<'EOF'
import collections, re, sys

lines = open(sys.argv[1], errors="replace").read().split("\n")
rounds = int(sys.argv[2])
warm_up = 50
# The benchmark looks up an atom named for each kind before its rounds.
marks = [(i, re.search(r'name=L"([^"]*)"', l).group(1)) for i, l in enumerate(lines) if "find_atom( name=" in l]
if not marks:
    sys.exit("no trace: did the prefix's server end before the run?")
print(f"{'kind':30} {'process':>8} {'requests':>9}  most frequent")
for n, (start, kind) in enumerate(marks):
    end = marks[n + 1][0] if n + 1 < len(marks) else len(lines)
    per_round = rounds + warm_up if kind.startswith(("bare", "short")) else max(1, rounds // 4) + warm_up
    counts = collections.Counter()
    for line in lines[start:end]:
        m = re.match(r"^([0-9a-f]{4}): (\w+)\((?: |\)$)", line)
        if m:
            counts[(m.group(1), m.group(2))] += 1
    threads = collections.Counter()
    for (thread, _), v in counts.items():
        threads[thread] += v
    # The two sides' main threads make nearly all requests of a kind.
    for thread, total in threads.most_common(2):
        top = sorted(((v, r) for (t, r), v in counts.items() if t == thread), reverse=True)[:5]
        shown = ", ".join(f"{r} {v / per_round:.1f}" for v, r in top)
        print(f"{kind:30} {thread:>8} {total / per_round:9.1f}  {shown}")
EOF
