#!/usr/bin/env bash
# Runs the gamepad test in the real window on a virtual X server under a
# window manager, so that the window is really active, and then not.
# Usage: pad_under_x.sh PAD_TEST_BINARY
set -euo pipefail

test_binary=$1
. "$(dirname "$0")/x_session.sh"

start_x_server
openbox --sm-disable >"$work/wm.log" 2>&1 &
helper_pids+=($!)
wait_for 20 eval 'timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "the window manager did not start: $(cat "$work/wm.log")"
# A test that has not ended shortly before its timeout shows where it stands
# (every thread's stack, when gdb is there) before it is stopped.
QT_QPA_PLATFORM=xcb stdbuf -oL "$test_binary" &
test_pid=$!
helper_pids+=($test_pid)
if ! wait_for 540 eval '! kill -0 $test_pid 2>/dev/null'; then
  command -v gdb >/dev/null && timeout 60 gdb -p "$test_pid" -batch -ex "thread apply all bt 40" >&2 2>&1
  fail "the pad test made no end in 540 s"
fi
wait "$test_pid"
