#!/usr/bin/env bash
# While another program holds the package manager's locks, as the automatic
# updates do, ensure_packages asked for a missing package says in one line that
# it waits, keeps waiting for as long as they are held, and goes on when they
# are let go: apt-get then looks the package up. No package of that name
# exists, so nothing is installed; the package lists are fetched anew.
# Only as root, which the locks need.
# Usage: package_lock_wait.sh SOURCE_DIR HOLD_LOCKS
set -euo pipefail
source_dir=$1
hold_locks=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package manager's locks not tried"
  exit 0
fi
work=$(mktemp -d)
holder=""
installer=""
cleanup() {
  local pid
  for pid in $installer $holder; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- ensure_packages printed:" >&2
  cat "$work/install.log" >&2 || true
  exit 1
}
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
running() { kill -0 "$1" 2>/dev/null; }
package=gravitix-test-no-such-package

"$hold_locks" /var/lib/apt/lists/lock /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock >"$work/holder.log" 2>&1 &
holder=$!
wait_for 10 eval 'grep -q held "$work/holder.log" || ! running "$holder"' || fail "the locks were not taken"
if ! grep -q held "$work/holder.log"; then
  echo "the package manager is busy: the wait not tried ($(cat "$work/holder.log"))"
  exit 0
fi

(
  . "$source_dir/tools/deps.sh"
  GRAVITIX_PACKAGE_LOCK_WAIT=120
  ensure_packages "$package"
) >"$work/install.log" 2>&1 &
installer=$!
wait_for 30 grep -q '^Waiting for ' "$work/install.log" || fail "no word of waiting"
# The stand-in for the automatic updates holds on for a while.
end=$((SECONDS + 5))
while [ "$SECONDS" -lt "$end" ]; do
  running "$installer" || fail "it stopped waiting while the locks were held"
  sleep 0.1
done
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""

wait_for 300 eval '! running "$installer"' || fail "it went on waiting after the locks were let go"
status=0
wait "$installer" || status=$?
installer=""
log=$(cat "$work/install.log")
if ! grep -q "Unable to locate package $package" <<<"$log"; then
  if grep -Eq "^(W|E): (Failed to fetch|Some index files failed)" <<<"$log"; then
    echo "no network: the package lists could not be fetched, so apt-get did not look the package up"
    exit 0
  fi
  fail "apt-get did not look the package up after the wait"
fi
[ "$status" -ne 0 ] || fail "a package that does not exist was reported installed"
[ "$(grep -c '^Waiting for ' <<<"$log")" -eq 1 ] || fail "the wait was not told in one line"
! grep -q "Could not get lock" <<<"$log" || fail "apt-get met the lock"
echo "ensure_packages waited for the locks, then went on"
