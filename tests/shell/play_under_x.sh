#!/usr/bin/env bash
# Plays the real game on a virtual X server with real key presses: the welcome
# window, the main window, a game with its frame and falling piece, a move to
# the left, and quitting through the question.
# Usage: play_under_x.sh GRAVITIX_BINARY TILE_DIR
set -euo pipefail

game=$1
tiles=$2
work=$(mktemp -d)
xvfb_pid=""
game_pid=""

cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  # Waited for, so that the next server cannot lose its socket to this one's exit.
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/game.log" ]; then
    echo "--- game output" >&2
    cat "$work/game.log" >&2
  fi
  if [ -f "$work/xvfb.log" ]; then
    echo "--- X server on ${DISPLAY:-?} (alive: $(kill -0 "$xvfb_pid" 2>/dev/null && echo yes || echo no))" >&2
    cat "$work/xvfb.log" >&2
  fi
  exit 1
}

# Runs a command again and again until it succeeds or the seconds run out.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# The shown window of exactly that title (the search itself ignores case).
window_id() {
  local id
  for id in $(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    if [ "$(timeout 5 xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      echo "$id"
      return
    fi
  done
}
has_window() { [ -n "$(window_id "$1")" ]; }
no_window() { [ -z "$(window_id "$1")" ]; }

# Gives a window the keyboard and presses keys there.
press() {
  local window=$1
  shift
  timeout 5 xdotool windowfocus --sync "$window" || true
  timeout 5 xdotool key --delay 50 "$@"
}

# A free display, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
wait_for 20 eval 'timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1' || fail "cannot reach the X server on $DISPLAY"

mkdir -p "$work/config"
start_game() {
  (
    cd "$work"
    unset QT_SCALE_FACTOR WAYLAND_DISPLAY
    exec env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" timeout 120 "$game" >"$work/game.log" 2>&1
  ) &
  game_pid=$!
}
game_alive() { kill -0 "$game_pid" 2>/dev/null; }
welcome_or_gone() { has_window 'Welcome to Gravitix' || ! game_alive; }

start_game
wait_for 30 welcome_or_gone || fail "no welcome window"
# A game that could not reach the fresh server at all gets one more start.
if ! game_alive && grep -q 'could not connect to display' "$work/game.log"; then
  echo "the game could not reach $DISPLAY; starting it once more" >&2
  cat "$work/game.log" >&2
  start_game
  wait_for 30 welcome_or_gone || fail "no welcome window"
fi
game_alive || fail "the game ended at start-up"
welcome=$(window_id 'Welcome to Gravitix')
eval "$(xdotool getwindowgeometry --shell "$welcome")"
[ "$WIDTH" = 271 ] && [ "$HEIGHT" = 172 ] || fail "welcome window is ${WIDTH}x${HEIGHT}"
# Windows are centred on the 1024 x 768 screen.
centred() { [ "$X" = $((512 - WIDTH / 2)) ] && [ "$Y" = $((384 - HEIGHT / 2)) ]; }
centred || fail "welcome window at $X,$Y"

# Return presses OK: the main window opens, without a game.
press "$welcome" Return
wait_for 20 has_window 'Gravitix' || fail "Return on the welcome window opened no main window"
wait_for 10 no_window 'Welcome to Gravitix' || fail "the welcome window stayed up"
main=$(window_id 'Gravitix')
eval "$(xdotool getwindowgeometry --shell "$main")"
centred || fail "main window at $X,$Y"

# Takes a picture of the main window's client area (below the menu bar) as
# client.png and a text dump of its board as board.txt ("x y RRGGBB" lines).
shoot() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  [ "$WIDTH" = 512 ] || fail "main window is $WIDTH wide"
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "512x322+$X+$((Y + HEIGHT - 322))" +repage "$work/client.png"
  convert "$work/client.png" -crop 156x286+178+18 +repage -depth 8 txt:- |
    awk 'NR > 1 { split($1, p, /[,:]/); match($0, /#[0-9A-Fa-f]+/); print p[1], p[2], substr($0, RSTART + 1, 6) }' >"$work/board.txt"
}

# Differing pixels between board cell k and a tile picture.
cell_differs_from() {
  local k=$1 tile=$2
  convert "$work/client.png" -crop "13x13+$((178 + 13 * (k % 12)))+$((18 + 13 * (k / 12)))" +repage "$work/cell.png"
  compare -metric AE "$work/cell.png" "$tiles/tile$tile.xpm" null: 2>&1 || true
}

# The occupied cells of container rows 1-14 (above the initial blocks), as
# "column row" lines: only the falling piece can be there.
piece_cells() {
  awk '$2 < 13 * 15 && $3 != "FFFFFF" { cell[int($1 / 13) " " int($2 / 13)] = 1 }
       END { for (c in cell) print c }' "$work/board.txt" |
    awk '$1 >= 1 && $1 <= 10 && $2 >= 1' | sort -n -k1,1 -k2,2
}

# The shape of a set of cells, moved to start at column 0 and row 0.
shape_of() { awk 'NR == FNR { if (minc == "" || $1 < minc) minc = $1; if (minr == "" || $2 < minr) minr = $2; next }
                  { print $1 - minc, $2 - minr }' "$1" "$1" | sort; }
min_column() { sort -n -k1,1 "$1" | head -n 1 | cut -d' ' -f1; }

# Return starts a game. The piece falls a row every half second and meets
# the initial blocks within seconds, so the moves are checked first and the
# pictures compared afterwards on the first shot.
press "$main" Return
sleep 1.2
shoot
cp "$work/client.png" "$work/first.png"
piece_cells >"$work/first.txt"
count=$(wc -l <"$work/first.txt")
[ "$count" -ge 1 ] && [ "$count" -le 5 ] || fail "found $count piece squares"

# Left moves it one column; it keeps falling meanwhile, so only the columns
# are compared. A piece still entering from above changes its shape: again.
moved=no
cp "$work/first.txt" "$work/before.txt"
for attempt in 1 2 3; do
  press "$main" Left
  sleep 0.3
  shoot
  piece_cells >"$work/after.txt"
  if [ "$(shape_of "$work/before.txt")" = "$(shape_of "$work/after.txt")" ] &&
     [ "$(min_column "$work/after.txt")" = $(($(min_column "$work/before.txt") - 1)) ]; then
    moved=yes
    break
  fi
  cp "$work/after.txt" "$work/before.txt"
done
[ "$moved" = yes ] || fail "Left did not move the piece one column"

# J moves it left once more.
cp "$work/after.txt" "$work/before.txt"
press "$main" j
sleep 0.3
shoot
piece_cells >"$work/after.txt"
[ "$(min_column "$work/after.txt")" = $(($(min_column "$work/before.txt") - 1)) ] || fail "J did not move the piece"

# The first shot: the medium container of the defaults, framed in tiles, and
# a piece whose squares show one piece tile.
cp "$work/first.png" "$work/client.png"
for check in "0 23" "11 24" "252 25" "263 26" "5 22" "257 21" "12 19" "23 20" "120 19" "131 20"; do
  set -- $check
  [ "$(cell_differs_from "$1" "$2")" = 0 ] || fail "grid cell $1 does not show frame tile $2"
done
while read -r column row; do
  matched=no
  for tile in 00 01 02 03 04 05 06 07 08 09 10 12 13 14; do
    if [ "$(cell_differs_from $((row * 12 + column)) "$tile")" = 0 ]; then
      matched=yes
      break
    fi
  done
  [ "$matched" = yes ] || fail "the piece square at column $column, row $row shows no piece tile"
done <"$work/first.txt"

# Ctrl+X during a game asks first; Return answers Yes and the program ends.
press "$main" ctrl+x
wait_for 20 has_window 'GRAVITIX' || fail "Ctrl+X asked no question"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the answer"
press "$(window_id 'GRAVITIX')" Return
wait_for 20 eval '! kill -0 "$game_pid" 2>/dev/null' || fail "the game did not end after Yes"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo "PASS"
