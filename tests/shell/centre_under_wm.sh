#!/usr/bin/env bash
# Runs the real game under a window manager that frames its windows, and checks
# that the welcome window, the main window and the about window are each
# centred on the screen by their outer box, title bar and borders included.
# Usage: centre_under_wm.sh GRAVITIX_BINARY
set -euo pipefail

game=$1
source "$(dirname "$0")/x_session.sh"

# The outer box of a shown window from its inside and the frame that the
# window manager reports; why says what is wrong when it is not centred on
# the 1024 x 768 screen.
outer_centred() {
  local id info extents x y w h left right top bottom
  id=$(window_id "$1")
  [ -n "$id" ] || { why="no window '$1'"; return 1; }
  info=$(timeout 5 xwininfo -id "$id" 2>&1) || { why="xwininfo: $info"; return 1; }
  x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  w=$(awk '/Width:/ { print $NF }' <<<"$info")
  h=$(awk '/Height:/ { print $NF }' <<<"$info")
  extents=$(timeout 5 xprop -id "$id" _NET_FRAME_EXTENTS 2>&1 || true)
  read -r left right top bottom <<<"$(sed -n 's/.*= *//p' <<<"$extents" | tr -d ',')"
  # Without a frame this would check nothing that the frameless test does not.
  [ -n "$top" ] && [ "$top" -gt 0 ] || { why="'$1' has no frame: $extents"; return 1; }
  local ow=$((w + left + right)) oh=$((h + top + bottom))
  local ox=$((x - left)) oy=$((y - top))
  [ "$ox" = $((512 - ow / 2)) ] && [ "$oy" = $((384 - oh / 2)) ] ||
    { why="'$1' is ${ow}x${oh} at $ox,$oy with its frame, wanted $((512 - ow / 2)),$((384 - oh / 2))"; return 1; }
}

start_x_server
openbox --sm-disable >"$work/wm.log" 2>&1 &
helper_pids+=($!)
wait_for 20 eval 'timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "the window manager did not start: $(cat "$work/wm.log")"

start_game
wait_for 30 eval 'has_window "Welcome to Gravitix" || ! game_alive' || fail "no welcome window"
game_alive || fail "the game ended at start-up"
wait_for 10 outer_centred 'Welcome to Gravitix' || fail "$why"

key_check_again "$(window_id 'Welcome to Gravitix')" "Return on the welcome window" "window_shown Gravitix" Return
wait_for 10 outer_centred Gravitix || fail "$why"

key_check_again "$(window_id Gravitix)" "Options, About opened nothing" "window_shown 'About Gravitix'" alt+o a
wait_for 10 outer_centred 'About Gravitix' || fail "$why"
key_check_again "$(window_id 'About Gravitix')" "Escape kept the about window" "window_gone 'About Gravitix'" Escape

# Without a game, Ctrl+X ends the program at once.
key_check_again "$(window_id Gravitix)" "Ctrl+X did not end the program" game_ended ctrl+x
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo "PASS"
