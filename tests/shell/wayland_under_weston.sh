#!/usr/bin/env bash
# The game on a Wayland desktop: weston's headless backend, as a compositor that
# draws no title bars for Wayland windows, with or without Xwayland. In each case the
# welcome window comes up at its size, on the platform it should, and the game prints
# nothing.
#   xwayland     an X server is there (started on demand, as GNOME does): the game
#                goes to X11, with the size fixed in its hints
#   native       no X server, or one named in DISPLAY that is not there: the game runs
#                natively, fixed in size, with a title bar of Qt's own drawing above
#                the window's area, since the compositor draws none
#   user-choice  QT_QPA_PLATFORM=wayland from the player wins over Xwayland
# Usage: wayland_under_weston.sh CASE GRAVITIX_BINARY QT_PLUGIN_DIR
# Exits with 77 (skipped) when weston, Xwayland or Qt's Wayland platform is missing.
set -euo pipefail

what=$1
game=$2
qt_plugins=$3

skip() {
  echo "SKIP: $*"
  exit 77
}
command -v weston >/dev/null || skip "weston is not installed"
if [ "$what" != native ]; then
  command -v Xwayland >/dev/null || skip "Xwayland (package xwayland) is not installed"
fi
if [ "$what" != xwayland ] && ! compgen -G "$qt_plugins/platforms/libqwayland-*.so" >/dev/null; then
  skip "Qt's Wayland platform (package qt6-wayland) is not installed"
fi

# The welcome window's size: 4065 x 2580 twips.
width=$((4065 / 15))
height=$((2580 / 15))
title='Welcome to Gravitix'

# Xwayland's sockets go in the folder that every X server shares, which weston
# does not make itself: on a machine where no X server has run since it started,
# the folder is made here as an X server makes it.
if [ "$what" != native ] && [ ! -d /tmp/.X11-unix ]; then
  mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || [ -d /tmp/.X11-unix ] || skip "/tmp/.X11-unix is missing and cannot be made"
fi

work=$(mktemp -d)
weston_pid=""
game_pid=""
socket=wayland-gravitix
mkdir -p -m 700 "$work/run"
mkdir -p "$work/home" "$work/config"

stop_group() {
  local pid=$1 tries
  kill -TERM -- -"$pid" 2>/dev/null || return 0
  for tries in $(seq 50); do
    kill -0 -- -"$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- -"$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  [ -z "$game_pid" ] || stop_group "$game_pid"
  # The compositor last, with the Xwayland and the helper clients it started.
  [ -z "$weston_pid" ] || stop_group "$weston_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/game.log" ]; then
    echo "--- game output" >&2
    cat "$work/game.log" >&2
  fi
  if [ -f "$work/scene" ]; then
    echo "--- the compositor's last scene" >&2
    sed -n '/^Layer/,$p' "$work/scene" >&2
  fi
  if [ -f "$work/weston.log" ]; then
    echo "--- weston (last lines)" >&2
    grep '^\[' "$work/weston.log" | grep -v '\[proto\]' | tail -n 30 >&2
  fi
  exit 1
}

wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

in_session() { env XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY="$socket" "$@"; }

# A compositor of its own, in a process group of its own; its protocol log shows what
# each window asked for.
start_weston() {
  setsid env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 --no-config --idle-time=0 \
    --debug --logger-scopes=log,proto --log="$work/weston.log" "$@" >/dev/null 2>&1 &
  weston_pid=$!
  wait_for 20 test -S "$work/run/$socket" || fail "weston did not start"
  wait_for 20 in_session timeout 5 weston-debug -l >/dev/null 2>&1 || fail "weston does not answer"
}

# The X display that weston's Xwayland listens on; the server itself starts with its first client.
xwayland_display() {
  wait_for 20 grep -q 'xserver listening on display' "$work/weston.log" || fail "weston started no Xwayland"
  sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | tail -n 1
}

# The game from a folder of its own, in a Wayland session, with the given variables.
start_game() {
  (
    cd "$work"
    exec env -u DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_WAYLAND_DECORATION -u QT_WAYLAND_DISABLE_WINDOWDECORATION \
      XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland HOME="$work/home" \
      XDG_CONFIG_HOME="$work/config" "$@" timeout 60 "$game" >"$work/game.log" 2>&1
  ) &
  game_pid=$!
}

stop_game() {
  stop_group "$game_pid"
  game_pid=""
  wait_for 20 no_view || fail "the welcome window stayed after the game ended"
}

# The compositor's view of the welcome window: its role (xdg_toplevel for a Wayland
# window) and the size of its box, title bar and border included; empty without one.
# Then, where the window says which part of it is opaque (Qt: the window's own area,
# without the title bar and border it draws), that part's size and how far below the
# box's top it starts.
read_view() {
  in_session timeout 5 weston-debug scene-graph >"$work/scene" 2>&1 || true
  view=$(awk -v label="top-level window '$title'" '
    function numbers(line, out) { gsub(/->/, " ", line); gsub(/[^0-9-]+/, " ", line); return split(line, out, " ") }
    index($0, label) { role = $0; sub(/.*\(role /, "", role); sub(/,.*/, "", role); found = 1; next }
    found && /position:/ { numbers($0, p); box = role " " p[3] - p[1] " " p[4] - p[2]; next }
    found && box != "" && /\[opaque:/ { numbers($0, o); print box, o[3] - o[1], o[4] - o[2], o[2] - p[2]; done = 1; exit }
    found && box != "" && /\[fully opaque\]/ { print box, p[3] - p[1], p[4] - p[2], 0; done = 1; exit }
    found && box != "" && /View |^Layer / { exit }
    END { if (!done && box != "") print box }
  ' "$work/scene")
}
has_view() { read_view && [ -n "$view" ]; }
# The view, and the window's own area in it (the opaque region comes with the first frame).
has_area() { read_view && [ "$(wc -w <<<"$view")" -eq 6 ]; }
no_view() { read_view && [ -z "$view" ]; }

# What the Wayland window asked the compositor for: its smallest and largest sizes.
wayland_size_limits() {
  local client toplevel
  read -r client toplevel < <(sed -n "s/.*client \(0x[0-9a-f]*\) rq \(xdg_toplevel@[0-9]*\)\.set_title(\"$title\").*/\1 \2/p" "$work/weston.log" | tail -n 1) || true
  [ -n "$toplevel" ] || return 0
  for limit in min max; do
    grep "client $client rq $toplevel\.set_${limit}_size(" "$work/weston.log" | tail -n 1 | sed 's/.*(\(.*\))/\1/'
  done | paste -sd ' '
}

# A native window of the welcome window's size with a title bar above it: the box
# the compositor shows reaches well above the window's own area (Qt's title bar is
# 30 pixels high). Qt's only title bar shows a maximise button that the fixed window
# ignores, and cuts a title wider than the room left of its buttons, but without one
# the window could not be moved, minimised or closed on this compositor.
expect_native_window() {
  wait_for 30 has_view || fail "no welcome window on the compositor"
  wait_for 10 has_area || true
  local role boxWidth boxHeight areaWidth areaHeight below
  read -r role boxWidth boxHeight areaWidth areaHeight below <<<"$view"
  [ "$role" = xdg_toplevel ] || fail "the welcome window is '$view', not a Wayland window"
  [ -n "$below" ] ||
    fail "the welcome window ($view: role, box) shows no opaque area of its own, which would tell a title bar from the window"
  [ "$areaWidth x $areaHeight" = "$width x $height" ] ||
    fail "the welcome window's own area is ${areaWidth}x$areaHeight, not ${width}x$height (box: $view)"
  [ "${below:-0}" -ge 20 ] && [ "$boxHeight" -ge $((below + height)) ] && [ "$boxWidth" -ge "$width" ] ||
    fail "no title bar above the welcome window's area: the box is ${boxWidth}x$boxHeight, the area starts $below pixels below its top"
  local limits
  limits=$(wayland_size_limits)
  [ "$limits" = "$width, $height $width, $height" ] ||
    fail "the welcome window's size limits (smallest, largest) are '$limits', not both ${width}x$height"
}

expect_silence() {
  [ ! -s "$work/game.log" ] || fail "the game printed: $(cat "$work/game.log")"
}

case $what in
xwayland)
  start_weston --xwayland
  display=$(xwayland_display)
  start_game DISPLAY="$display"
  x_window() { window=$(DISPLAY=$display timeout 5 xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
  wait_for 30 x_window || fail "no welcome window on the X server $display"
  eval "$(DISPLAY=$display timeout 5 xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH x $HEIGHT" = "$width x $height" ] || fail "the welcome window is ${WIDTH}x$HEIGHT, not ${width}x$height"
  hints=$(DISPLAY=$display timeout 5 xprop -id "$window" WM_NORMAL_HINTS)
  for limit in minimum maximum; do
    grep -q "program specified $limit size: $width by $height" <<<"$hints" ||
      fail "the window manager is not told a $limit size of ${width}x$height: $hints"
  done
  wait_for 20 has_view || fail "the compositor shows no welcome window"
  [ "${view%% *}" != xdg_toplevel ] || fail "the welcome window is a Wayland window, though Xwayland was there"
  expect_silence
  ;;
native)
  start_weston
  start_game
  expect_native_window
  expect_silence
  stop_game
  # A display that no server holds, as left behind by an X server that has ended.
  for number in $(seq 90 199); do
    grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix || [ -e "/tmp/.X11-unix/X$number" ] || break
  done
  start_game DISPLAY=":$number"
  expect_native_window
  expect_silence
  ;;
user-choice)
  start_weston --xwayland
  start_game DISPLAY="$(xwayland_display)" QT_QPA_PLATFORM=wayland
  expect_native_window
  expect_silence
  ;;
*)
  echo "unknown case: $what" >&2
  exit 2
  ;;
esac
echo "PASS"
