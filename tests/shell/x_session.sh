# Sourced by the tests that run the real game on a virtual X server: the
# server, the game, waiting, windows and the keyboard, and stopping everything
# the test started, also when it fails.

# Nothing of the real home: the programs come from the system's folders, every
# folder a program may read or write for its user is the test's own, and no bus
# or sound server of a desktop is reached.
IFS=: read -r -a path_folders <<<"$PATH"
PATH=""
for folder in "${path_folders[@]}"; do
  case $folder in "" | "${HOME:-/nowhere}" | "${HOME:-/nowhere}"/*) ;; *) PATH=${PATH:+$PATH:}$folder ;; esac
done
work=$(mktemp -d)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/no-bus
unset PULSE_SERVER PULSE_COOKIE
# A sound client that finds no server must not start one of its own.
printf 'autospawn = no\n' >"$work/pulse-client.conf"
export PULSE_CLIENTCONFIG=$work/pulse-client.conf
xvfb_pid=""
game_pid=""
helper_pids=()

stop_process() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  local tries
  for tries in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  # The game runs under timeout in a process group of its own: stop them both.
  if [ -n "$game_pid" ]; then
    kill -- -"$game_pid" 2>/dev/null || true
    stop_process "$game_pid"
  fi
  local pid
  for pid in "${helper_pids[@]}"; do stop_process "$pid"; done
  # The server last, and waited for, so that no later test meets it shutting down.
  if [ -n "$xvfb_pid" ]; then stop_process "$xvfb_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "FAIL: $*" >&2
  local picture=$PWD/$(basename "$0" .sh).failed.png shot
  for shot in "$work/root.ppm" "$work/root.png"; do
    if [ -f "$shot" ] && convert "$shot" "$picture" 2>/dev/null; then
      echo "the last picture of the screen: $picture" >&2
      break
    fi
  done
  if [ -f "$work/game.log" ]; then
    local state=yes status=0
    if ! game_alive; then
      wait "$game_pid" 2>/dev/null || status=$?
      state="no, it ended with status $status"
      [ "$status" -gt 128 ] && state="$state (signal $((status - 128)))"
    fi
    echo "--- game output (running: $state)" >&2
    cat "$work/game.log" >&2
  fi
  if [ -f "$work/xvfb.log" ]; then
    echo "--- X server on ${DISPLAY:-?} (running: $(kill -0 "$xvfb_pid" 2>/dev/null && echo yes || echo no))" >&2
    cat "$work/xvfb.log" >&2
  fi
  exit 1
}

# Runs a command again and again until it succeeds or the seconds run out.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# A server on a display of the test's own: never :0 nor the low numbers that a
# desktop, a remote session or another program's server takes, and never one
# another server holds; when two tests pick a number at once, the server's own
# lock decides and the loser tries the next. The server writes its number to
# -displayfd once it takes clients. Without -noreset the server resets when
# its last client leaves (the readiness probe below, for one) and drops a
# client whose connection it accepted just before: the game then aborts with
# "could not connect to display".
first_display=100
start_x_server() {
  local number
  for number in $(seq "$first_display" $((first_display + 99))); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    rm -f "$work/display"
    Xvfb ":$number" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 60 eval 'test -s "$work/display" || ! kill -0 "$xvfb_pid" 2>/dev/null' || fail "Xvfb did not start on :$number"
    if test -s "$work/display"; then
      export DISPLAY=":$number"
      break
    fi
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  [ -n "$xvfb_pid" ] || fail "no display free from :$first_display to :$((first_display + 99))"
  wait_for 20 eval 'timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1' || fail "cannot reach the X server on $DISPLAY"
}

# The longest a game may run: a test that dies without stopping it leaves
# nothing running for longer than that.
game_seconds=150

# Starts the game in a folder, as a player would from a terminal there (by
# default the test's own), with the configuration folder of the test.
start_game() {
  local folder=${1:-$work}
  (
    cd "$folder"
    unset QT_SCALE_FACTOR WAYLAND_DISPLAY
    exec env QT_QPA_PLATFORM=xcb timeout "$game_seconds" "$game" >"$work/game.log" 2>&1
  ) &
  game_pid=$!
}

# Writes the preferences file that the game reads when it starts: the default
# preferences with the slots given as SLOT=VALUE changed, and an empty table.
write_preferences() {
  local prefs=(- 1 1 1 1 1 1 1 1 0 1 0 1 1 1 1 2) pair slot place
  for pair in "$@"; do prefs[${pair%%=*}]=${pair#*=}; done
  mkdir -p "$XDG_CONFIG_HOME/GRVX/Gravitix"
  {
    for slot in $(seq 16); do printf ' %s \r\n' "${prefs[slot]}"; done
    for place in $(seq 10); do printf ' \r\n'; done
    for place in $(seq 10); do printf ' 0 \r\n'; done
  } >"$XDG_CONFIG_HOME/GRVX/Gravitix/Gravitix.PRF"
}
game_alive() { [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }

# The shown window of exactly that title (the search itself ignores case).
window_id() {
  local id
  for id in $(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    if [ "$(timeout 5 xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      echo "$id"
      return
    fi
  done
}
has_window() { [ -n "$(window_id "$1")" ]; }
no_window() { [ -z "$(window_id "$1")" ]; }

# Gives a window the keyboard, or fails saying why.
give_keyboard() {
  local window=$1
  if ! timeout 5 xdotool windowfocus --sync "$window" >"$work/focus.log" 2>&1; then
    fail "could not give the keyboard to window $window" \
      "($(timeout 5 xdotool getwindowname "$window" 2>&1)): $(cat "$work/focus.log")"
  fi
}

# Presses keys (key names, or X key codes of two digits and more) on a window.
press_keys() {
  local window=$1
  shift
  give_keyboard "$window"
  timeout 10 xdotool key --delay 60 "$@" >"$work/keys.log" 2>&1 || fail "xdotool could not press $*: $(cat "$work/keys.log")"
}

# The geometry of a window, inside its frame, as WIDTH, HEIGHT, X and Y.
read_geometry() {
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$1")" || fail "cannot read the geometry of window $1"
}

# Microseconds on the clock, whatever the locale's decimal sign.
now_us() { local t=$EPOCHREALTIME; echo "${t//[.,]/}"; }

# What a test remembers before keys are pressed, to compare with afterwards.
before_keys() { :; }

# The one helper for keys whose effect is not the same when sent twice (a
# move, a pause): calls before_keys, presses the keys on the window, then
# evaluates the expectation again and again until it holds; on the deadline it
# fails with the expectation's last why. Nothing is sent again: keys that
# show no effect fail (key_check_again below sends again keys that may be).
# The deadline leaves room for a busy machine, where a look at the screen can
# take seconds.
key_check() {
  local window=$1 what=$2 expectation=$3
  shift 3
  before_keys
  press_keys "$window" "$@"
  why="nothing looked at yet"
  local end=$((SECONDS + 30))
  until eval "$expectation"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what: $why"
    sleep 0.05
  done
}

# Expectations about windows; each says why when it does not hold.
window_shown() { has_window "$1" || { why="no window '$1'"; false; }; }
window_gone() { no_window "$1" || { why="the window '$1' is still up"; false; }; }
game_ended() { ! game_alive || { why="the game still runs"; false; }; }

# Whether one of the game's menus is open: a popup of the menu bar, a shown
# window of the game's class that no window manager places (its name and its
# window type are not to be relied on: a menu shown again is a plain window).
menu_open() {
  local id
  for id in $(timeout 5 xdotool search --onlyvisible --class gravitix 2>/dev/null); do
    timeout 5 xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}

# How long keys that show nothing are given before they count as lost.
key_patience=15

# key_check, sending the keys again when nothing came of them: for keys that
# open or close a window, end the program, or switch to a state that the
# expectation names (paused), where sending them again does no harm: a window
# opened is modal, so a second opening key meets it and does nothing, and a
# closing key is sent again only to the window still up. On a machine loaded far beyond its cores a key can
# go astray: a menu's item key reaches the window before the menu is open, or
# a key comes before the window is ready for it. So a menu key ("alt+o a")
# opens the menu and waits for it before its item's key; and when nothing has
# come of the keys after $key_patience seconds (the expectation is looked at
# first, so a slow key is never doubled), a menu left open is closed and the
# keys are sent again, as long as the deadline allows.
key_check_again() {
  local window=$1 what=$2 expectation=$3
  shift 3
  before_keys
  why="nothing looked at yet"
  local end=$((SECONDS + 120)) sent=0 next
  until eval "$expectation"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what: $why (the keys were sent $sent times)"
    if [ "$sent" = 0 ] || [ "$SECONDS" -ge "$next" ]; then
      [ "$sent" = 0 ] || echo "$what after $key_patience s: sending $* again"
      if menu_open; then timeout 10 xdotool key Escape >/dev/null 2>&1 || true; fi
      if [ $# -ge 2 ] && [[ $1 == alt+? ]]; then
        press_keys "$window" "$1"
        # The item's key goes to the menu that has the keyboard, not to the window.
        if wait_for "$key_patience" menu_open; then
          timeout 10 xdotool key --delay 60 "${@:2}" >"$work/keys.log" 2>&1 || fail "xdotool could not press ${*:2}: $(cat "$work/keys.log")"
        fi
      else
        press_keys "$window" "$@"
      fi
      sent=$((sent + 1))
      next=$((SECONDS + key_patience))
    fi
    sleep 0.05
  done
}

# A private sound server on a null sink, for the game's sound. What the sink
# plays is kept as the ear would hear it (16-bit mono) in $work/heard.raw.
sound_socket=$work/pulse/native
start_sound_server() {
  mkdir -p "$work/pulse" "$work/pulse-home"
  HOME=$work/pulse-home XDG_RUNTIME_DIR=$work/pulse pulseaudio --daemonize=no -n --exit-idle-time=-1 \
    --load="module-null-sink sink_name=nowhere" \
    --load="module-native-protocol-unix socket=$sound_socket auth-anonymous=1" >"$work/pulse.log" 2>&1 &
  helper_pids+=($!)
  wait_for 20 eval 'pactl -s "unix:$sound_socket" info >/dev/null 2>&1' ||
    fail "the sound server did not start: $(cat "$work/pulse.log")"
  parec -s "unix:$sound_socket" -d nowhere.monitor --raw --format=s16le --channels=1 --rate=22050 \
    >"$work/heard.raw" 2>"$work/parec.log" &
  helper_pids+=($!)
  wait_for 10 test -e "$work/heard.raw"
}
# Whether anything but silence has been heard since the server started, or since forget_heard.
a_cue_heard() { [ "$(tr -d '\000' <"$work/heard.raw" | head -c 1 | wc -c)" -gt 0 ]; }
# What was heard so far is let go; the recording goes on (as zeros up to where it stood).
forget_heard() { : >"$work/heard.raw"; }

# Plays on, dropping pieces to both walls and the middle, starting a new game
# after each end, until the check holds; a top-ten end asks for a name, which is
# answered. Every cue of the game comes on the way: bombs, weights, water,
# full rows, and the applause at a top-ten end. Plays on the window $main.
play_until() {
  local seconds=$1 check=$2
  local end=$((SECONDS + seconds))
  local moves=(u o "" j l)
  local i=0
  until eval "$check"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    game_alive || fail "the game ended while playing"
    if has_window 'GRAVITIX'; then
      press_keys "$(window_id 'GRAVITIX')" Return
    elif has_window 'Hi Scores'; then
      press_keys "$(window_id 'Hi Scores')" Return
    else
      press_keys "$main" ${moves[$((i % 5))]} space Return
    fi
    i=$((i + 1))
  done
}

# The game's own pictures and endings, for tests that keep $main, the main window.
# A picture of the main window's client area (below the menu bar).
client_shot() {
  read_geometry "$main"
  timeout 10 import -window root "$work/root.png" || fail "cannot take a picture of the screen"
  convert "$work/root.png" -crop "512x322+$X+$((Y + HEIGHT - 322))" +repage "$1"
}
# The board alone: the grid inside its frame.
board_of() { convert "$1" -crop 156x286+178+18 +repage "$2"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

# Hard drops until the game ends, answering the name prompt with the given name.
play_to_the_end() {
  local name=$1 end=$((SECONDS + 120))
  until has_window 'GRAVITIX'; do
    [ "$SECONDS" -lt "$end" ] || fail "the game did not end"
    game_alive || fail "the game ended while playing"
    press_keys "$main" space
  done
  press_keys "$(window_id 'GRAVITIX')" ctrl+a BackSpace
  timeout 10 xdotool type --delay 40 "$name"
  press_keys "$(window_id 'GRAVITIX')" Return
  wait_for 20 has_window 'Hi Scores' || fail "no table after the name"
  press_keys "$(window_id 'Hi Scores')" Return
  wait_for 20 no_window 'Hi Scores' || fail "the table stays up"
}

quit_game() {
  press_keys "$main" ctrl+x
  if wait_for 5 has_window 'GRAVITIX' 2>/dev/null; then press_keys "$(window_id 'GRAVITIX')" Return; fi
  wait_for 20 eval '! game_alive' || fail "the game did not end"
  game_pid=""
}

# A private session bus and AT-SPI bus with the screen reader's switch on, as
# Orca sets it, for a test of what a screen reader gets; stopped at the end.
atspi_launcher=/usr/libexec/at-spi-bus-launcher
atspi_registry=/usr/libexec/at-spi2-registryd
# Why the buses cannot be started here, or nothing.
reader_buses_missing() {
  command -v dbus-daemon >/dev/null || { echo "no dbus-daemon (dbus)"; return; }
  [ -x "$atspi_launcher" ] && [ -x "$atspi_registry" ] || echo "no AT-SPI bus launcher or registry (at-spi2-core)"
}
bus_call() { timeout 5 dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus "$@" 2>/dev/null; }
a11y_address() { bus_call org.a11y.Bus.GetAddress | tr -d ' '; }
registry_up() {
  timeout 5 dbus-send --bus="$(a11y_address)" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.atspi.Registry 2>/dev/null | grep -q true
}

start_reader_buses() {
  local launcher_pid a11y_bus_pid
  dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" >"$work/bus.log" 2>&1 &
  helper_pids+=($!)
  wait_for 20 test -S "$XDG_RUNTIME_DIR/bus" || fail "no private session bus: $(cat "$work/bus.log")"
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  "$atspi_launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
  launcher_pid=$!
  wait_for 30 eval '[ -n "$(a11y_address)" ]' || fail "the AT-SPI bus did not start: $(cat "$work/launcher.log")"
  # The accessibility bus is the launcher's child: stopped before it, and whatever it started before that.
  a11y_bus_pid=$(pgrep -P "$launcher_pid" | head -n 1)
  "$atspi_registry" >"$work/registry.log" 2>&1 &
  helper_pids+=($!)
  wait_for 30 registry_up || fail "the AT-SPI registry did not start: $(cat "$work/registry.log")"
  helper_pids+=($a11y_bus_pid $launcher_pid)
  bus_call org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null ||
    fail "could not switch the screen reader on"
}
