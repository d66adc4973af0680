#!/usr/bin/env bash
# The game's idle CPU time with the landing shadow on and off, in one private
# Xvfb, runs interleaved: each run starts a game, holds it with Ctrl+P for
# SECONDS ("paused"), then lets it run untouched for SECONDS, the pieces
# falling by themselves ("running"), and reads the CPU time the game took in
# each stretch from /proc/PID/stat.
#   bench/shadow-cpu.sh build/shell/gravitix [PAIRS=3] [SECONDS=30]
# Needs xvfb and xdotool. Leaves nothing running.
set -u
game=$(readlink -f "${1:?usage: shadow-cpu.sh path/to/gravitix [PAIRS] [SECONDS]}")
pairs=${2:-3}
seconds=${3:-30}
. "$(dirname "$0")/private-x.sh"
mkdir -p "$t/config/gravitix"

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
seconds_of() { awk -v c="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", c / hz }'; }

one() { # one off|on: prints the shadow, then the CPU seconds paused and running
  printf '[Look]\nLandingShadow=%s\n' "$([ "$1" = on ] && echo true || echo false)" >"$t/config/gravitix/settings.ini"
  rm -rf "$t/data"
  env HOME="$t" XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_RUNTIME_DIR="$t" DBUS_SESSION_BUS_ADDRESS=disabled: \
    QT_QPA_PLATFORM=xcb "$game" >/dev/null 2>&1 &
  local pid=$!
  xdotool windowfocus --sync "$(window 'Welcome to Gravitix')" key Return 2>/dev/null
  local w; w=$(window Gravitix)
  xdotool windowfocus --sync "$w" key Return 2>/dev/null
  sleep 1
  xdotool key --window "$w" ctrl+p 2>/dev/null
  sleep 1
  local a b c
  a=$(cpu "$pid"); sleep "$seconds"; b=$(cpu "$pid")
  xdotool key --window "$w" ctrl+p 2>/dev/null
  sleep "$seconds"; c=$(cpu "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null
  printf '%s\t%s\t%s\n' "$1" "$(seconds_of $((b - a)))" "$(seconds_of $((c - b)))" | tee -a "$t/rows"
}
for _ in $(seq "$pairs"); do one off; one on; done
for shadow in off on; do
  for column in 2 3; do
    values=$(awk -F'\t' -v k="$shadow" -v c="$column" '$1 == k { print $c }' "$t/rows" | sort -n)
    n=$(echo "$values" | wc -l)
    printf 'shadow %-3s %-7s CPU seconds in %s s: median %s (%s runs: %s)\n' "$shadow" \
      "$([ "$column" = 2 ] && echo paused || echo running)" "$seconds" \
      "$(echo "$values" | sed -n "$(((n + 1) / 2))p")" "$n" "$(echo $values)"
  done
done
