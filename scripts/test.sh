#!/usr/bin/env bash
# Builds and runs every test twice: an optimised Release build (which also builds the game, the tools and the
# benchmarks) and an AddressSanitizer + UndefinedBehaviorSanitizer build of the suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_BASEDIR="$PWD"
export SDL_AUDIODRIVER=dummy

echo "== optimised build =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARRION_WERROR=ON \
  -DQUARRION_BUILD_TESTS=ON -DQUARRION_BUILD_BENCH=ON >/dev/null
cmake --build build --parallel "$jobs"
(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 600)

echo "== sanitizer build (address, undefined) =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARRION_SANITIZE=ON -DQUARRION_WERROR=ON \
  -DQUARRION_BUILD_TESTS=ON -DQUARRION_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 900
