#!/usr/bin/env bash
# Builds everything and runs every test: the whole suite, then the engine's
# tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages "${GRAVITIX_TEST_PACKAGES[@]}"

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVITIX_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j2 --timeout 900

configure build-sanitize -DCMAKE_BUILD_TYPE=Debug -DGRAVITIX_ENGINE_ONLY=ON -DGRAVITIX_WERROR=ON \
  "-DCMAKE_CXX_FLAGS=-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS -fno-omit-frame-pointer"
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j2 --timeout 900
