#!/usr/bin/env bash
# Runs the four 2000-sprite benchmarks side by side and prints their ratios:
#   BM_Scene2000Sprites  the engine's full frame offscreen (update, visit, batch, draw, glFinish)
#   BM_RawQuads2000      the same quads drawn by hand-written GL from one vertex buffer
#   BM_SceneCpu2000      the engine's frame without GL (update, transforms, batching)
#   BM_Sfml2000Sprites   SFML's sf::Sprite drawing the same sprites (under xvfb-run when there is no display)
# Usage: bench/run-sprite-benchmarks.sh [BUILD_DIR] (default: build). Extra Google Benchmark flags can be
# given in BENCH_FLAGS, e.g. BENCH_FLAGS=--benchmark_repetitions=5.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
flags=${BENCH_FLAGS:---benchmark_min_time=2}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ ! -x "$build/bench/bench" ] || [ ! -x "$build/bench/sfml/bench-sfml" ]; then
  echo "build first: cmake --build $build --target bench bench-sfml" >&2
  exit 1
fi

echo "cores: $(nproc)"
# Engine runs headless on SDL's offscreen (EGL) driver and needs no display.
"$build/bench/bench" --benchmark_filter='BM_(Scene2000Sprites|RawQuads2000|SceneCpu2000)$' $flags \
  --benchmark_format=csv >"$out/engine.csv" 2>"$out/engine.log" || { cat "$out/engine.log" >&2; exit 1; }
# SFML makes its GL context through X.
if [ -n "${DISPLAY:-}" ]; then
  "$build/bench/sfml/bench-sfml" $flags --benchmark_format=csv >"$out/sfml.csv" 2>"$out/sfml.log"
else
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/sfml/bench-sfml" $flags --benchmark_format=csv \
    >"$out/sfml.csv" 2>"$out/sfml.log"
fi || { cat "$out/sfml.log" >&2; exit 1; }

# CSV columns: name,iterations,real_time,cpu_time,time_unit,...; times converted to milliseconds. With
# repetitions only the medians are shown.
cat "$out/engine.csv" "$out/sfml.csv" | awk -F, '
  /^"?BM_/ {
    name = $1; gsub(/"/, "", name)
    if (name ~ /_(mean|stddev|cv)$/) next
    sub(/_median$/, "", name)
    unit = $5; gsub(/"/, "", unit)
    scale = (unit == "ns") ? 1e-6 : (unit == "us") ? 1e-3 : (unit == "s") ? 1e3 : 1
    real[name] = $3 * scale; cpu[name] = $4 * scale
    printf "%-22s real %9.3f ms   cpu (main thread) %9.3f ms\n", name, real[name], cpu[name]
  }
  END {
    s = real["BM_Scene2000Sprites"]; r = real["BM_RawQuads2000"]; f = real["BM_Sfml2000Sprites"]
    if (s > 0 && r > 0) printf "Scene / Raw       %6.2f   (target <= 1.1)\n", s / r
    if (s > 0 && f > 0) printf "SFML / Scene      %6.2f   (target >= 1.5)\n", f / s
    if (cpu["BM_SceneCpu2000"] > 0) printf "Scene CPU frame   %6.3f ms (target <= 0.3 ms on one core)\n", cpu["BM_SceneCpu2000"]
  }'
