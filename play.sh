#!/usr/bin/env bash
# Builds the game and gravitix-sim, the headless driver installed beside it that
# checks a recording's score, when something changed, and starts the game. It
# installs only what building and playing need, and builds in a folder of its own
# without -Werror, so that a newer compiler's new warning does not stop a player,
# and so that ./test.sh's build, with -Werror and the tests, is never rebuilt for it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages "${GRAVITIX_PLAY_PACKAGES[@]}"

configure build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVITIX_WERROR=OFF -DGRAVITIX_TESTS=OFF
cmake --build build-play --target gravitix gravitix-sim
exec ./build-play/shell/gravitix "$@"
