#!/usr/bin/env bash
# Every game played in the real window is recorded as it is played:
#  - a game played with keys to a top-ten end leaves a recording that
#    gravitix-sim replays to the score the table holds, and that
#    gravitix --replay shows again, ending on the same board, pixel for pixel,
#    also after Home at a random moment; a replay that cannot start says so in
#    a message box;
#  - a game killed (SIGKILL) at random moments is resumed by gravitix --resume,
#    paused, on the same picture as before the kill where it was paused there,
#    and a resumed game played to its end replays to its final score.
# Usage: record_under_x.sh GRAVITIX_BINARY GRAVITIX_SIM [ROUNDS]
set -euo pipefail

game=$1
sim=$2
rounds=${3:-20}
. "$(dirname "$0")/x_session.sh"

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
games=$XDG_DATA_HOME/gravitix/games
prefs_file=$XDG_CONFIG_HOME/GRVX/Gravitix/Gravitix.PRF

# Starts the program with these options from the test's folder.
start_with() {
  (
    cd "$work"
    unset QT_SCALE_FACTOR WAYLAND_DISPLAY
    exec env QT_QPA_PLATFORM=xcb timeout 300 "$game" "$@" >"$work/game.log" 2>&1
  ) &
  game_pid=$!
}
# The program, not the timeout around it.
program_pid() { pgrep -P "$game_pid" -x gravitix || true; }

main_window() {
  wait_for 30 has_window 'Gravitix' || fail "no main window"
  main=$(window_id 'Gravitix')
}

# The score the table holds for a name (lines 17-26 names, 27-36 scores).
table_score() {
  awk -v name="$1" 'BEGIN { RS = "\r\n" } NR >= 17 && NR <= 26 && $0 == name { place = NR - 16 }
                    NR >= 27 && NR - 26 == place { print $1 + 0 }' "$prefs_file"
}

newest_recording() { find "$games" -name "*.gxs" 2>/dev/null | sort | tail -n 1; }

start_x_server

# A game to a top-ten end, then the same game again through the recording.
start_with
wait_for 30 has_window 'Welcome to Gravitix' || fail "no welcome window"
press_keys "$(window_id 'Welcome to Gravitix')" Return
main_window
press_keys "$main" Return
play_to_the_end "First Game"
client_shot "$work/played.png"
board_of "$work/played.png" "$work/played-board.png"
quit_game

recording=$(newest_recording)
[ -n "$recording" ] || fail "the game left no recording in $games"
tail -n 1 "$recording" | grep -qx '# end over' || fail "the recording does not end with the game: $(tail -n 2 "$recording")"
expected=$(table_score "First Game")
[ -n "$expected" ] || fail "the table holds no entry for the game"
verified=$("$sim" --verify "$recording") || fail "gravitix-sim cannot replay the recording: $verified"
[ "$verified" = "score $expected" ] || fail "gravitix-sim replays the recording to '$verified', the table holds $expected"

start_with --replay best
main_window
# At the fastest pace, until the replay reaches the game's end.
press_keys "$main" plus plus plus plus
replayed() {
  client_shot "$work/replayed.png"
  board_of "$work/replayed.png" "$work/replayed-board.png"
  same_picture "$work/played-board.png" "$work/replayed-board.png"
}
wait_for 120 replayed || fail "the replay did not end on the played game's board"
press_keys "$main" Escape
wait_for 20 eval '! game_alive' || fail "Escape did not end the replay"
game_pid=""

# Home at any moment shows the recorded game from its first event, so the
# replay ends on the played game's board every time. Escape ends a replay
# after menus opened and closed by keyboard, and Ctrl+X ends one without a
# question: nothing of it can be lost.
for round in $(seq 10); do
  start_with --replay best
  main_window
  steps=()
  for _ in $(seq $((RANDOM % 12))); do steps+=(Right); done
  press_keys "$main" plus plus plus plus "${steps[@]}" Home
  wait_for 120 replayed || fail "round $round: after Home the replay did not end on the played game's board"
  case $round in
    1) press_keys "$main" alt+f Escape alt+o Escape Escape ;;
    2) press_keys "$main" ctrl+x ;;
    *) press_keys "$main" Escape ;;
  esac
  ended() { ! game_alive || { has_window 'GRAVITIX' && fail "round $round: ending the replay asked a question"; false; }; }
  wait_for 20 ended || fail "round $round: the replay did not end"
  game_pid=""
done

# A replay that cannot start says why in a message box as well as on standard
# error, and exits with the status it has without a display.
start_with --replay "$work/no such game.gxs"
wait_for 30 has_window 'GRAVITIX' || fail "no message for a missing recording"
press_keys "$(window_id 'GRAVITIX')" Return
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 2 ] || fail "a missing recording exits with $status, not 2"
grep -q 'no such game.gxs' "$work/game.log" || fail "standard error does not name the missing recording: $(cat "$work/game.log")"

# A game killed at random moments, resumed each time: where it was paused
# before the kill the resumed window shows the very same picture; killed while
# the piece falls, it comes back paused, and its recording always replays.
status_shown() { [ "$(convert "$1" -crop 90x16+371+263 +repage -format %k info:)" -gt 1 ]; }
is_paused() { client_shot "$work/now.png" && status_shown "$work/now.png"; }
start_with
wait_for 30 has_window 'Welcome to Gravitix' || fail "no welcome window"
press_keys "$(window_id 'Welcome to Gravitix')" Return
main_window
press_keys "$main" Return
file=""
for round in $(seq "$rounds"); do
  keys=()
  for _ in $(seq $((RANDOM % 6))); do
    keys+=("$(printf '%s\n' j l i k m | shuf -n 1)")
  done
  [ ${#keys[@]} -eq 0 ] || press_keys "$main" "${keys[@]}"
  paused_before=$((round % 2))
  if [ "$paused_before" -eq 1 ]; then
    press_keys "$main" ctrl+p
    wait_for 20 is_paused || fail "round $round: Ctrl+P did not pause"
    cp "$work/now.png" "$work/before-kill.png"
  fi
  kill -KILL "$(program_pid)"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  [ -n "$file" ] || file=$(newest_recording)
  "$sim" "$file" >/dev/null 2>"$work/sim.log" || fail "round $round: the cut recording does not replay: $(cat "$work/sim.log")"

  start_with --resume
  main_window
  if [ "$paused_before" -eq 1 ]; then
    resumed_as_before() { client_shot "$work/resumed.png" && same_picture "$work/before-kill.png" "$work/resumed.png"; }
    wait_for 30 resumed_as_before ||
      fail "round $round: the resumed game does not show the picture before the kill ($(compare -metric AE "$work/before-kill.png" "$work/resumed.png" null: 2>&1) pixels differ)"
  else
    wait_for 30 is_paused || fail "round $round: the resumed game is not paused"
  fi
  [ "$(newest_recording)" = "$file" ] || fail "round $round: the resumed game is recorded elsewhere: $(newest_recording)"
  press_keys "$main" ctrl+p
done

# Played on to its end, the resumed game replays to its final score.
play_to_the_end "Resumed Game"
quit_game
tail -n 1 "$file" | grep -qx '# end over' || fail "the resumed game's recording does not end with the game"
expected=$(table_score "Resumed Game")
verified=$("$sim" --verify "$file") || fail "gravitix-sim cannot replay the resumed game: $verified"
[ "$verified" = "score $expected" ] || fail "gravitix-sim replays the resumed game to '$verified', the table holds $expected"
echo "PASS"
