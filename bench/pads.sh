#!/usr/bin/env bash
# What a gamepad costs, as whole-program figures, in one private Xvfb:
#   - start-up and memory: ms from exec to the first top-level window mapped and
#     to its first non-uniform paint, and the resident memory 1 s after the
#     start, of the game with no pad, the game with a virtual pad attached at
#     start, and (when given) another build of the game, say today's, with no
#     pad; the runs interleaved, so that machine noise hits all alike; medians,
#     and the ratios to the first build given;
#   - pad to screen: ms from the moment the virtual pad's d-pad is set to the
#     first damage report on the game's main window during a game, beside the
#     same for a key (XTEST) and the wait with nothing pressed;
#   - wake-ups at rest: the context switches a second of all the game's
#     threads over 10 s at the welcome window, with a pad attached and without,
#     of each build.
#
#   bench/pads.sh build/shell/gravitix [OTHER_GAME] [RUNS=20]
#
# RUNS=0 measures pad and key to screen alone.
#
# "With a pad" is SDL's virtual pad, attached in the game's process by a
# preloaded library (pads/virtualpad.c) before the game starts; every run of
# every build goes through the same launcher, a private mount namespace whose
# /dev has an input folder, which holds a joystick node only in the pad runs,
# so that the game's device probe loads the pad module as it would for a real
# pad. Needs root (or unprivileged user namespaces), xvfb, xdotool, libsdl2-dev,
# libx11-dev, libxtst-dev, libxdamage-dev and ../shared/bench (mapwait.c,
# keylat.c) beside the worktree, or GRAVITIX_SHARED_BENCH. Leaves nothing running.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
SHARED=${GRAVITIX_SHARED_BENCH:-$HERE/../../shared/bench}
GAME=$(readlink -f "${1:?usage: pads.sh path/to/gravitix [OTHER_GAME] [RUNS]}")
OTHER=""
if [ $# -ge 2 ] && [ -x "$2" ]; then OTHER=$(readlink -f "$2"); shift; fi
N=${2:-20}
B=${TMPDIR:-/tmp}/gravitix-pads-bench
mkdir -p "$B"
cc -O2 -o "$B/mapwait" "$SHARED/mapwait.c" -lX11 || exit 1
cc -O2 -o "$B/keylat" "$SHARED/keylat.c" -lX11 -lXtst -lXdamage -lXfixes || exit 1
cc -O2 -o "$B/padlat" "$HERE/pads/padlat.c" -lX11 -lXdamage -lXfixes || exit 1
# shellcheck disable=SC2046
cc -O2 -shared -fPIC -o "$B/libvirtualpad.so" "$HERE/pads/virtualpad.c" $(pkg-config --cflags --libs sdl2) -lpthread -ldl || exit 1

t=$(mktemp -d)
mkdir -p "$t/home" "$t/ns"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$t/dfd" >/dev/null 2>&1 &
pids=($!)
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$t"' EXIT
for _ in $(seq 100); do [ -s "$t/dfd" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$t/dfd" | tr -d ' \n')
bus=disabled:
if command -v dbus-daemon >/dev/null; then
  dbus-daemon --session --nofork --print-address=1 >"$t/bus" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$t/bus" ] && break; sleep 0.02; done
  bus=$(head -1 "$t/bus")
fi
unshare_mount=(unshare -m)
[ "$(id -u)" -eq 0 ] || unshare_mount=(unshare -rm)

# launch MODE BINARY: the command that starts the game, with a pad or none.
launch() {
  local preload=()
  [ "$1" = pad ] && preload=(LD_PRELOAD="$B/libvirtualpad.so" GRAVITIX_BENCH_PAD_FIFO="$t/padpipe")
  printf '%s\0' "${unshare_mount[@]}" sh -c '
    mount -t tmpfs tmpfs "$1" && mkdir "$1/up" "$1/work" &&
      mount -t overlay overlay -o "lowerdir=/dev,upperdir=$1/up,workdir=$1/work" /dev && mkdir -p /dev/input || exit 1
    [ "$2" = pad ] && mkfifo /dev/input/js0
    shift 2
    exec "$@"' sh "$t/ns" "$1" \
    env -i PATH=/usr/bin:/bin HOME="$t/home" XDG_CONFIG_HOME="$t/home/cfg" XDG_DATA_HOME="$t/home/data" XDG_RUNTIME_DIR="$t" \
    DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$bus" LANG=C.UTF-8 "${preload[@]}" "$2"
}

one() { # one NAME MODE BINARY: time one start, then end the program
  local command=()
  mapfile -d '' command < <(launch "$2" "$3")
  ("$B/mapwait" "$t/mw" 20 "${command[@]}" >/dev/null 2>&1) &
  local mp=$!
  for _ in $(seq 400); do grep -q '^paint_\|timeout' "$t/mw" 2>/dev/null && break; sleep 0.02; done
  local pid
  pid=$(awk '/^pid/{print $2}' "$t/mw")
  sleep 1 # then the resident memory of the idle program
  local rss
  rss=$(awk '$1=="VmRSS:"{print $2}' "/proc/$pid/status" 2>/dev/null)
  printf '%s\t%s\t%s\t%s\n' "$1" "$(awk '/^map_ms/{print $2}' "$t/mw")" "$(awk '/^paint_ms/{print $2}' "$t/mw")" "${rss:-0}" >>"$t/rows"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wait "$mp" 2>/dev/null
  rm -f "$t/mw"
}

round() {
  [ -n "$OTHER" ] && one other none "$OTHER"
  one nopad none "$GAME"
  one pad pad "$GAME"
}
if [ "$N" -gt 0 ]; then
round
: >"$t/rows" # that round warmed the page cache
for _ in $(seq "$N"); do round; done
awk -F'\t' -v other="$OTHER" '
  function med(a, n,   i, j, x) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { x = a[i]; a[i] = a[j]; a[j] = x }
                                  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  function spread(a, n,   i, lo, hi) { lo = hi = a[1]; for (i = 2; i <= n; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] } return sprintf("%.1f-%.1f", lo, hi) }
  { n[$1]++; m[$1, n[$1]] = $2; p[$1, n[$1]] = $3; r[$1, n[$1]] = $4 / 1024 }
  END {
    split(other != "" ? "other nopad pad" : "nopad pad", names, " ")
    for (k in names) { name = names[k]; c = n[name]
      for (i = 1; i <= c; i++) { mm[i] = m[name, i]; pp[i] = p[name, i]; rr[i] = r[name, i] }
      map[name] = med(mm, c); paint[name] = med(pp, c); rss[name] = med(rr, c)
      mapspread[name] = spread(mm, c); paintspread[name] = spread(pp, c); rssspread[name] = spread(rr, c) }
    first = other != "" ? "other" : "nopad"
    printf "%-6s %5s %12s %16s %12s %16s %10s %14s\n", "build", "runs", "to map ms", "(min-max)", "to paint ms", "(min-max)", "RSS MiB", "(min-max)"
    for (k = 1; k <= length(names); k++) { name = names[k]
      printf "%-6s %5d %12.1f %16s %12.1f %16s %10.1f %14s\n", name, n[name], map[name], "(" mapspread[name] ")", paint[name], "(" paintspread[name] ")", rss[name], "(" rssspread[name] ")" }
    for (k = 1; k <= length(names); k++) { name = names[k]; if (name == first) continue
      printf "%s / %s: to map x%.3f, to paint x%.3f, memory %+.1f MiB\n", name, first, map[name] / map[first], paint[name] / paint[first], rss[name] - rss[first] }
  }' "$t/rows"
fi

# Wake-ups at rest: every thread's context switches, voluntary or not, over
# 10 s of the welcome window, a second after it is up.
switches() { # switches PID: the sum over the process's threads
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/{s += $2} END {print s + 0}'
}
at_rest() { # at_rest NAME MODE BINARY
  local command=()
  mapfile -d '' command < <(launch "$2" "$3")
  ("${command[@]}" >/dev/null 2>&1) &
  local gp=$!
  timeout 20 xdotool search --sync --onlyvisible --pid "$gp" --name 'Welcome to Gravitix' >/dev/null 2>&1
  sleep 1
  local game before after
  game=$(pgrep -n -f "^$3" || echo "$gp")
  before=$(switches "$game")
  sleep 10
  after=$(switches "$game")
  printf 'at rest, %s: %s wake-ups a second\n' "$1" "$(awk -v a="$before" -v b="$after" 'BEGIN {printf "%.1f", (b - a) / 10}')"
  kill "$gp" 2>/dev/null
  pkill -f "^$3" 2>/dev/null
  wait "$gp" 2>/dev/null
}
at_rest "no pad" none "$GAME"
at_rest "a pad attached" pad "$GAME"
if [ -n "$OTHER" ]; then
  at_rest "other build, no pad" none "$OTHER"
  at_rest "other build, a pad attached" pad "$OTHER"
fi

# Pad and key to screen, each in a game of its own, with the pad attached in
# both: the welcome window, Return; the main window, Return starts a game.
mkfifo "$t/padpipe"
in_game() { # in_game COMMAND...: runs the command with the main window's id after it
  local command=()
  mapfile -d '' command < <(launch pad "$GAME")
  ("${command[@]}" >/dev/null 2>&1) &
  local gp=$!
  exec 7<>"$t/padpipe" # held open, so that neither end waits for the other
  local w main
  w=$(timeout 20 xdotool search --sync --onlyvisible --pid "$gp" --name 'Welcome to Gravitix' | head -1)
  [ -n "$w" ] && xdotool windowfocus --sync "$w" && xdotool key Return
  main=$(timeout 20 xdotool search --sync --onlyvisible --pid "$gp" --name '^Gravitix$' | head -1)
  if [ -n "$main" ]; then
    xdotool windowfocus --sync "$main"
    xdotool key Return
    sleep 0.5
    "$@" "$main"
  else
    echo "no main window"
  fi
  exec 7>&-
  kill "$gp" 2>/dev/null
  wait "$gp" 2>/dev/null
}
pad_samples() { "$B/padlat" "$1" 40 "$t/padpipe"; }
key_samples() { "$B/keylat" "$1" 40; }
in_game pad_samples >"$t/padlat"
grep '^sample' "$t/padlat" | awk '{ line = line (NR > 1 ? " " : "") $2 } END { print "pad to screen, each press (ms): " line }'
grep '^sample' "$t/padlat" | sort -n -k2 | awk '{ v[NR] = $2 }
  END { if (NR) printf "pad to screen, spread: p10 %s, quartiles %s / %s, p90 %s ms\n", v[int(NR * 0.1) + 1], v[int(NR * 0.25) + 1], v[int(NR * 0.75)], v[int(NR * 0.9)] }'
awk '$1=="pad"{printf "pad to screen, median of %d: %s ms (min %s, max %s, %s missed)\n", 40 - $5, $2, $3, $4, $5}
     $1=="base"{printf "unprompted change: median %s ms\n", $2}' "$t/padlat"
in_game key_samples | awk '$1=="key"{printf "key to screen, median of %d: %s ms (min %s, max %s, %s missed)\n", 40 - $5, $2, $3, $4, $5}
                           $1=="base"{printf "unprompted change: median %s ms\n", $2}'
