#!/usr/bin/env bash
# Something other than a regular file where the preferences file belongs: a
# pipe, a folder, a socket, a link to an endless device. The game starts
# without waiting on it, and Save says "Can't save." and leaves it as it was.
# Usage: hostile_prefs_under_x.sh GRAVITIX_BINARY
set -euo pipefail

game=$1
. "$(dirname "$0")/x_session.sh"

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_DATA_HOME"
file=$XDG_CONFIG_HOME/GRVX/Gravitix/Gravitix.PRF

kind_of() { stat -c %F "$file" 2>/dev/null || echo missing; }

start_x_server
for kind in pipe folder socket device; do
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$(dirname "$file")"
  case $kind in
    pipe) mkfifo "$file" ;;
    folder) mkdir "$file" ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$file" ;;
    device) ln -s /dev/zero "$file" ;;
  esac
  before=$(kind_of)
  started=$(now_us)
  start_game
  wait_for 30 has_window 'Welcome to Gravitix' || fail "$kind: no welcome window"
  echo "$kind: the welcome window after $((($(now_us) - started) / 1000)) ms"
  key_check_again "$(window_id 'Welcome to Gravitix')" "$kind: no main window" "window_shown Gravitix" Return
  main=$(window_id 'Gravitix')
  key_check_again "$main" "$kind: no preferences window" "window_shown Preferences" alt+o p
  key_check_again "$(window_id 'Preferences')" "$kind: Save said nothing" "window_shown GRAVITIX" alt+s
  key_check_again "$(window_id 'GRAVITIX')" "$kind: the message stays up" "window_gone GRAVITIX" Return
  [ "$(kind_of)" = "$before" ] || fail "$kind: Save changed the $before into a $(kind_of)"
  [ "$(find "$(dirname "$file")" -mindepth 1 | wc -l)" -eq 1 ] || fail "$kind: Save left files behind: $(ls -a "$(dirname "$file")")"
  key_check_again "$(window_id 'Preferences')" "$kind: Escape kept the preferences" "window_gone Preferences" Escape
  key_check_again "$main" "$kind: the game did not end" game_ended ctrl+x
  game_pid=""
done
echo "PASS"
