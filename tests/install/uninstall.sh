#!/usr/bin/env bash
# Installs the game into a prefix of its own and removes it again as the README
# says, by the manifest the install leaves: no file of the game is left behind.
# Usage: uninstall.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/a home with spaces/.local"

cmake --install "$build" --component gravitix --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { echo "FAIL: install: $(cat "$work/install.log")" >&2; exit 1; }
manifest=$build/install_manifest_gravitix.txt
installed=$(find "$prefix" ! -type d | sort)
listed=$(sort "$manifest")
if [ "$installed" != "$listed" ]; then
  echo "FAIL: the manifest does not list exactly what was installed:" >&2
  diff <(echo "$listed") <(echo "$installed") >&2 || true
  exit 1
fi
[ -x "$prefix/bin/gravitix" ] || { echo "FAIL: nothing was installed" >&2; exit 1; }

# The README's command.
xargs -d '\n' rm -f <"$manifest"

left=$(find "$prefix" ! -type d)
if [ -n "$left" ]; then
  echo "FAIL: left behind:" >&2
  echo "$left" >&2
  exit 1
fi
