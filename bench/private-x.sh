# Sourced by the benches that run the game in a window: makes a temporary
# folder $t and a private Xvfb whose DISPLAY it exports; both go at exit.
t=$(mktemp -d)
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$t/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$t"' EXIT
for _ in $(seq 100); do [ -s "$t/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$t/display")
