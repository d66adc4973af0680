#!/usr/bin/env bash
# Builds the game when something changed and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages "${GRAVITIX_PACKAGES[@]}"

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVITIX_WERROR=ON
cmake --build build --target gravitix
exec ./build/shell/gravitix "$@"
