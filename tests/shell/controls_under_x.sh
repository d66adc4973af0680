#!/usr/bin/env bash
# The game's own settings in the real window, under a window manager:
#  - with the game's own key repeat, a held Left goes to the wall by the game's
#    clock (a move the desktop's repeat never makes), a held Down repeats, every
#    move is recorded, and the recorded game replays to the very board played;
#  - with pause-when-left on, activating another program's window pauses the
#    game, recorded as Ctrl+P is; with it off, leaving records nothing;
#  - with pause-on-lock-or-sleep on, the login manager's PrepareForSleep and
#    the screen saver's ActiveChanged on private buses pause the game; off,
#    they change nothing;
#  - a game killed mid-game is offered back at the next start, and Yes goes on
#    with it in the main window; a game quit mid-game is offered back only when
#    the player keeps such games, and nothing is asked when the offer is off.
# Usage: controls_under_x.sh GRAVITIX_BINARY
set -euo pipefail

game=$1
. "$(dirname "$0")/x_session.sh"

games=$XDG_DATA_HOME/gravitix/games
settings=$XDG_CONFIG_HOME/gravitix/settings.ini
mkdir -p "$(dirname "$settings")"

start_with() {
  (
    cd "$work"
    unset QT_SCALE_FACTOR WAYLAND_DISPLAY
    exec env QT_QPA_PLATFORM=xcb timeout 300 "$game" "$@" >"$work/game.log" 2>&1
  ) &
  game_pid=$!
}
newest_recording() { find "$games" -name "*.gxs" 2>/dev/null | sort | tail -n 1; }
# How many lines of the newest recording are exactly this one.
recorded() {
  local file
  file=$(newest_recording)
  if [ -n "$file" ]; then grep -c -x "$1" "$file" || true; else echo 0; fi
}
# A new game in the main window, from the welcome window.
new_game() {
  start_with "$@"
  wait_for 30 eval 'has_window "Welcome to Gravitix" || ! game_alive' || fail "no welcome window"
  key_check_again "$(window_id 'Welcome to Gravitix')" "Return on the welcome window" "window_shown Gravitix" Return
  main=$(window_id Gravitix)
  press_keys "$main" Return
  wait_for 30 eval '[ -n "$(newest_recording)" ]' || fail "no game started"
}
# The board alone, as the main window shows it now.
board_shot() { client_shot "$work/client.png" && board_of "$work/client.png" "$1"; }

start_x_server
openbox --sm-disable >"$work/wm.log" 2>&1 &
helper_pids+=($!)
wait_for 20 eval 'timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "the window manager did not start: $(cat "$work/wm.log")"

# --- Key repeat: held keys, recorded, replayed to the same board.
printf '[Controls]\nOwnKeyRepeat=true\nSideDelay=0\nSideInterval=0\nDownDelay=50\nDownInterval=30\n' >"$settings"
new_game
give_keyboard "$main"
timeout 5 xdotool keydown Left
wait_for 60 eval '[ "$(recorded "key 36")" -ge 1 ]' || fail "a held Left did not go to the wall: $(cat "$(newest_recording)")"
timeout 5 xdotool keyup Left
timeout 5 xdotool keydown Down
wait_for 60 eval '[ "$(recorded "key 40")" -ge 3 ]' || fail "a held Down did not repeat"
timeout 5 xdotool keyup Down
play_to_the_end "Held"
board_shot "$work/played.png"
quit_game

start_with --replay best
wait_for 30 has_window Gravitix || fail "no replay window"
main=$(window_id Gravitix)
press_keys "$main" plus plus plus plus
replayed() { board_shot "$work/replayed.png" && same_picture "$work/played.png" "$work/replayed.png"; }
wait_for 120 replayed || fail "the replay did not end on the played game's board"
press_keys "$main" Escape
wait_for 20 eval '! game_alive' || fail "Escape did not end the replay"
game_pid=""

# --- Leaving the window: another program's window takes the focus.
xmessage -name other -geometry +0+0 "another program" >/dev/null 2>&1 &
helper_pids+=($!)
wait_for 20 eval '[ -n "$(timeout 5 xdotool search --onlyvisible --classname other 2>/dev/null)" ]' || fail "no other window"
other=$(timeout 5 xdotool search --onlyvisible --classname other | head -n 1)
for asked in false true; do
  printf '[Play]\nPauseOnFocusLoss=%s\n' "$asked" >"$settings"
  new_game
  timeout 5 xdotool windowactivate --sync "$other" || fail "could not activate the other window"
  if [ "$asked" = true ]; then
    wait_for 30 eval '[ "$(recorded pause)" -eq 1 ]' || fail "leaving the window did not pause the game"
  else
    # Back, and the menu's pause: the one pause recorded is that one.
    timeout 5 xdotool windowactivate --sync "$main" || fail "could not activate the game again"
    press_keys "$main" ctrl+p
    wait_for 30 eval '[ "$(recorded pause)" -ge 1 ]' || fail "Ctrl+P did not pause the game"
    [ "$(recorded pause)" -eq 1 ] || fail "leaving the window paused the game without the setting"
  fi
  timeout 5 xdotool windowactivate --sync "$main" || fail "could not activate the game again"
  quit_game
done
# --- The screen locks, the machine sleeps: signals on private buses.
for bus in session system; do
  dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/$bus-bus" >"$work/$bus-bus.log" 2>&1 &
  helper_pids+=($!)
  wait_for 20 test -S "$XDG_RUNTIME_DIR/$bus-bus" || fail "no private $bus bus"
done
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/session-bus
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/system-bus
signals=(
  "--bus=$DBUS_SYSTEM_BUS_ADDRESS /org/freedesktop/login1 org.freedesktop.login1.Manager.PrepareForSleep"
  "--session /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver.ActiveChanged"
)
for asked in false true; do
  for signal in "${signals[@]}"; do
    printf '[Play]\nPauseOnLockOrSleep=%s\n' "$asked" >"$settings"
    new_game
    # The game listens once its window is up; the signal is sent until it is heard or, unasked, once.
    # shellcheck disable=SC2086
    send() { timeout 5 dbus-send --type=signal $signal boolean:true; }
    if [ "$asked" = true ]; then
      wait_for 30 eval 'send && [ "$(recorded pause)" -ge 1 ]' || fail "$signal did not pause the game"
      [ "$(recorded pause)" -eq 1 ] || fail "$signal paused and went on"
    else
      send || fail "could not send $signal"
      press_keys "$main" ctrl+p
      wait_for 30 eval '[ "$(recorded pause)" -ge 1 ]' || fail "Ctrl+P did not pause the game"
      [ "$(recorded pause)" -eq 1 ] || fail "$signal paused the game without the setting"
    fi
    quit_game
  done
done
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/no-bus
unset DBUS_SYSTEM_BUS_ADDRESS

# --- Games cut short, offered back.
rm -f "$settings"
new_game
killed=$(newest_recording)
kill -KILL "$(pgrep -P "$game_pid" -x gravitix)"
wait "$game_pid" 2>/dev/null || true
game_pid=""
start_with
wait_for 30 eval 'has_window GRAVITIX || has_window "Welcome to Gravitix"' || fail "nothing shown at start"
has_window GRAVITIX || fail "the game killed mid-game was not offered back"
press_keys "$(window_id GRAVITIX)" Return
wait_for 30 has_window Gravitix || fail "Yes did not go on with the game"
no_window 'Welcome to Gravitix' || fail "the welcome window came with the resumed game"
main=$(window_id Gravitix)
[ "$(newest_recording)" = "$killed" ] || fail "the resumed game is not recorded in its own file"
quit_game
tail -n 1 "$killed" | grep -qx '# end quit' || fail "the game quit after resuming did not end as quit: $(tail -n 2 "$killed")"

for keep in false true; do
  printf '[Play]\nKeepQuitGame=%s\n' "$keep" >"$settings"
  new_game
  quit_game
  start_with
  wait_for 30 eval 'has_window GRAVITIX || has_window "Welcome to Gravitix"' || fail "nothing shown at start"
  if [ "$keep" = true ]; then
    has_window GRAVITIX || fail "the game quit mid-game was not kept"
    press_keys "$(window_id GRAVITIX)" Escape
    wait_for 30 has_window 'Welcome to Gravitix' || fail "No did not go on to the welcome window"
  else
    has_window 'Welcome to Gravitix' && no_window GRAVITIX || fail "a game quit mid-game was offered back"
  fi
  stop_process "$game_pid"
  game_pid=""
done
# The game kept above is not offered when the player turned the offer off.
printf '[Play]\nOfferInterruptedGame=false\n' >"$settings"
start_with
wait_for 30 has_window 'Welcome to Gravitix' || fail "no welcome window"
no_window GRAVITIX || fail "a game was offered back with the offer off"
stop_process "$game_pid"
game_pid=""
echo "controls under X: all checks passed"
