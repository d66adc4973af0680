#!/usr/bin/env bash
# The virtual X session the end-to-end tests share, on its own: its server
# takes a display of its own, never :0 and never one another server holds; and
# a key that went astray, the way a loaded machine loses one, is sent again
# once nothing has come of it, a menu's item key only once its menu is open.
# Usage: x_session_test.sh GRAVITIX_BINARY
set -euo pipefail

game=$1
. "$(dirname "$0")/x_session.sh"

# Another server already on the first display tried: the session takes the next free one.
for taken in $(seq 150 199); do
  [ -e "/tmp/.X$taken-lock" ] || [ -e "/tmp/.X11-unix/X$taken" ] || break
done
Xvfb ":$taken" -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/taken" 2>"$work/taken.log" &
helper_pids+=($!)
wait_for 60 test -s "$work/taken" || fail "the other server did not start on :$taken"
first_display=$taken
start_x_server
[ "$DISPLAY" != ":0" ] && [ "${DISPLAY#:}" -gt "$taken" ] || fail "the session took $DISPLAY, with :$taken held by another server"

start_game
wait_for 60 has_window 'Welcome to Gravitix' || fail "no welcome window"
key_check_again "$(window_id 'Welcome to Gravitix')" "Return on the welcome window" "window_shown Gravitix" Return
main=$(window_id Gravitix)

# The next keys pressed go nowhere, as a key lost on a loaded machine; each
# check still ends as expected, by its keys sent again.
key_patience=2
lost=no
eval "pass_keys() $(declare -f press_keys | tail -n +2)"
press_keys() {
  if [ "$lost" = yes ]; then
    lost=no
    return 0
  fi
  pass_keys "$@"
}
lost=yes
key_check_again "$main" "Options, About opened nothing after a lost key" "window_shown 'About Gravitix'" alt+o a >"$work/about.log"
grep -q "sending alt+o a again" "$work/about.log" || fail "the About window opened, but not by keys sent again: $(cat "$work/about.log")"
lost=yes
key_check_again "$(window_id 'About Gravitix')" "Escape kept the about window after a lost key" "window_gone 'About Gravitix'" Escape >"$work/escape.log"
grep -q "sending Escape again" "$work/escape.log" || fail "the About window closed, but not by a key sent again: $(cat "$work/escape.log")"
! menu_open || fail "a menu was left open"
key_check_again "$main" "Ctrl+X did not end the program" game_ended ctrl+x
game_pid=""
echo "PASS"
