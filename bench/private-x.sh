# Sourced by the programs that run the game in a window of a private X server:
# makes a temporary folder $t and an Xvfb (screen $private_x_screen, by default
# 1024x768x24) whose DISPLAY it exports. At exit the game whose pid is in $pid,
# if any, the server and the folder go.
t=$(mktemp -d)
pid=""
Xvfb -displayfd 3 -noreset -screen 0 "${private_x_screen:-1024x768x24}" -nolisten tcp 3>"$t/display" 2>/dev/null &
xvfb=$!
trap '[ -n "$pid" ] && kill -KILL $pid 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$t"' EXIT
for _ in $(seq 200); do [ -s "$t/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$t/display")

# window TITLE: the id of the shown window of exactly that title, once there is one.
window() {
  local id
  for _ in $(seq 600); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do echo "$id" && return; done
    sleep 0.05
  done
  echo "no window '$1'" >&2
  return 1
}
