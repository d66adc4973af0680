#!/usr/bin/env bash
# Plays the real game to its end on a virtual X server: a score above the tenth
# place asks for a name; the answer is in the preferences file and in the table
# window afterwards. First, a forced resize of the main window is undone.
# Usage: scores_under_x.sh GRAVITIX_BINARY
set -euo pipefail

game=$1
. "$(dirname "$0")/x_session.sh"

start_x_server
start_game
wait_for 30 has_window 'Welcome to Gravitix' || fail "no welcome window"
key_check_again "$(window_id 'Welcome to Gravitix')" "no main window" "window_shown Gravitix" Return
main=$(window_id 'Gravitix')

# A resize forced on the window, as by a window manager that ignores its size
# hints, is undone at once. The size read back on the same connection makes
# sure that the server has resized the window before the polling starts.
read_geometry "$main"
held="${WIDTH}x${HEIGHT}"
timeout 5 xdotool windowsize "$main" 700 500 getwindowgeometry "$main" >"$work/resize.log" 2>&1 ||
  fail "could not resize the main window: $(cat "$work/resize.log")"
size_held() { read_geometry "$main"; [ "${WIDTH}x${HEIGHT}" = "$held" ] || { why="it is ${WIDTH}x${HEIGHT}, not $held"; false; }; }
wait_for 10 size_held || fail "the main window kept a forced size: $why"

press_keys "$main" Return

# Drops every piece in the middle until the container is full; the table is
# empty, so any points at all are a top-ten score.
end=$((SECONDS + 90))
until has_window 'GRAVITIX'; do
  [ "$SECONDS" -lt "$end" ] || fail "the game did not end with a name prompt"
  game_alive || fail "the game ended"
  press_keys "$main" space
done
prompt=$(window_id 'GRAVITIX')
give_keyboard "$prompt"
timeout 10 xdotool key ctrl+a && timeout 10 xdotool type --delay 40 ' Ada Lovelace ' && timeout 10 xdotool key Return ||
  fail "could not answer the name prompt"

wait_for 20 has_window 'Hi Scores' || fail "the table was not shown after the entry"
file=$XDG_CONFIG_HOME/GRVX/Gravitix/Gravitix.PRF
wait_for 10 test -s "$file" || fail "no preferences file after the entry"
[ "$(sed -n 17p "$file")" = $' Ada Lovelace \r' ] || fail "line 17 of the file is '$(sed -n 17p "$file" | od -c | head -2)'"
[ "$(wc -l <"$file")" = 36 ] || fail "the file has $(wc -l <"$file") lines"

# The name is drawn in the first row of the table: dark pixels in its name box.
table=$(window_id 'Hi Scores')
read_geometry "$table"
import -window root "$work/root.png"
dark=$(convert "$work/root.png" -crop "225x17+$((X + 56))+$((Y + 16))" +repage -colorspace Gray -threshold 50% -format '%[fx:w*h*(1-mean)]' info:)
[ "${dark%.*}" -gt 20 ] || fail "the first row of the table shows no name ($dark dark pixels)"

key_check_again "$table" "OK did not close the table" "window_gone 'Hi Scores'" Return
echo "PASS"
