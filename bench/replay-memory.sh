#!/usr/bin/env bash
# What a replay of a long recording holds: writes a recording of about MB
# megabytes (one seed, then game after game of keys, times and ticks), starts
# each given game with --replay on it in a private Xvfb, waits until its
# window is up, and prints its resident memory then (VmRSS) and at its peak
# (VmHWM), in MiB, with the seconds to the window. Runs alternate between the
# games given, so two builds can be compared under the same load.
#   bench/replay-memory.sh [MB=60] [ROUNDS=3] build/shell/gravitix [other/gravitix ...]
# Needs xvfb and xdotool. Leaves nothing running.
set -u
megabytes=${1:-60}
rounds=${2:-3}
shift 2
[ $# -ge 1 ] || { echo "usage: replay-memory.sh MB ROUNDS path/to/gravitix [...]" >&2; exit 2; }
. "$(dirname "$0")/private-x.sh"

# Keys left, right, turn and drop a few hundred milliseconds apart, ticks
# between them, and a new game every thousand keys.
python3 - "$t/long.gxs" "$megabytes" <<'PY'
import random, sys
out, size = sys.argv[1], int(sys.argv[2]) << 20
rng = random.Random(1)
with open(out, "w") as f:
    f.write("seed 7\nnew\n")
    at, keys, written = 0, 0, 0
    while written < size:
        chunk = []
        for _ in range(1000):
            at += rng.randint(150, 500)
            chunk.append(f"ticks {rng.randint(1, 9)}\nat {at}\nkey {rng.choice((37, 39, 38, 32))}\n")
        keys += 1000
        chunk.append(f"at {at}\nnew\n")
        text = "".join(chunk)
        f.write(text)
        written += len(text)
PY
printf 'recording: %s bytes, %s lines\n' "$(stat -c %s "$t/long.gxs")" "$(wc -l <"$t/long.gxs")"

for round in $(seq "$rounds"); do
  for game in "$@"; do
    rm -rf "$t/home"
    mkdir -p "$t/home"
    start=$(date +%s.%N)
    env HOME="$t/home" XDG_CONFIG_HOME="$t/home/config" XDG_DATA_HOME="$t/home/data" XDG_RUNTIME_DIR="$t" \
      QT_QPA_PLATFORM=xcb "$game" --replay "$t/long.gxs" >/dev/null 2>&1 &
    pid=$!
    w=""
    while [ -z "$w" ] && kill -0 "$pid" 2>/dev/null; do
      w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
      sleep 0.1
    done
    up=$(date +%s.%N)
    rss=$(awk '/VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null)
    peak=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null)
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    printf '%s\tround %s\tto window %.1f s\tVmRSS %s MiB\tVmHWM %s MiB\n' "$game" "$round" "$(echo "$up - $start" | bc)" "${rss:-?}" "${peak:-?}"
  done
done
