#!/usr/bin/env bash
# Plays the real game on a virtual X server with real key presses: the welcome
# window, the main window, a game with its frame and falling piece, turns and
# moves, the digit row of French and German layouts, hard drops and new games,
# Ctrl+P resuming and pausing, and quitting through the question.
# Usage: play_under_x.sh GRAVITIX_BINARY TILE_DIR
set -euo pipefail

game=$1
tiles=$2
source "$(dirname "$0")/x_session.sh"

# The game is held by Ctrl+P whenever a picture is taken, so that no check
# depends on how long taking one lasts: each check presses its keys on the held
# game, which the first of them sets going again, and Ctrl+P after them, and
# then looks for the held game in the state the keys give. The game falls by
# itself only in the short while the keys take, at its slowest (a row in
# 680 ms), into the medium container (grid columns 1-10, rows 1-20 inside its
# frame) without initial blocks, so on a new game's board only the falling
# piece shows. Slots 6-8 leave out the special blocks, which do not turn, and
# slots 14 and 15 set the slowest start and no initial blocks.
write_preferences 6=0 7=0 8=0 14=0 15=0
# Some games with many pictures of the held board take minutes on a busy machine.
game_seconds=560

# Takes a picture of the screen (root.ppm) and lists the cells of rows 1-20
# that show something as "column row" lines in cells.txt, and the number of
# colours in the status line's area in status.txt.
shoot() {
  timeout 30 import -window root "$work/root.ppm" || fail "cannot take a picture of the screen"
  # One averaged colour per 13 x 13 cell: an empty cell is pure white.
  convert "$work/root.ppm" \
    \( +clone -crop "90x16+$((client_x + 371))+$((client_y + 263))" +repage -format '%k' -write "info:$work/status.txt" +delete \) \
    -crop "130x260+$((client_x + 191))+$((client_y + 31))" +repage -scale '10x20!' -depth 8 txt:- |
    awk 'NR > 1 && !/#FFFFFF/ { split($1, p, /[,:]/); print p[1] + 1, p[2] + 1 }' | sort -n -k2,2 -k1,1 >"$work/cells.txt"
}

# Facts about the cells of a list, which on a new game's board are the falling
# piece: "squares minColumn maxColumn minRow maxRow shape", the shape being
# its cells moved to column 0 and row 0, row by row.
piece_of() {
  awk '{ n++; c[n] = $1; r[n] = $2
         if (n == 1 || $1 < minc) minc = $1; if (n == 1 || $1 > maxc) maxc = $1
         if (n == 1 || $2 < minr) minr = $2; if (n == 1 || $2 > maxr) maxr = $2 }
       END { shape = ""; for (i = 1; i <= n; i++) shape = shape (c[i] - minc) "," (r[i] - minr) ";"
             print n + 0, minc + 0, maxc + 0, minr + 0, maxr + 0, (n ? shape : "-") }' "$1"
}

# A shape turned a quarter clockwise (cw) or anticlockwise (ccw) on the screen,
# where rows count downwards, in the same form.
turned() {
  tr ';' '\n' <<<"$1" | awk -F, -v way="$2" '
    NF == 2 { n++; if (way == "cw") { c[n] = -$2; r[n] = $1 } else { c[n] = $2; r[n] = -$1 }
              if (n == 1 || c[n] < minc) minc = c[n]; if (n == 1 || r[n] < minr) minr = r[n] }
    END { for (i = 1; i <= n; i++) print c[i] - minc, r[i] - minr }' |
    sort -n -k2,2 -k1,1 | awk '{ printf "%s,%s;", $1, $2 }'
}
# Only a piece that each way of turning leaves differently shows both what a
# turn does and which way it goes.
turnable() { [ "$(turned "$shape" cw)" != "$(turned "$shape" ccw)" ]; }

# The state before keys are pressed, which expectations compare with: the
# last look when it saw the game held, which it still is, or a new picture.
remember_before() {
  [ "$looked_held" = yes ] || shoot
  cp "$work/cells.txt" "$work/before.txt"
  read -r b_count b_minc b_maxc b_minr b_maxr b_shape <<<"$(piece_of "$work/before.txt")"
}
# The state now, for expectations.
look() {
  shoot
  read -r count minc maxc minr maxr shape <<<"$(piece_of "$work/cells.txt")"
  looked_held=no
  if status_shown; then looked_held=yes; fi
}
looked_held=no
b_count=0 b_minc=- b_maxc=- b_minr=- b_maxr=- b_shape=-
describe() { echo "the piece has $count squares at columns $minc-$maxc, rows $minr-$maxr (before: $b_count at $b_minc-$b_maxc, $b_minr-$b_maxr)"; }

# While a game is held, every key check first remembers the board; once keys
# are pressed, only a new look tells whether the game is held.
before_keys() {
  if [ "$remember" = yes ]; then remember_before; fi
  looked_held=no
}

# Expectations about the board, each after a new look; each says why when it does not hold.
status_shown() { [ "$(cat "$work/status.txt")" -gt 1 ]; }
# Held: the status line shows text ("Paused").
held() { status_shown || { why="the status line shows no text: the game is not held; $(describe)"; false; }; }
piece_whole() {
  # A piece enters from the hidden row 0: once its top is in row 2 or lower, all of it shows.
  [ "$count" -ge 1 ] && [ "$count" -le 5 ] && [ "$minr" -ge 2 ] || { why="$(describe), not one whole piece"; false; }
}
same_piece() { [ "$shape" = "$b_shape" ] || { why="$(describe): not the same shape"; false; }; }
held_whole() { look && held && piece_whole; }
moved_by() {
  look && held || return 1
  same_piece && [ "$minc" = $((b_minc + $1)) ] || { why="$(describe), wanted columns moved by $1"; false; }
}
at_left_wall() {
  look && held || return 1
  same_piece && [ "$minc" = 1 ] || { why="$(describe), wanted column 1"; false; }
}
at_right_wall() {
  look && held || return 1
  same_piece && [ "$maxc" = 10 ] || { why="$(describe), wanted column 10"; false; }
}
# Turned the given way; with a column, also standing at that column again.
turned_to() {
  look && held || return 1
  [ "$shape" = "$(turned "$b_shape" "$1")" ] && [ "${2:-$minc}" = "$minc" ] ||
    { why="$(describe): shape $shape, wanted $(turned "$b_shape" "$1") turned $1${2:+ from column $2}"; false; }
}
# The first press of the key sets the held game going and Ctrl+P after the
# last holds it again, far sooner than the game falls rows by itself (one in
# 680 ms): the rows are the presses' doing.
pushed_down() {
  look && held || return 1
  same_piece && [ "$minc" = "$b_minc" ] && [ $((minr - b_minr)) -ge "$1" ] ||
    { why="$(describe), wanted $1 rows down"; false; }
}
# The piece of the picture before, unchanged and in its columns, some rows
# lower (or landed on the floor, when the pictures take long).
fell_since_before() {
  awk 'FNR == NR { board[$1 "," $2] = 1; if ($2 > lowest) lowest = $2; next }
       { n++; c[n] = $1; r[n] = $2 }
       END { for (k = 1; k <= lowest; k++) {
               found = 1
               for (i = 1; i <= n; i++) if (!((c[i] "," (r[i] + k)) in board)) { found = 0; break }
               if (n && found) exit 0
             }
             exit 1 }' "$work/cells.txt" "$work/before.txt"
}
running_again() {
  look
  ! status_shown && fell_since_before ||
    { why="status colours $(cat "$work/status.txt"), $(describe), wanted no status text and the piece falling"; false; }
}
paused_shown() { look && held; }
# A hard drop lands the piece in its columns on the floor, and the next one enters.
dropped() {
  look && held || return 1
  local landed
  landed=$(awk '$2 > 10' "$work/cells.txt" | piece_of /dev/stdin)
  [ "$landed" = "$b_count $b_minc $b_maxc $((20 - b_maxr + b_minr)) 20 $b_shape" ] ||
    { why="the squares below row 10 are '$landed', wanted the piece of $b_count squares ($b_shape) on the floor in columns $b_minc-$b_maxc"; false; }
}
# A new game empties the container: the squares that the old one left on the
# floor are gone, and one new piece shows whole.
new_game_started() {
  look && held || return 1
  local left
  left=$(sort "$work/cells.txt" | comm -12 "$work/old.txt" - | grep -c . || true)
  [ "$left" = 0 ] || { why="$left of the old game's squares are still there; $(describe)"; return 1; }
  piece_whole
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

# Drops the piece hard with the given key, then Ctrl+N, Yes, and the first
# piece of the new game brought whole into view by three soft drops before
# Ctrl+P holds it. Again while the new piece cannot show which way it turns,
# when turns are to be checked with it.
# Usage: new_game DROP_KEY DROP_KEY_NAME [turnable]
new_game() {
  local key=$1 name=$2 wanted=${3:-}
  while :; do
    key_check "$main" "$name did not drop the piece" dropped "$key" ctrl+p
    # Sorted as comm wants it; the question covers the board.
    awk '$2 > 10' "$work/cells.txt" | sort >"$work/old.txt"
    # The new game runs from Yes on until Ctrl+P holds it: no picture meanwhile.
    remember=no
    key_check_again "$main" "Ctrl+N asked nothing" "window_shown GRAVITIX" ctrl+n
    key_check_again "$(window_id GRAVITIX)" "Yes kept the question" "window_gone GRAVITIX" Return
    key_check "$main" "Yes started no new game" new_game_started Down Down Down ctrl+p
    remember=yes
    [ "$wanted" = turnable ] && ! turnable || break
  done
}

remember=no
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
key_check_again "$welcome" "Return on the welcome window" "window_shown Gravitix && window_gone 'Welcome to Gravitix'" Return
main=$(window_id 'Gravitix')
read_geometry "$main"
centred || fail "main window at $X,$Y"
[ "$WIDTH" = 512 ] || fail "main window is $WIDTH wide"
# The client area is the window's lowest 322 rows, below the menu bar.
client_x=$X
client_y=$((Y + HEIGHT - 322))

# Return starts a game; its first piece enters and, three soft drops down,
# shows whole, and alone: the preferences file was read.
key_check "$main" "Return started no game" held_whole Return Down Down Down ctrl+p
convert "$work/root.ppm" -crop "512x322+$client_x+$client_y" +repage "$work/first.png"
cp "$work/cells.txt" "$work/first.txt"
remember=yes
if ! turnable; then new_game space Space turnable; fi

# Up turns the piece clockwise, K back; Left and J each move it one column to the left.
start_column=$minc
key_check "$main" "Up" "turned_to cw" Up ctrl+p
key_check "$main" "K" "turned_to ccw $start_column" k ctrl+p
key_check "$main" "Left" "moved_by -1" Left ctrl+p
key_check "$main" "J" "moved_by -1" j ctrl+p

# The first picture: the medium container framed in tiles, and a piece
# whose squares show one piece tile. The grid has 12 x 22 cells of 13 x 13
# pixels, frame included; cell k is at column k % 12 and row k / 12. A cell
# shows a tile when their pixels have the same checksum.
tile_files=("$tiles"/tile*.xpm)
convert "${tile_files[@]}" +adjoin -depth 8 "rgb:$work/tile-%d.rgb" || fail "cannot read the tiles"
convert "$work/first.png" -crop 156x286+178+18 +repage -crop 13x13 +repage +adjoin -depth 8 "rgb:$work/cell-%d.rgb" ||
  fail "cannot cut the first picture into cells"
declare -A tile_by_sum cell_sum
while read -r sum file; do
  file=${file##*/}
  case $file in
    tile-*) file=${tile_files[${file//[!0-9]/}]##*/} && tile_by_sum[$sum]=${file%.xpm} ;;
    cell-*) cell_sum[${file//[!0-9]/}]=$sum ;;
  esac
done < <(md5sum "$work"/tile-*.rgb "$work"/cell-*.rgb)
tile_shown() { echo "${tile_by_sum[${cell_sum[$1]}]:-no tile}"; }
for check in "0 23" "11 24" "252 25" "263 26" "5 22" "257 21" "12 19" "23 20" "120 19" "131 20"; do
  set -- $check
  [ "$(tile_shown "$1")" = "tile$2" ] || fail "grid cell $1 shows $(tile_shown "$1"), not frame tile $2"
done
while read -r column row; do
  case $(tile_shown $((row * 12 + column))) in
    tile0[0-9] | tile1[0234]) ;;
    *) fail "the piece square at column $column, row $row shows $(tile_shown $((row * 12 + column))), no piece tile" ;;
  esac
done <"$work/first.txt"

# A French layout types & é " ' ( - è _ ç à on the digit row; the keys act as
# the digits 1 to 0 all the same. X key codes 10-19 are that row's keys.
timeout 10 setxkbmap fr || fail "setxkbmap fr failed"
new_game space Space turnable
start_column=$minc
key_check "$main" "French 8 (_)" "turned_to cw" 17 ctrl+p
key_check "$main" "French 5 (()" "turned_to ccw $start_column" 14 ctrl+p
# The 1 key (&) does nothing, so the 6 key (-) after it moves just one column right.
key_check "$main" "French 1 then 6" "moved_by 1" 10 15 ctrl+p
key_check "$main" "French 4 (')" "moved_by -1" 13 ctrl+p
key_check "$main" "French 7 (è)" at_left_wall 16 ctrl+p
new_game space Space
key_check "$main" "French 2 (é) four times" "pushed_down 4" 11 11 11 11 ctrl+p
key_check "$main" "French 9 (ç)" at_right_wall 18 ctrl+p
# The 0 key (à) drops the piece hard.
new_game 19 "French 0 (à)"

# A German layout types digits, and with Shift other signs than a US one.
timeout 10 setxkbmap de || fail "setxkbmap de failed"
key_check "$main" "German Shift+6 (&)" "moved_by 1" shift+15 ctrl+p
key_check "$main" "German Shift+7 (/)" at_left_wall shift+16 ctrl+p
key_check "$main" "German Shift+9 ())" at_right_wall shift+18 ctrl+p

# Ctrl+P sets the held game going again, although Ctrl goes down alone first:
# no status text, and the piece falls by itself. Ctrl+P holds it once more:
# "Paused" shows and the board stands still for longer than three falls take.
key_check "$main" "Ctrl+P did not resume" running_again ctrl+p
key_check "$main" "Ctrl+P did not pause" paused_shown ctrl+p
stays_still 2100 "the paused board changed"

# Ctrl+X during a game asks first; Return answers Yes and the program ends.
remember=no
key_check_again "$main" "Ctrl+X asked no question" "window_shown GRAVITIX" ctrl+x
game_alive || fail "the game ended before the answer"
key_check_again "$(window_id GRAVITIX)" "the game did not end after Yes" game_ended Return
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo "PASS"
