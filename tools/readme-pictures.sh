#!/usr/bin/env bash
# The README's pictures of the tiles' colours: one game in progress, shown in
# each palette with the kinds' marks on, in a private Xvfb with a settings file
# of its own. The game is played once with keys and cut short; each picture is
# that game resumed (paused where it stopped, so every picture shows the very
# same moment).
#   tools/readme-pictures.sh path/to/gravitix [FOLDER=docs]
# Needs xvfb, xdotool and imagemagick. Leaves nothing running.
set -eu
game=$(readlink -f "${1:?usage: readme-pictures.sh path/to/gravitix [FOLDER]}")
out=$(readlink -f "${2:-$(dirname "$0")/../docs}")
mkdir -p "$out"
. "$(dirname "$0")/../bench/private-x.sh"
export HOME=$t XDG_CONFIG_HOME=$t/config XDG_DATA_HOME=$t/data XDG_RUNTIME_DIR=$t DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p "$XDG_CONFIG_HOME/gravitix"

start() { env QT_QPA_PLATFORM=xcb "$game" "$@" >>"$t/game.log" 2>&1 & pid=$!; }

# The game: pieces dropped to both walls and the middle, then cut short.
printf '[Look]\nKindMarks=true\n' >"$XDG_CONFIG_HOME/gravitix/settings.ini"
start
xdotool windowfocus --sync "$(window 'Welcome to Gravitix')" key Return
main=$(window Gravitix)
xdotool windowfocus --sync "$main" key Return
for move in u o "" j l u o "" u o j; do xdotool key --delay 80 $move space; sleep 0.3; done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
cp -a "$XDG_DATA_HOME/gravitix/games" "$t/cut-short"

# Each palette: the same game resumed, paused where it was cut short.
names=(design colour-blind-safe high-contrast)
for palette in 0 1 2; do
  rm -rf "$XDG_DATA_HOME/gravitix/games"
  cp -a "$t/cut-short" "$XDG_DATA_HOME/gravitix/games"
  printf '[Look]\nPalette=%s\nKindMarks=true\n' "$palette" >"$XDG_CONFIG_HOME/gravitix/settings.ini"
  start --resume
  main=$(window Gravitix)
  # Two pictures alike in a row: the window has drawn all it will.
  previous=""
  for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$main")"
    import -window root "$t/root.png"
    convert "$t/root.png" -crop "512x322+$X+$((Y + HEIGHT - 322))" +repage "$t/now.png"
    [ -n "$previous" ] && [ "$(compare -metric AE "$t/now.png" "$previous" null: 2>&1 || true)" = 0 ] && break
    cp "$t/now.png" "$t/before.png"
    previous=$t/before.png
    sleep 0.2
  done
  convert "$t/now.png" -strip "PNG8:$out/palette-${names[$palette]}.png"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  echo "$out/palette-${names[$palette]}.png"
done
