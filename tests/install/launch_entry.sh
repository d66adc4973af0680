#!/usr/bin/env bash
# Starts the installed game as a desktop's menu does, through its launcher
# entry (gio launch: GLib's launcher, which GTK's and GNOME's menus use), with
# the prefix's bin folder not on PATH, as ~/.local/bin is not on a new
# account's PATH until the next login: the installed program shows its
# welcome window.
# Usage: launch_entry.sh PREFIX X_SESSION_SCRIPT
set -euo pipefail
prefix=$1
entry=$prefix/share/applications/gravitix.desktop
program=$(realpath "$prefix/bin/gravitix")
for tool in gio Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool: not installed, the launcher entry not tried"
    exit 0
  fi
done
. "$2"

# The game the entry started is no child of this script: it is found by its
# program, which lives only in this prefix.
launched_pids() {
  local dir
  for dir in /proc/[0-9]*; do
    if [ "$(readlink "$dir/exe" 2>/dev/null)" = "$program" ]; then echo "${dir#/proc/}"; fi
  done
}
stop_launched() {
  local pid
  for pid in $(launched_pids); do stop_process "$pid"; done
}
trap 'stop_launched; cleanup' EXIT

# A new account's session, of its own: its home and folders, no session bus
# (so that nothing starts one), and a PATH without the prefix.
mkdir -p -m 700 "$work/home" "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
export PATH=/usr/bin:/bin
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

start_x_server
# The program's output goes where gio's goes.
gio launch "$entry" >"$work/game.log" 2>&1 || fail "gio could not launch $entry"
wait_for 60 has_window 'Welcome to Gravitix' || fail "no welcome window"
pid=$(timeout 5 xdotool getwindowpid "$(window_id 'Welcome to Gravitix')") || fail "the welcome window names no process"
shown_by=$(readlink "/proc/$pid/exe" || true)
[ "$shown_by" = "$program" ] || fail "the welcome window is shown by '$shown_by', not by $program"
echo "the entry started $program: its welcome window is up"
