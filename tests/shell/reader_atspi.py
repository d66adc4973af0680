#!/usr/bin/python3
"""What a screen reader sees of the game, over the AT-SPI bus.

  reader_atspi.py names PID TITLE...   every object of the program's windows of
                                       those titles: its role and name, one line
                                       each; exits 1 when one lacks a name or a role.
                                       A window reaches the bus a while after it
                                       shows: each is waited for up to a minute
  reader_atspi.py listen OUT READY     writes each text insertion, as it arrives,
                                       to OUT until SIGTERM; READY appears once
                                       the listener is registered
  reader_atspi.py judge LOG HEARD      compares the sentences the game says it told
                                       (its "reader" trace lines in LOG) with those
                                       heard; exits 1 when they differ
"""

import re
import signal
import sys
import time

import pyatspi
from gi.repository import GLib

# Roles that tell a reader nothing of what the object is.
NO_ROLE = {pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_EXTENDED}


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(obj, path, found):
    found.append((path, obj))
    for index in range(obj.childCount):
        child = obj.getChildAtIndex(index)
        if child is not None:
            walk(child, f"{path}/{index}", found)


# How long a program or a window may take to reach the bus: on a machine loaded
# far beyond its cores, the bus and the program answer late.
PATIENCE_S = 60


def window_of(pid, title):
    """The program's window of that title on the bus, waited for; or why there is none."""
    deadline = time.monotonic() + PATIENCE_S
    while True:
        app = application(pid)
        if app is None:
            why = f"no application of process {pid} on the bus"
        else:
            children = [app.getChildAtIndex(i) for i in range(app.childCount)]
            windows = [w for w in children if w is not None and w.name == title]
            if windows:
                return windows[0], None
            why = f"no window '{title}' among {[w.name for w in children if w is not None]}"
        if time.monotonic() > deadline:
            return None, why
        time.sleep(0.2)


def names(pid, titles):
    failed = 0
    for title in titles:
        window, why = window_of(pid, title)
        if window is None:
            print(why)
            failed += 1
            continue
        found = []
        walk(window, title, found)
        for path, obj in found:
            role, name = obj.getRole(), obj.name or ""
            # A separator is a line between menu items: no control, nothing to name.
            if role == pyatspi.ROLE_SEPARATOR:
                continue
            good = role not in NO_ROLE and name.strip() != ""
            failed += not good
            print(f"{'ok' if good else 'UNNAMED'}\t{obj.getRoleName()}\t{name}\t{path}")
    return 1 if failed else 0


def listen(out_path, ready_path):
    out = open(out_path, "w", buffering=1)

    def heard(event):
        # The time first: asking the source anything is a round trip on the bus.
        at = time.time_ns() // 1000
        focused = event.source.getState().contains(pyatspi.STATE_FOCUSED)
        # The inserted text travels with the event, as a reader speaks it; an
        # event without it is read back from the source, to show what it held.
        carried = isinstance(event.any_data, str)
        text = event.any_data if carried else event.source.queryText().getText(0, -1)
        # Other texts of the program (a name typed, the help) arrive too, with
        # their own line breaks: one line an event, whatever it held.
        one_line = str.maketrans("\t\n\r", "   ")
        text, name = text.translate(one_line), (event.source.name or "").translate(one_line)
        out.write(f"{at}\t{name}\t{'focused' if focused else 'unfocused'}\t"
                  f"{'text' if carried else 'object'}\t{text}\n")

    pyatspi.Registry.registerEventListener(heard, "object:text-changed:insert")
    # The main loop runs in C: the signal must reach it as one of its own sources.
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, lambda: pyatspi.Registry.stop() or False)
    open(ready_path, "w").close()
    pyatspi.Registry.start()
    out.close()
    return 0


# Every kind of event a game makes, as the sentences say it.
EVENTS = {
    "a new piece and its kind": r"Piece \d+: \w[\w ]* falling\.",
    "rows removed": r"\d+ rows? removed\.",
    "the score": r"Score \d+\.",
    "a speed step": r"Faster: speed \d+\.",
    "pause": r"Paused\.",
    "resume": r"Resumed\.",
    "game over": r"Game over, score \d+\.",
    "the place in the table": r"Place \d+ in the table\.",
}
LIMIT_US = 100_000


def judge(log_path, heard_path):
    told = []
    for line in open(log_path, errors="replace"):
        match = re.match(r"reader (\d+) (.*)$", line.rstrip("\n"))
        if match:
            told.append((int(match[1]), match[2]))
    heard = []
    carriers = set()
    for line in open(heard_path):
        at, source, focus, carried, text = line.rstrip("\n").split("\t", 4)
        if source == "Board":
            heard.append((int(at), focus, text))
            carriers.add(carried)
    problems = []
    if not told:
        problems.append("the game told nothing (no reader trace lines)")
    # In order and every one: the n-th sentence heard is the n-th told.
    matched = min(len(told), len(heard))
    for n, ((_, said), (_, _, got)) in enumerate(zip(told, heard)):
        if said != got:
            problems.append(f"sentence {n + 1}: told '{said}', heard '{got}'")
            matched = n
            break
    if len(heard) != len(told):
        problems.append(f"{len(told)} sentences told, {len(heard)} heard")
    unfocused = [text for _, focus, text in heard if focus != "focused"]
    if unfocused:
        problems.append(f"{len(unfocused)} heard while the board had no focus, the first: '{unfocused[0]}'")
    missing = [what for what, pattern in EVENTS.items() if not any(re.search(pattern, said) for _, said in told)]
    if missing:
        problems.append("never told: " + ", ".join(missing))
    if carriers - {"text"}:
        problems.append("events came without their text: a reader has nothing to speak")
    # How soon, for the record only: the machine may be loaded far beyond its cores.
    # Only sentences known to be the same are timed.
    delays = sorted(got_at - said_at for (said_at, _), (got_at, _, _) in zip(told[:matched], heard[:matched]))
    if delays:
        within = sum(d <= LIMIT_US for d in delays)
        median = delays[len(delays) // 2]
        print(f"{len(delays)} of {len(told)} sentences heard in order; {within} ({100 * within / len(delays):.1f}%) within "
              f"{LIMIT_US // 1000} ms; median {median / 1000:.1f} ms, slowest {delays[-1] / 1000:.1f} ms")
        # Not a matter of speed: a sentence cannot be heard before it was made,
        # unless what was heard is not what was told.
        if delays[0] < 0:
            problems.append(f"a sentence heard {-delays[0] / 1000:.1f} ms before the game made it")
    if carriers:
        print("the events carried " + " and ".join(sorted(carriers)) + " as the inserted text")
    for problem in problems:
        print("PROBLEM: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "names":
        sys.exit(names(int(sys.argv[2]), sys.argv[3:]))
    if len(sys.argv) == 4 and sys.argv[1] == "listen":
        sys.exit(listen(sys.argv[2], sys.argv[3]))
    if len(sys.argv) == 4 and sys.argv[1] == "judge":
        sys.exit(judge(sys.argv[2], sys.argv[3]))
    sys.exit(__doc__)
