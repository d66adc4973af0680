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
QT_QPA_PLATFORM=xcb timeout 500 "$test_binary"
