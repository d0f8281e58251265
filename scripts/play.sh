#!/usr/bin/env bash
# Builds Quarrion and starts it: in a window when a display is present, otherwise headless for ten
# seconds of game time with a screenshot of the last frame. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh play
jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_BASEDIR="$PWD"
# A first configure leaves out the tests and benchmarks, whose packages playing does not install; a build
# folder the test command made keeps them.
extra=()
if [ ! -f build/CMakeCache.txt ]; then
  extra=(-DQUARRION_BUILD_TESTS=OFF -DQUARRION_BUILD_BENCH=OFF)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${extra[@]}" >/dev/null
cmake --build build --parallel "$jobs" --target quarrion
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/quarrion "$@"
fi
echo "No display found: running headless for 600 frames, screenshot in build/screenshot.png"
exec ./build/quarrion --headless --frames 600 --screenshot build/screenshot.png "$@"
