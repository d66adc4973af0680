#!/usr/bin/env bash
# Plays the real game with sound switched on: against a private PulseAudio server
# on a null sink, a cue of the game is heard in what the sink plays; with
# no server at all the same game plays on silently and prints nothing; and an
# installed copy started from / finds its own wave files and speaker.
# Usage: sound_under_x.sh GRAVITIX_BINARY BUILD_DIR
set -euo pipefail

game=$1
build=$2
. "$(dirname "$0")/x_session.sh"

stop_game() {
  kill -- -"$game_pid" 2>/dev/null || true
  stop_process "$game_pid"
  game_pid=""
}

# Through the welcome window into a game with sound switched on.
start_game_with_sound() {
  # The game the last run was stopped in was cut short: it is offered back
  # first, and Escape (No) goes on to the welcome window.
  wait_for 30 eval 'has_window "Welcome to Gravitix" || has_window GRAVITIX' || fail "no welcome window"
  if has_window GRAVITIX; then press_keys "$(window_id GRAVITIX)" Escape; fi
  wait_for 30 has_window 'Welcome to Gravitix' || fail "no welcome window"
  key_check_again "$(window_id 'Welcome to Gravitix')" "no main window" "window_shown Gravitix" Return
  main=$(window_id 'Gravitix')
  press_keys "$main" Return s
}


start_x_server

# No server: the game plays on and says nothing.
export PULSE_SERVER=unix:$work/no-such-server
start_game
start_game_with_sound
for _ in $(seq 12); do press_keys "$main" u space o space; done
game_alive || fail "without a sound server the game did not play on"
[ ! -s "$work/game.log" ] || fail "without a sound server the game printed: $(cat "$work/game.log")"
stop_game

# A private server on a null sink: a cue is heard.
start_sound_server
export PULSE_SERVER=unix:$sound_socket
start_game
start_game_with_sound
play_until 60 a_cue_heard || fail "no cue of the game reached the sound server"
stop_game

# An installed copy, started from /, plays its own wave files.
cmake --install "$build" --component gravitix --prefix "$work/installed" >"$work/install.log" 2>&1 || fail "install failed: $(cat "$work/install.log")"
game=$work/installed/bin/gravitix
forget_heard
start_game /
start_game_with_sound
play_until 60 a_cue_heard || fail "the installed copy started from / played no cue"
stop_game
echo "PASS"
