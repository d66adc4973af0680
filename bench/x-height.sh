#!/usr/bin/env bash
# The x-height of the windows' text at each size setting, measured from a
# picture of the preferences window (its check boxes' labels) in a private
# Xvfb: the dark pixels are cut into lines of text, each line into glyphs at
# the columns without ink, and the height most glyphs share is the x-height,
# since lower-case letters without ascenders or descenders are most of the text.
#   bench/x-height.sh build/shell/gravitix [SIZES="0 2"]
# Needs xvfb, xdotool, imagemagick and python3. Leaves nothing running.
set -u
game=$(readlink -f "${1:?usage: x-height.sh path/to/gravitix [SIZES]}")
sizes=${2:-0 2}
here=$(cd "$(dirname "$0")" && pwd)
private_x_screen=1600x1200x24
. "$here/private-x.sh"
export HOME=$t XDG_CONFIG_HOME=$t/config XDG_DATA_HOME=$t/data XDG_RUNTIME_DIR=$t DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p "$XDG_CONFIG_HOME/gravitix"
for size in $sizes; do
  printf '[Look]\nSize=%s\n' "$size" >"$XDG_CONFIG_HOME/gravitix/settings.ini"
  env QT_QPA_PLATFORM=xcb "$game" >/dev/null 2>&1 &
  pid=$!
  xdotool windowfocus --sync "$(window 'Welcome to Gravitix')" key Return 2>/dev/null
  xdotool windowfocus --sync "$(window Gravitix)" key alt+o p 2>/dev/null
  w=$(window Preferences)
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$w")"
  import -window root "$t/root.png"
  convert "$t/root.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$t/prefs-$size.png"
  convert "$t/prefs-$size.png" -colorspace gray -compress none pgm:- |
    python3 "$here/x_height.py" "size $size (window ${WIDTH}x${HEIGHT})"
  kill "$pid"; wait "$pid" 2>/dev/null; pid=""
done
