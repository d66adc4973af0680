#!/usr/bin/env bash
# Runs the real game under a window manager that frames its windows and drives
# the small windows as a player does. A click on the about window's close box
# destroys it: it comes back centred, where OK and Escape only hide it and it
# comes back where the player moved it. Enter presses the button that has the
# keyboard focus: in the preferences on Cancel nothing is put in effect, on Save
# the file is written and the dialog stays, with no button focused it is OK; on
# a help page it is Prev when Prev has the focus, else Next.
# Usage: closebox_under_x.sh GRAVITIX_BINARY
set -euo pipefail

game=$1
source "$(dirname "$0")/x_session.sh"

# Nothing started here reads the real home or its folders.
mkdir -p "$work/home" "$work/data"
mkdir -p -m 700 "$work/runtime"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime

prefs_file=$work/config/GRVX/Gravitix/Gravitix.PRF

# The place of a shown window's inside on the screen, as "X Y".
place_of() {
  local id info
  id=$(window_id "$1")
  [ -n "$id" ] || return 1
  info=$(timeout 5 xwininfo -id "$id" 2>/dev/null) || return 1
  echo "$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info") $(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")"
}

# The frame that the window manager put around a window: left, right, top, bottom.
frame_of() {
  timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ','
}

# Expectations; each says why when it does not hold.
at_place() {
  local place
  place=$(place_of "$1") || { why="no window '$1'"; return 1; }
  [ "$place" = "$2" ] || { why="'$1' is at $place, not at $2"; return 1; }
}
away_from() {
  local place
  place=$(place_of "$1") || { why="no window '$1'"; return 1; }
  [ "$place" != "$2" ] || { why="'$1' is still at $2"; return 1; }
}
# Centred on the 1024 x 768 screen by its outer box, frame included.
outer_centred() {
  local id place w h left right top bottom
  id=$(window_id "$1")
  [ -n "$id" ] || { why="no window '$1'"; return 1; }
  place=$(place_of "$1") || { why="no window '$1'"; return 1; }
  read -r w h <<<"$(timeout 5 xwininfo -id "$id" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')"
  read -r left right top bottom <<<"$(frame_of "$id")"
  [ -n "${top:-}" ] && [ "$top" -gt 0 ] || { why="'$1' has no frame yet"; return 1; }
  local x=${place% *} y=${place#* }
  local ow=$((w + left + right)) oh=$((h + top + bottom))
  [ $((x - left)) = $((512 - ow / 2)) ] && [ $((y - top)) = $((384 - oh / 2)) ] ||
    { why="'$1' is ${ow}x${oh} at $((x - left)),$((y - top)) with its frame, wanted $((512 - ow / 2)),$((384 - oh / 2))"; return 1; }
}
file_written() { [ -s "$prefs_file" ] || { why="no preferences file"; false; }; }

# A number of the window manager's theme, or its default when the theme has none.
theme_number() {
  local name themerc value
  name=$(sed -n '/<theme>/,/<\/theme>/ s:.*<name>\(.*\)</name>.*:\1:p' /etc/xdg/openbox/rc.xml 2>/dev/null | head -n 1)
  themerc=/usr/share/themes/${name:-Clearlooks}/openbox-3/themerc
  value=$(sed -n "s/^$1: *\([0-9][0-9]*\).*/\1/p" "$themerc" 2>/dev/null | head -n 1)
  echo "${value:-$2}"
}

# Clicks the close box in the title bar of a framed window, with the pointer.
# Openbox lays the title bar out inside the border (as wide as the frame's
# sides), the close button last: padding.width from the bar's right end, about
# as wide as it is high, and as high as the bar less padding.height above and
# below. The pointer goes to its middle.
click_close_box() {
  local id=$1 place left right top bottom w
  place=$(place_of "$2") || fail "no window '$2' to close"
  read -r left right top bottom <<<"$(frame_of "$id")"
  w=$(timeout 5 xwininfo -id "$id" | awk '/Width:/ { print $NF }')
  local pad_x pad_y
  pad_x=$(theme_number padding.width 3)
  pad_y=$(theme_number padding.height "$pad_x")
  local title=$((top - left))
  local x=$((${place% *} + w + right - left - pad_x - (title - 2 * pad_y) / 2))
  local y=$((${place#* } - top + left + title / 2))
  timeout 5 xdotool mousemove --sync "$x" "$y" || fail "could not move the pointer to $x,$y"
  # The screen as it was clicked, shown if the test fails.
  import -window root "$work/root.png" 2>/dev/null || true
  timeout 5 xdotool click 1 || fail "could not click at $x,$y"
}

start_x_server
(
  export XDG_CONFIG_HOME=$work/config
  exec openbox --sm-disable >"$work/wm.log" 2>&1
) &
helper_pids+=($!)
wait_for 20 eval 'timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "the window manager did not start: $(cat "$work/wm.log")"

start_game
wait_for 30 eval 'has_window "Welcome to Gravitix" || ! game_alive' || fail "no welcome window"
game_alive || fail "the game ended at start-up"
key_check_again "$(window_id 'Welcome to Gravitix')" "Return on the welcome window" "window_shown Gravitix" Return
main=$(window_id Gravitix)

# --- The close box destroys the about window; OK and Escape only hide it.
about='About Gravitix'
open_about() { key_check_again "$main" "Options, About opened nothing" "window_shown '$about'" alt+o a; }

open_about
wait_for 10 outer_centred "$about" || fail "the about window is not centred: $why"
centred=$(place_of "$about")
timeout 5 xdotool windowmove "$(window_id "$about")" 100 120 || fail "could not move the about window"
wait_for 10 away_from "$about" "$centred" || fail "the about window did not move: $why"
moved=$(place_of "$about")

for leave in Return Escape; do
  key_check_again "$(window_id "$about")" "$leave kept the about window" "window_gone '$about'" "$leave"
  open_about
  wait_for 10 at_place "$about" "$moved" || fail "after $leave the about window came back elsewhere: $why"
done

click_close_box "$(window_id "$about")" "$about"
wait_for 10 window_gone "$about" || fail "a click on the close box left the about window up: $why"
timeout 5 xdotool mousemove 0 0 || true
open_about
wait_for 10 at_place "$about" "$centred" ||
  fail "after its close box the about window came back where it was moved, not made afresh: $why"
key_check_again "$(window_id "$about")" "Escape kept the about window" "window_gone '$about'" Escape

# --- Enter in the preferences. The dialog remembers which control had the focus
# when it was hidden; the first control, Mono, has it at the first opening. Going
# backwards, the buttons come before it: OK, Cancel, Save.
open_prefs() { key_check_again "$main" "Options, Preferences opened nothing" "window_shown Preferences" alt+o p; }
prefs_key() { key_check "$(window_id Preferences)" "$@"; }

# Mono cleared, Enter on Mono itself: OK puts it in effect.
open_prefs
prefs_key "Enter with the focus on a check box kept the dialog" "window_gone Preferences" space Return
# Enter on Save writes the file and leaves the dialog up.
open_prefs
prefs_key "Enter on Save wrote no file" file_written shift+Tab shift+Tab shift+Tab Return
window_shown Preferences || fail "Enter on Save closed the preferences"
cp "$prefs_file" "$work/mono-off.PRF"
prefs_key "Escape kept the preferences" "window_gone Preferences" Escape
# From Save, forwards round to Mono; Mono ticked, back to Cancel, Enter: nothing in effect.
open_prefs
prefs_key "Enter on Cancel kept the dialog" "window_gone Preferences" Tab Tab Tab space shift+Tab shift+Tab Return
# What is in effect shows in the dialog, and Save writes it: Mono still cleared.
open_prefs
rm -f "$prefs_file"
prefs_key "Enter on Save wrote no file" file_written shift+Tab Return
cmp -s "$prefs_file" "$work/mono-off.PRF" || fail "Enter on Cancel put the choices in effect: $(diff "$work/mono-off.PRF" "$prefs_file" | tr -d '\r')"
prefs_key "Escape kept the preferences" "window_gone Preferences" Escape
# The same keys with OK do put Mono in effect: the file written next differs.
open_prefs
prefs_key "Enter with the focus on a check box kept the dialog" "window_gone Preferences" Tab Tab Tab space Return
open_prefs
rm -f "$prefs_file"
prefs_key "Enter on Save wrote no file" file_written shift+Tab shift+Tab shift+Tab Return
if cmp -s "$prefs_file" "$work/mono-off.PRF"; then fail "Mono ticked with OK did not reach the saved file"; fi
prefs_key "Escape kept the preferences" "window_gone Preferences" Escape

# --- Enter on a help page: Prev when it has the focus; once Prev is disabled under
# the focus, no button has it and Enter presses Next.
key_check_again "$main" "Ctrl+H opened no help" "window_shown 'Gravitix Help'" ctrl+h
key_check "$(window_id 'Gravitix Help')" "Alt+M opened no menu page" "window_shown 'Gravitix : Menu'" alt+m
page=$(window_id 'Gravitix : Menu')
key_check "$page" "Enter on Prev did not go back to page 2" "window_shown 'Gravitix : Blocks, Scores'" shift+Tab Return
key_check "$page" "Enter on Prev did not go back to page 1" "window_shown 'Gravitix : Introduction'" Return
key_check "$page" "Enter with Prev disabled did not go on to page 2" "window_shown 'Gravitix : Blocks, Scores'" Return
key_check "$page" "Escape kept the help page" "window_gone 'Gravitix : Blocks, Scores'" Escape
key_check "$(window_id 'Gravitix Help')" "Escape kept the help index" "window_gone 'Gravitix Help'" Escape

# Without a game, Ctrl+X ends the program at once.
key_check_again "$main" "Ctrl+X did not end the program" game_ended ctrl+x
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo "PASS"
