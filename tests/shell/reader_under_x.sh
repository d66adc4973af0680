#!/usr/bin/env bash
# What a screen reader gets of the game, on a private AT-SPI bus with the
# screen reader's switch on, as Orca sets it:
#  - every control and panel of every window (the main window with its menus,
#    the welcome window, preferences, high scores, help, about, settings and
#    the games window) has a name and a role that says what it is;
#  - a game played with real keys tells its events as text inserted into the
#    focused board, the text carried by the event: a new piece and its kind,
#    rows removed and the score, a speed step, pause and resume, game over and
#    the place in the table; every sentence the game made arrives, from the
#    focused board, in the order it was made. How soon (the share within 100 ms
#    of the moment the game changed, which the game's own trace,
#    GRAVITIX_READER_TRACE, gives; the median and the slowest) is printed for
#    the record, never judged: the machine may be loaded far beyond its cores.
# Usage: reader_under_x.sh GRAVITIX_BINARY
set -euo pipefail

game=$1
# Debian's Python, where python3-pyatspi is installed, whatever else is on PATH.
python=/usr/bin/python3
helper=$(cd "$(dirname "$0")" && pwd)/reader_atspi.py

skip() {
  echo "SKIP: $*"
  exit 77
}
"$python" -c 'import pyatspi' 2>/dev/null || skip "no pyatspi for $python (python3-pyatspi)"

. "$(dirname "$0")/x_session.sh"
why=$(reader_buses_missing)
[ -z "$why" ] || skip "$why"

start_x_server
start_reader_buses

"$python" "$helper" listen "$work/heard.tsv" "$work/listening" >"$work/listener.log" 2>&1 &
listener_pid=$!
helper_pids=($listener_pid "${helper_pids[@]}")
wait_for 30 test -e "$work/listening" || fail "the listener did not start: $(cat "$work/listener.log")"

write_preferences
export GRAVITIX_READER_TRACE=1
# The game lives as long as the test may: on a loaded machine ten minutes of play take longer.
game_seconds=880
start_game
wait_for 30 eval 'has_window "Welcome to Gravitix" || ! game_alive' || fail "no welcome window"
# The game runs under timeout: the program on the bus is its child.
program_pid=$(pgrep -P "$game_pid" | head -n 1)

# --- Names and roles, window by window. A window reaches the bus a while after
# it shows, longer on a loaded machine: the helper waits for it there.
names_of() {
  "$python" "$helper" names "$program_pid" "$1" >"$work/names.txt" 2>&1 || fail "in '$1':
$(grep -v '^ok' "$work/names.txt")"
  cat "$work/names.txt" >>"$work/all-names.txt"
}
names_of "Welcome to Gravitix"
key_check_again "$(window_id 'Welcome to Gravitix')" "Return on the welcome window" "window_shown Gravitix" Return
main=$(window_id Gravitix)
# The main window's menus and their items are the menu bar's children.
names_of Gravitix
grep -q $'^ok\tmenu item\tExit' "$work/names.txt" || fail "the main window's menus were not reached: $(cat "$work/names.txt")"
# Each window, opened from the main window by its keys and closed by its own.
windows=(
  "Preferences|alt+o p|Escape"
  "About Gravitix|alt+o a|Escape"
  "Hi Scores|alt+o h|Return"
  "Gravitix Help|ctrl+h|Escape"
  "Gravitix Settings|F2|Escape"
  "Gravitix Games|F3|Escape"
)
for entry in "${windows[@]}"; do
  IFS='|' read -r title opening closing <<<"$entry"
  # shellcheck disable=SC2086
  key_check_again "$main" "$opening opened no '$title'" "window_shown '$title'" $opening
  names_of "$title"
  key_check_again "$(window_id "$title")" "$closing kept '$title'" "window_gone '$title'" "$closing"
done
total=$(grep -c . "$work/all-names.txt")
echo "named: $total of $total objects in ${#windows[@]} windows, the welcome and the main window"

# --- A game: pause and resume once, then play until every kind of event was told.
told() { grep -q "^reader [0-9]* .*$1" "$work/game.log"; }
times_told() { grep -c "^reader [0-9]* .*$1" "$work/game.log" || true; }
# Presses keys on the main window until the game tells one sentence more that
# matches; sent again only when the game has told none after $key_patience
# seconds, which is a key lost, not a slow one.
tell_check() {
  local what=$1 sentence=$2
  shift 2
  local before end=$((SECONDS + 120)) next=0
  before=$(times_told "$sentence")
  until [ "$(times_told "$sentence")" -gt "$before" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "$what"
    if [ "$SECONDS" -ge "$next" ]; then
      [ "$next" = 0 ] || echo "$what after $key_patience s: sending $* again"
      press_keys "$main" "$@"
      next=$((SECONDS + key_patience))
    fi
    sleep 0.05
  done
}
tell_check "the first piece was not told" "Piece 1:" Return
tell_check "the pause was not told" "Paused\\." ctrl+p
tell_check "the resume was not told" "Resumed\\." ctrl+p
play_until 600 'told "rows\? removed" && told "Faster" && told "Place [0-9]* in the table"' ||
  fail "in ten minutes of play not every kind of event was told: $(grep -c '^reader' "$work/game.log") sentences"
# The last sentence may still be on its way: the listener stops once it has as many as were told.
heard_all() { [ "$(grep -c $'\tBoard\t' "$work/heard.tsv")" -ge "$(grep -c '^reader' "$work/game.log")" ]; }
wait_for 30 heard_all || true
# The last game may be asking for a name: the game is stopped as it stands.
kill -- -"$game_pid" 2>/dev/null || true
stop_process "$game_pid"
game_pid=""

stop_process "$listener_pid"
if ! "$python" "$helper" judge "$work/game.log" "$work/heard.tsv" >"$work/judged.txt"; then
  fail "what the game told is not what the reader heard:
$(cat "$work/judged.txt")"
fi
cat "$work/judged.txt"

# Everything started here ends here: the buses, the registry and the launcher.
for pid in "${helper_pids[@]}"; do stop_process "$pid"; done
for pid in "${helper_pids[@]}"; do
  ! kill -0 "$pid" 2>/dev/null || fail "process $pid ($(cat /proc/"$pid"/comm 2>/dev/null)) still runs"
done
helper_pids=()
echo "PASS"
