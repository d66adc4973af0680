#!/usr/bin/env bash
# The game's CPU time with and without recording, in one private Xvfb, runs
# interleaved: each run plays SECONDS of games at the fast start speed with
# sound off, a key every 200 ms and Enter after each game's end; "unrecorded"
# has a file where the recordings' folder belongs, so the game plays on
# unrecorded. The table is full of the highest scores, so no name is asked.
#   bench/recording-cpu.sh build/shell/gravitix [PAIRS=5] [SECONDS=30]
# Needs xvfb and xdotool. Leaves nothing running.
set -u
game=$(readlink -f "${1:?usage: recording-cpu.sh path/to/gravitix [PAIRS] [SECONDS]}")
pairs=${2:-5}
seconds=${3:-30}
. "$(dirname "$0")/private-x.sh"

# The preferences: fast start speed; the table: ten entries of the highest score.
mkdir -p "$t/config/GRVX/Gravitix"
{
  for v in 1 1 1 1 1 1 1 1 0 1 0 1 1 2 1 2; do printf ' %s \r\n' "$v"; done
  for _ in $(seq 10); do printf 'Best\r\n'; done
  for _ in $(seq 10); do printf ' 2147483647 \r\n'; done
} >"$t/config/GRVX/Gravitix/Gravitix.PRF"

one() { # one NAME: plays, then prints NAME and the CPU seconds of the game
  local data=$t/data-$1
  rm -rf "$data"
  mkdir -p "$data"
  [ "$1" = unrecorded ] && : >"$data/gravitix"
  env HOME="$t" XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$t" QT_QPA_PLATFORM=xcb "$game" >/dev/null 2>&1 &
  local pid=$! w=""
  for _ in $(seq 200); do w=$(xdotool search --onlyvisible --name '^Welcome to Gravitix$' 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.05; done
  xdotool windowfocus --sync "$w" key Return 2>/dev/null
  for _ in $(seq 200); do w=$(xdotool search --onlyvisible --name '^Gravitix$' 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.05; done
  xdotool windowfocus --sync "$w" 2>/dev/null
  local start; start=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local end=$((SECONDS + seconds)) keys=(j l i Return space)
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool key --window "$w" "${keys[$((RANDOM % 5))]}" 2>/dev/null
    sleep 0.2
  done
  local ticks; ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null
  local bytes; bytes=$(cat "$data"/gravitix/games/*.gxs 2>/dev/null | wc -c)
  printf '%s\t%s\t%s\n' "$1" "$(awk -v c="$((ticks - start))" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", c / hz }')" "$bytes" | tee -a "$t/rows"
}
for _ in $(seq "$pairs"); do one recorded; one unrecorded; done
for kind in recorded unrecorded; do
  values=$(awk -F'\t' -v k="$kind" '$1 == k { print $2 }' "$t/rows" | sort -n)
  n=$(echo "$values" | wc -l)
  printf '%-10s CPU seconds in %s s of play: median %s (%s runs: %s); recording bytes: %s\n' "$kind" "$seconds" \
    "$(echo "$values" | sed -n "$(((n + 1) / 2))p")" "$n" "$(echo $values)" \
    "$(awk -F'\t' -v k="$kind" '$1 == k { printf "%s ", $3 }' "$t/rows")"
done
