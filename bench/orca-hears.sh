#!/usr/bin/env bash
# What Orca, a real screen reader, speaks of a played game: Orca runs on a
# private session bus and AT-SPI bus against the game on a private Xvfb, with
# its debug log on; a game is started, paused and resumed, and played with
# real keys until it ends. Orca may find no speech server: its debug log still
# says what it would have spoken ("SPEECH OUTPUT: '...'").
#
# Prints the sentences Orca spoke and, for each sentence the game told (its
# GRAVITIX_READER_TRACE lines), whether Orca spoke it, in order, or skipped it
# for a newer one of the board's (already waiting, or already on the board when
# Orca read it back: Orca's own rules, its log says which). Exits 0 when Orca missed none otherwise, 1 when it did, 77 when
# Orca (or the AT-SPI pieces it needs) is not installed.
#
#   bench/orca-hears.sh path/to/gravitix [KEEP_DIR]
#
# KEEP_DIR, when given, receives Orca's debug log and the game's output.
# Needs orca, at-spi2-core, dbus, xvfb and xdotool. Leaves nothing running.
set -euo pipefail

game=$(readlink -f "${1:?usage: orca-hears.sh path/to/gravitix [KEEP_DIR]}")
keep=${2:+$(mkdir -p "$2" && cd "$2" && pwd)}

skip() {
  echo "SKIP: $*"
  exit 77
}
command -v orca >/dev/null || skip "no orca (apt-get install orca)"

. "$(dirname "$0")/../tests/shell/x_session.sh"
why=$(reader_buses_missing)
[ -z "$why" ] || skip "$why"
# The game under Orca gets the time it needs to end a game.
game_seconds=600

start_x_server
start_reader_buses

# Orca with settings of its own and its debug log. Speech stays on, but with no
# speech server: a speech-dispatcher with no sound card to speak on blocks
# Orca's first "stop speaking" for good, and Orca logs each utterance before it
# hands it to a server anyway.
mkdir -p "$work/orca-prefs"
cat >"$work/orca-prefs/user-settings.conf" <<'SETTINGS'
{
  "general": {"enableSpeech": true, "speechServerFactory": "none", "speechFactoryModules": [],
              "firstStart": false, "startingProfile": ["Default", "default"]},
  "pronunciations": {},
  "keybindings": {},
  "profiles": {"default": {"profile": ["Default", "default"]}}
}
SETTINGS
# Orca writes its debug log in blocks of 8 KiB: it is opened line by line here,
# so that what Orca said can be waited for while it runs.
/usr/bin/python3 -c '
import builtins, runpy, sys
log, plain_open = sys.argv[-1], builtins.open
builtins.open = lambda file, mode="r", *rest, **named: (
    plain_open(file, mode, 1) if file == log and mode == "w" else plain_open(file, mode, *rest, **named))
sys.argv = ["orca"] + sys.argv[1:-1] + ["--debug-file=" + log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
' --replace -u "$work/orca-prefs" "$work/orca.log" >"$work/orca.out" 2>&1 &
orca_pid=$!
helper_pids=($orca_pid "${helper_pids[@]}")
wait_for 60 grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$work/orca.log" 2>/dev/null ||
  fail "Orca did not start: $(tail -n 20 "$work/orca.out" "$work/orca.log" 2>/dev/null)"

write_preferences
export GRAVITIX_READER_TRACE=1
start_game
wait_for 30 eval 'has_window "Welcome to Gravitix" || ! game_alive' || fail "no welcome window"
press_keys "$(window_id 'Welcome to Gravitix')" Return
wait_for 30 has_window Gravitix || fail "no main window"
main=$(window_id Gravitix)

told() { grep -q "^reader [0-9]* .*$1" "$work/game.log"; }
press_keys "$main" Return
wait_for 60 told "Piece 1:" || fail "the first piece was not told"
press_keys "$main" ctrl+p
wait_for 60 told "Paused\." || fail "the pause was not told"
press_keys "$main" ctrl+p
wait_for 60 told "Resumed\." || fail "the resume was not told"
play_until 500 'told "rows\? removed" && told "Game over"' || fail "the game did not end with rows removed"

# Orca speaks what it gets in its own time: the last sentence told is waited for.
last=$(grep '^reader ' "$work/game.log" | tail -n 1 | cut -d' ' -f3-)
wait_for 10 grep -qF "SPEECH OUTPUT: '$last'" "$work/orca.log" || true
kill -- -"$game_pid" 2>/dev/null || true
stop_process "$game_pid"
game_pid=""
for pid in "${helper_pids[@]}"; do stop_process "$pid"; done
helper_pids=()

grep '^reader ' "$work/game.log" | cut -d' ' -f3- >"$work/told.txt"
[ -z "$keep" ] || cp "$work/orca.log" "$work/game.log" "$work/told.txt" "$keep/"

# What Orca spoke, against what the game told. Orca speaks, of the events of
# one object waiting in its queue, only the newest: a sentence overtaken that
# way, or by one told before Orca read the board back, is "overtaken" (Orca's
# log says which), not missed.
/usr/bin/python3 - "$work/orca.log" "$work/told.txt" <<'JUDGE'
import re, sys
log = open(sys.argv[1], errors="replace").read()
told = [line.rstrip("\n") for line in open(sys.argv[2])]
# "SPEECH OUTPUT: 'words'{voice}" or '[{voice}]'; a key Orca echoes has a space before its voice.
spoken = re.findall(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\[?\{'", log)
overtaken = set()
for block in log.split("vvvvv PROCESS OBJECT EVENT object:text-changed:insert vvvvv")[1:]:
    head = re.search(r"OBJECT EVENT: object:text-changed:insert \(\d+, \d+, (.*)\)\n", block)
    body = block.split("^^^^^ PROCESS OBJECT EVENT")[0]
    # Orca skips an event when a newer one of the board's waits behind it, and
    # speaks an insertion only while it is still the board's selection: a
    # sentence told right after it takes its place.
    if head and ("Skipping object event due to more recent event" in body
                 or "Not speaking inserted string due to lack of cause" in body):
        overtaken.add(head[1])
print(f"--- Orca spoke {len(spoken)} utterances (keys it echoed are left out here):")
for words in spoken:
    if not words.endswith(" "):
        print("  " + words)
print(f"--- the game told {len(told)} sentences; Orca, in order:")
missed = late = 0
at = 0
for sentence in told:
    try:
        at = spoken.index(sentence, at) + 1
        print("  spoken     " + sentence)
    except ValueError:
        if sentence in overtaken:
            late += 1
            print("  overtaken  " + sentence)
        else:
            missed += 1
            print("  MISSED     " + sentence)
print(f"Orca spoke {len(told) - missed - late} of {len(told)} sentences in order; "
      f"{late} overtaken by a newer one before Orca came to them; {missed} missed")
junk = [w for w in spoken if w in ("Gravitix frame.", "Board.")]
print(f"Orca said the window or the board {len(junk)} times (when the focus came back to them)")
sys.exit(1 if missed else 0)
JUDGE
