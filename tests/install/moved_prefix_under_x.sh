#!/usr/bin/env bash
# An installed copy moved to another folder, with the build tree out of reach,
# starts, is heard playing its own wave files through its own speaker module on
# a private sound server, and saves its preferences.
# Usage: moved_prefix_under_x.sh PREFIX BUILD_DIR
set -euo pipefail

prefix=$1
build=$2
. "$(dirname "$0")/../shell/x_session.sh"

# Hiding the build tree takes a mount namespace of the test's own.
if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
  echo "SKIP: hiding the build tree needs root and mount namespaces"
  exit 0
fi

cp -a "$prefix" "$work/moved"
game=$work/moved/bin/gravitix

start_sound_server
export PULSE_SERVER=unix:$sound_socket
start_x_server
mkdir -p "$work/config" "$work/home" -m 700 "$work/run"
# A table full of the highest scores: no game of the test asks for a name, so
# no prompt comes up late, after the cue that ends the play below, to take the
# keys meant for the menus.
mkdir -p "$work/config/GRVX/Gravitix"
{
  for v in 1 1 1 1 1 1 1 1 0 1 0 1 1 1 1 2; do printf ' %s \r\n' "$v"; done
  for _ in $(seq 10); do printf 'Best\r\n'; done
  for _ in $(seq 10); do printf ' 2147483647 \r\n'; done
} >"$work/config/GRVX/Gravitix/Gravitix.PRF"
(
  cd /
  unset QT_SCALE_FACTOR WAYLAND_DISPLAY
  # The build tree is covered by an empty folder for the game alone.
  exec unshare --mount --propagation private sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' hide "$build" \
    env QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_RUNTIME_DIR="$work/run" timeout 150 "$game" >"$work/game.log" 2>&1
) &
game_pid=$!

wait_for 30 has_window 'Welcome to Gravitix' || fail "the moved copy shows no welcome window"
press_keys "$(window_id 'Welcome to Gravitix')" Return
wait_for 20 has_window 'Gravitix' || fail "no main window"
main=$(window_id 'Gravitix')
# Read at the start; the save below must write it anew.
rm "$work/config/GRVX/Gravitix/Gravitix.PRF"
press_keys "$main" Return s

# Plays until a cue of the game is heard; a top-ten end is answered.
play_until 90 a_cue_heard || fail "the moved copy played no cue"

# The speaker in use is the moved copy's own.
game_process=$(pgrep -f -n "^$game" || true)
[ -n "$game_process" ] || fail "cannot find the game's process"
grep -q "$work/moved/lib/gravitix/libgravitix-audio.so" "/proc/$game_process/maps" ||
  fail "the moved copy does not use its own speaker: $(grep -o '/[^ ]*gravitix-audio[^ ]*' "/proc/$game_process/maps" | sort -u)"

# A cue at a top-ten end (the applause) leaves the name prompt up: it is
# answered, and the table it leads to is closed, first.
if has_window 'GRAVITIX'; then
  press_keys "$(window_id 'GRAVITIX')" Return
  wait_for 20 has_window 'Hi Scores' || fail "no table after the name"
fi
if has_window 'Hi Scores'; then
  press_keys "$(window_id 'Hi Scores')" Return
  wait_for 20 no_window 'Hi Scores' || fail "the table stays up"
fi

# Options > Preferences..., Save: the file is written in the configuration folder.
press_keys "$main" alt+o p
wait_for 20 has_window 'Preferences' || fail "no preferences window"
press_keys "$(window_id 'Preferences')" alt+s
wait_for 20 test -s "$work/config/GRVX/Gravitix/Gravitix.PRF" || fail "the moved copy saved no preferences"
[ "$(wc -l <"$work/config/GRVX/Gravitix/Gravitix.PRF")" -eq 36 ] || fail "the saved file does not have 36 lines"
echo "PASS"
