#!/usr/bin/env bash
# Plays the real game on a virtual X server with real key presses: the welcome
# window, the main window, a game with its frame and falling piece, moves,
# Ctrl+P pausing and resuming, the digit row of French and German layouts, a
# new game, and quitting through the question.
# Usage: play_under_x.sh GRAVITIX_BINARY TILE_DIR
set -euo pipefail

game=$1
tiles=$2
source "$(dirname "$0")/x_session.sh"

# The medium container of the default preferences fills grid columns 1-10 and
# rows 1-20 inside its frame; its initial blocks fill rows 15-20, so rows 1-14
# hold nothing but the falling piece.

# Takes a picture of the main window's client area (below the menu bar) as
# client.png, and lists the cells of rows 1-20 that show something as
# "column row" lines in cells.txt; shot_done is when the picture was complete.
shoot() {
  read_geometry "$main"
  [ "$WIDTH" = 512 ] || fail "main window is $WIDTH wide"
  timeout 10 import -window root "$work/root.png" || fail "cannot take a picture of the screen"
  convert "$work/root.png" -crop "512x322+$X+$((Y + HEIGHT - 322))" +repage "$work/client.png"
  # One averaged colour per 13 x 13 cell: an empty cell is pure white.
  convert "$work/client.png" -crop 130x260+191+31 +repage -scale '10x20!' -depth 8 txt:- |
    awk 'NR > 1 && !/#FFFFFF/ { split($1, p, /[,:]/); print p[1] + 1, p[2] + 1 }' | sort -n -k2,2 -k1,1 >"$work/cells.txt"
  shot_done=$(now_us)
}

# Facts about the falling piece (the cells of rows 1-14) in a cell list:
# "squares minColumn maxColumn minRow maxRow shape", the shape being its
# cells moved to column 0 and row 0.
piece_of() {
  awk '$2 <= 14 { n++; c[n] = $1; r[n] = $2
                  if (n == 1 || $1 < minc) minc = $1; if (n == 1 || $1 > maxc) maxc = $1
                  if (n == 1 || $2 < minr) minr = $2; if (n == 1 || $2 > maxr) maxr = $2 }
       END { shape = ""; for (i = 1; i <= n; i++) shape = shape (c[i] - minc) "," (r[i] - minr) ";"
             print n + 0, minc + 0, maxc + 0, minr + 0, maxr + 0, (n ? shape : "-") }' "$1"
}
# The initial blocks (rows 15-20) as one word.
blocks_of() { awk '$2 >= 15 { printf "%s,%s;", $1, $2 }' "$1"; }

# The status line's area shows text when it has more than its background colour.
status_colours() { convert "$work/client.png" -crop 90x16+371+263 +repage -format %k info:; }

# The state before keys are pressed, which expectations compare with.
remember_before() {
  shoot
  cp "$work/cells.txt" "$work/before.txt"
  read -r b_count b_minc b_maxc b_minr b_maxr b_shape <<<"$(piece_of "$work/before.txt")"
}
# The state now, for expectations.
look() {
  shoot
  read -r count minc maxc minr maxr shape <<<"$(piece_of "$work/cells.txt")"
}
describe() { echo "the piece has $count squares at columns $minc-$maxc, rows $minr-$maxr (before: $b_count at $b_minc-$b_maxc, $b_minr-$b_maxr)"; }

# Milliseconds from the start of the picture before the keys to the end of the last picture.
elapsed_ms() { echo $(((shot_done - b_time) / 1000)); }

# Once a game runs, every key check first remembers the board.
before_keys() { if [ "$playing" = yes ]; then remember_before; fi; }

# Expectations about the board; each says why when it does not hold.
piece_whole() {
  look
  # A piece enters from the hidden row 0: once its top is in row 2 or lower, all of it shows.
  [ "$count" -ge 1 ] && [ "$count" -le 5 ] && [ "$minr" -ge 2 ] || { why="$(describe), not yet whole"; false; }
}
same_piece() { [ "$shape" = "$b_shape" ] || { why="$(describe): not the same shape"; false; }; }
moved_by() {
  look
  same_piece && [ "$minc" = $((b_minc + $1)) ] || { why="$(describe), wanted columns moved by $1"; false; }
}
at_left_wall() { look; same_piece && [ "$minc" = 1 ] || { why="$(describe), wanted column 1"; false; }; }
at_right_wall() { look; same_piece && [ "$maxc" = 10 ] || { why="$(describe), wanted column 10"; false; }; }
# The piece falls a row at most every 400 ms by itself (every 510 ms at the
# start of a game): more rows than that since the picture before are the keys'.
pushed_down() {
  look
  local rows=$((minr - b_minr)) falls=$(($(elapsed_ms) / 400 + 1))
  same_piece && [ "$minc" = "$b_minc" ] && [ "$rows" -ge "$1" ] && [ "$rows" -gt "$falls" ] ||
    { why="$(describe): $rows rows down in $(elapsed_ms) ms, wanted $1 and more than $falls falls could give"; false; }
}
paused_shown() {
  look
  [ "$(status_colours)" -gt 1 ] && same_piece || { why="no status text shown; $(describe)"; false; }
}
running_again() {
  look
  [ "$(status_colours)" = 1 ] && same_piece && [ "$minc" = "$b_minc" ] && [ "$minr" -gt "$b_minr" ] ||
    { why="status colours $(status_colours), $(describe), wanted no status text and the piece falling"; false; }
}
# A new game lays new random initial blocks: some of those before Ctrl+N are gone.
new_game_started() {
  window_gone GRAVITIX || return 1
  look
  local gone
  gone=$(comm -23 <(echo "$old_blocks" | tr ';' '\n' | sort) <(blocks_of "$work/cells.txt" | tr ';' '\n' | sort) | grep -c . || true)
  [ "$gone" -ge 3 ] || { why="only $gone initial blocks are gone"; false; }
}

# Watches the board for that many milliseconds: nothing may change.
stays_still() {
  local end=$(($(now_us) + $1 * 1000))
  local first
  first=$(cat "$work/cells.txt")
  while [ "$(now_us)" -lt "$end" ]; do
    look
    [ "$(cat "$work/cells.txt")" = "$first" ] || fail "$2: $(describe)"
  done
}

# Ctrl+N, Yes, and the first piece of the new game showing whole. The
# question covers the board, so the blocks are remembered before it opens.
new_game() {
  shoot
  old_blocks=$(blocks_of "$work/cells.txt")
  key_check "$main" "Ctrl+N asked nothing" "window_shown GRAVITIX" ctrl+n
  key_check "$(window_id GRAVITIX)" "Yes started no new game" new_game_started Return
  wait_for 10 piece_whole || fail "the new game shows no whole piece: $why"
}

playing=no
start_x_server
start_game
wait_for 30 eval 'has_window "Welcome to Gravitix" || ! game_alive' || fail "no welcome window"
game_alive || fail "the game ended at start-up"
welcome=$(window_id 'Welcome to Gravitix')
read_geometry "$welcome"
[ "$WIDTH" = 271 ] && [ "$HEIGHT" = 172 ] || fail "welcome window is ${WIDTH}x${HEIGHT}"
# Windows are centred on the 1024 x 768 screen; without a window manager there is no frame.
centred() { [ "$X" = $((512 - WIDTH / 2)) ] && [ "$Y" = $((384 - HEIGHT / 2)) ]; }
centred || fail "welcome window at $X,$Y"

# Return presses OK: the main window opens, without a game.
key_check "$welcome" "Return on the welcome window" "window_shown Gravitix && window_gone 'Welcome to Gravitix'" Return
main=$(window_id 'Gravitix')
read_geometry "$main"
centred || fail "main window at $X,$Y"

# Return starts a game; its first piece enters.
playing=yes
key_check "$main" "Return started no game" piece_whole Return
cp "$work/client.png" "$work/first.png"
cp "$work/cells.txt" "$work/first.txt"

# Left and J each move the piece one column to the left.
key_check "$main" "Left" "moved_by -1" Left
key_check "$main" "J" "moved_by -1" j

# Ctrl+P pauses: "Paused" shows and the piece stands still for longer than
# three falls would take. Ctrl+P again resumes, although Ctrl goes down alone first.
key_check "$main" "Ctrl+P did not pause" paused_shown ctrl+p
stays_still 1600 "the paused piece moved"
key_check "$main" "the second Ctrl+P did not resume" running_again ctrl+p

# The first picture: the medium container framed in tiles, and a piece
# whose squares show one piece tile.
cell_differs_from() {
  local k=$1 tile=$2
  convert "$work/first.png" -crop "13x13+$((178 + 13 * (k % 12)))+$((18 + 13 * (k / 12)))" +repage "$work/cell.png"
  compare -metric AE "$work/cell.png" "$tiles/tile$tile.xpm" null: 2>&1 || true
}
for check in "0 23" "11 24" "252 25" "263 26" "5 22" "257 21" "12 19" "23 20" "120 19" "131 20"; do
  set -- $check
  [ "$(cell_differs_from "$1" "$2")" = 0 ] || fail "grid cell $1 does not show frame tile $2"
done
while read -r column row; do
  [ "$row" -le 14 ] || continue
  matched=no
  for tile in 00 01 02 03 04 05 06 07 08 09 10 12 13 14; do
    if [ "$(cell_differs_from $((row * 12 + column)) "$tile")" = 0 ]; then
      matched=yes
      break
    fi
  done
  [ "$matched" = yes ] || fail "the piece square at column $column, row $row shows no piece tile"
done <"$work/first.txt"

# A French layout types & é " ' ( - è _ ç à on the digit row; the keys act as
# the digits 1 to 0 all the same. X key codes 10-19 are that row's keys.
timeout 10 setxkbmap fr || fail "setxkbmap fr failed"
new_game
# The 1 key (&) does nothing, so the 6 key (-) after it moves just one column right.
key_check "$main" "French 1 then 6" "moved_by 1" 10 15
key_check "$main" "French 4 (')" "moved_by -1" 13
key_check "$main" "French 7 (è)" at_left_wall 16
new_game
key_check "$main" "French 2 (é) four times" "pushed_down 4" 11 11 11 11
key_check "$main" "French 9 (ç)" at_right_wall 18

# A German layout types digits, and with Shift other signs than a US one.
timeout 10 setxkbmap de || fail "setxkbmap de failed"
new_game
key_check "$main" "German Shift+6 (&)" "moved_by 1" shift+15
key_check "$main" "German Shift+7 (/)" at_left_wall shift+16
key_check "$main" "German Shift+9 ())" at_right_wall shift+18

# Ctrl+X during a game asks first; Return answers Yes and the program ends.
playing=no
key_check "$main" "Ctrl+X asked no question" "window_shown GRAVITIX" ctrl+x
game_alive || fail "the game ended before the answer"
key_check "$(window_id GRAVITIX)" "the game did not end after Yes" game_ended Return
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo "PASS"
