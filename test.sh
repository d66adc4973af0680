#!/usr/bin/env bash
# Builds everything and runs every test: the whole suite, then the engine's
# tests once more under AddressSanitizer and UndefinedBehaviorSanitizer. The
# second stage runs even when the first fails, so that one failing test hides
# nothing of the other half; the script fails when either stage did.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages "${GRAVITIX_TEST_PACKAGES[@]}"

whole_suite() {
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVITIX_WERROR=ON
  cmake --build build
  ctest --test-dir build --output-on-failure -j2 --timeout 900
}

under_sanitizers() {
  configure build-sanitize -DCMAKE_BUILD_TYPE=Debug -DGRAVITIX_ENGINE_ONLY=ON -DGRAVITIX_WERROR=ON \
    "-DCMAKE_CXX_FLAGS=-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS -fno-omit-frame-pointer"
  cmake --build build-sanitize
  ctest --test-dir build-sanitize --output-on-failure -j2 --timeout 900
}

# Runs a stage in a subshell with errexit in force there: the stage stops at its
# first failing command, while this script goes on. (Inside an if or a || list
# bash would ignore errexit in the stage, so the status is taken afterwards.)
summary=()
failed=0
stage() {
  local title=$1 status
  shift
  set +e
  (
    set -e
    "$@"
  )
  status=$?
  set -e
  if [ "$status" -eq 0 ]; then
    summary+=("test.sh: ${title}: passed")
  else
    summary+=("test.sh: ${title}: FAILED (status ${status})")
    failed=1
  fi
}

stage "the whole suite (build/)" whole_suite
stage "the engine's tests under the sanitizers (build-sanitize/)" under_sanitizers

printf '%s\n' "${summary[@]}"
exit "$failed"
