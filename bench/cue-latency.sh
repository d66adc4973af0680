#!/usr/bin/env bash
# How soon the game's row cue is heard, against a minimal program that writes the
# same wave file into a PulseAudio stream it holds open (cue-latency/cuefloor.c),
# in one private Xvfb with a private PulseAudio server on a null sink, runs of the
# two interleaved so that machine noise hits both alike (cue-latency/cueprobe.c).
#   - key to screen: ms from the drop key to the first damage report on the window;
#   - key to cue: ms from the key to the first audible sample in the sink's monitor;
#   - cue after picture: the game plays the row cue at the end of the row-removal
#     pause, with the repaint of the rows: ms from that repaint to the cue; for the
#     floor, from its screen change to its cue;
#   - first S to cue: ms from the S that switches sound on (and loads the speaker)
#     to the cue of a row that ends right after it, with the same after its repaint.
# Each round starts the game afresh (sound is off at every start) in a game of
# one-square pieces in the small container at the fast start, from a preferences
# file of its own.
#
#   bench/cue-latency.sh path/to/gravitix [ROUNDS=20]
#
# Needs xvfb, xdotool, pulseaudio, libx11-dev, libxtst-dev, libxdamage-dev,
# libpulse-dev. Builds its helpers in ${TMPDIR:-/tmp}/gravitix-cue-bench; leaves
# nothing running.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=$(readlink -f "${1:?usage: cue-latency.sh path/to/gravitix [ROUNDS]}")
N=${2:-20}
ROWS=3 # per round: the first, with S, then two measured rows, each with a floor run
B=${TMPDIR:-/tmp}/gravitix-cue-bench
mkdir -p "$B"
cc -O2 -o "$B/cueprobe" "$HERE/cue-latency/cueprobe.c" -lX11 -lXtst -lXdamage -lXfixes -lpulse-simple -lpulse -lpthread || exit 1
cc -O2 -o "$B/cuefloor" "$HERE/cue-latency/cuefloor.c" -lX11 -lpulse-simple -lpulse -lpthread || exit 1

# The game's own wave file for the speed that most measured rows end at.
wave=""
for dir in "$(dirname "$GAME")/../sounds" "$(dirname "$GAME")/../share/gravitix"; do
  [ -f "$dir/SND19.WAV" ] && wave=$dir/SND19.WAV && break
done
[ -n "$wave" ] || { echo "no SND19.WAV beside $GAME" >&2; exit 1; }

t=$(mktemp -d)
pids=()
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$t"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
poll() { # poll TRIES COMMAND...: every 50 ms until it succeeds
  local tries=$1
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}

echo "load before: $(uptime)"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$t/dfd" >/dev/null 2>&1 &
pids+=($!)
poll 200 test -s "$t/dfd" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$t/dfd" | tr -d ' \n')

mkdir -p "$t/pulse" "$t/home" "$t/run" && chmod 700 "$t/run"
printf 'autospawn = no\n' >"$t/client.conf"
export PULSE_CLIENTCONFIG=$t/client.conf PULSE_SERVER=unix:$t/pulse/native
HOME=$t/home XDG_RUNTIME_DIR=$t/pulse pulseaudio --daemonize=no -n --exit-idle-time=-1 \
  --load="module-null-sink sink_name=nowhere rate=44100 channels=2" \
  --load="module-native-protocol-unix socket=$t/pulse/native auth-anonymous=1" >"$t/pulse.log" 2>&1 &
pids+=($!)
poll 200 pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start: $(cat "$t/pulse.log")" >&2; exit 1; }

# One-square pieces only, no specials, small container, fast start, no initial blocks, no preview.
mkdir -p "$t/cfg/GRVX/Gravitix"
{
  for v in 1 0 0 0 0 0 0 0 0 0 0 0 0 2 0 0; do printf ' %s \r\n' "$v"; done
  for _ in $(seq 10); do printf 'Nobody\r\n'; done
  for _ in $(seq 10); do printf ' 0 \r\n'; done
} >"$t/cfg/GRVX/Gravitix/Gravitix.PRF"

"$B/cuefloor" "$wave" 2>"$t/floor.log" &
pids+=($!)
floor=$(timeout 10 xdotool search --sync --onlyvisible --name '^cuefloor$' | head -1)
[ -n "$floor" ] || { echo "no floor window: $(cat "$t/floor.log")" >&2; exit 1; }

: >"$t/rows"
for round in $(seq "$N"); do
  (cd "$t" && exec env HOME="$t/home" XDG_CONFIG_HOME="$t/cfg" XDG_RUNTIME_DIR="$t/run" QT_QPA_PLATFORM=xcb "$GAME" >>"$t/game.log" 2>&1) &
  game_pid=$!
  w=$(timeout 20 xdotool search --sync --onlyvisible --name '^Welcome to Gravitix$' | head -1)
  [ -n "$w" ] && xdotool windowfocus --sync "$w" key Return
  m=$(timeout 20 xdotool search --sync --onlyvisible --name '^Gravitix$' | head -1)
  if [ -z "$m" ]; then
    echo "round $round: no main window" >&2
  else
    xdotool windowfocus --sync "$m" key Return
    # The fast start: a speed delay of 20, so the first row's pause is 20 x 17 / 2 ms.
    timeout 60 "$B/cueprobe" "$m" "$floor" 170 "$ROWS" >>"$t/rows" 2>>"$t/probe.log" || echo "round $round: $(tail -1 "$t/probe.log")" >&2
  fi
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=""
done
echo "load after:  $(uptime)"
[ -s "$t/game.log" ] && { echo "the game printed:"; head -5 "$t/game.log"; }

awk '
  function add(name, v) { if (v == "NA") miss[name]++; else { n[name]++; val[name, n[name]] = v + 0 } }
  function stats(name,   i, j, x, k) {
    k = n[name]
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (val[name, j] < val[name, i]) { x = val[name, i]; val[name, i] = val[name, j]; val[name, j] = x }
    if (k == 0) return sprintf("%8s %8s %8s %4d %4d", "-", "-", "-", 0, miss[name])
    med[name] = k % 2 ? val[name, (k + 1) / 2] : (val[name, k / 2] + val[name, k / 2 + 1]) / 2
    return sprintf("%8.1f %8.1f %8.1f %4d %4d", med[name], val[name, 1], val[name, k], k, miss[name])
  }
  $1 == "first" { add("first S to cue", $2); add("first cue after its repaint", $3); add("first S to repaint", $4) }
  $1 == "game" { add("game key to screen", $2); add("game key to repaint", $3); add("game key to cue", $4); add("game cue after repaint", $5) }
  $1 == "floor" { add("floor key to screen", $2); add("floor key to cue", $3); add("floor cue after screen", $4) }
  END {
    printf "%-28s %8s %8s %8s %4s %4s\n", "ms", "median", "min", "max", "N", "miss"
    split("game key to screen|game key to repaint|game key to cue|game cue after repaint|floor key to screen|floor key to cue|floor cue after screen|first S to repaint|first S to cue|first cue after its repaint", names, "|")
    for (i = 1; i <= 10; i++) printf "%-28s %s\n", names[i], stats(names[i])
    printf "game cue after repaint less floor cue after screen (medians): %.1f ms\n", med["game cue after repaint"] - med["floor cue after screen"]
  }' "$t/rows"
