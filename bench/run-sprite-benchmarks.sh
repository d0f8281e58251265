#!/usr/bin/env bash
# Runs the four 2000-sprite benchmarks side by side and prints their ratios:
#   BM_Scene2000Sprites  the engine's full frame offscreen (update, visit, batch, draw, glFinish)
#   BM_RawQuads2000      the same quads drawn by hand-written GL from one vertex buffer
#   BM_SceneCpu2000      the engine's frame without GL (update, transforms, batching)
#   BM_Sfml2000Sprites   SFML's sf::Sprite drawing the same sprites (under xvfb-run when there is no display)
# The programs run ROUNDS times in turn (default 3) and each benchmark's fastest round is kept, which
# keeps the comparison fair when other work shares the machine.
# Usage: bench/run-sprite-benchmarks.sh [BUILD_DIR] (default: build). Extra Google Benchmark flags can be
# given in BENCH_FLAGS (default --benchmark_min_time=1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
flags=${BENCH_FLAGS:---benchmark_min_time=1}
rounds=${ROUNDS:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ ! -x "$build/bench/bench" ] || [ ! -x "$build/bench/sfml/bench-sfml" ]; then
  echo "build first: cmake --build $build --target bench bench-sfml" >&2
  exit 1
fi

echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg), rounds: $rounds"
for round in $(seq "$rounds"); do
  # The engine runs headless on SDL's offscreen (EGL) driver and needs no display.
  "$build/bench/bench" --benchmark_filter='BM_(Scene2000Sprites|RawQuads2000|SceneCpu2000)$' $flags \
    --benchmark_format=csv >>"$out/results.csv" 2>"$out/engine.log" || { cat "$out/engine.log" >&2; exit 1; }
  # SFML makes its GL context through X.
  if [ -n "${DISPLAY:-}" ]; then
    "$build/bench/sfml/bench-sfml" $flags --benchmark_format=csv >>"$out/results.csv" 2>"$out/sfml.log"
  else
    xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/sfml/bench-sfml" $flags --benchmark_format=csv \
      >>"$out/results.csv" 2>"$out/sfml.log"
  fi || { cat "$out/sfml.log" >&2; exit 1; }
done

# CSV columns: name,iterations,real_time,cpu_time,time_unit,...; times converted to milliseconds.
awk -F, '
  /^"?BM_/ {
    name = $1; gsub(/"/, "", name)
    if (name ~ /_(mean|median|stddev|cv)$/) next
    unit = $5; gsub(/"/, "", unit)
    scale = (unit == "ns") ? 1e-6 : (unit == "us") ? 1e-3 : (unit == "s") ? 1e3 : 1
    r = $3 * scale; c = $4 * scale
    if (!(name in real) || r < real[name]) { real[name] = r; cpu[name] = c }
    if (!(name in order)) { order[name] = ++count; names[count] = name }
  }
  END {
    for (i = 1; i <= count; ++i)
      printf "%-22s real %9.3f ms   cpu (main thread) %9.3f ms\n", names[i], real[names[i]], cpu[names[i]]
    s = real["BM_Scene2000Sprites"]; r = real["BM_RawQuads2000"]; f = real["BM_Sfml2000Sprites"]
    if (s > 0 && r > 0) printf "Scene / Raw       %6.2f   (target <= 1.1)\n", s / r
    if (s > 0 && f > 0) printf "SFML / Scene      %6.2f   (target >= 1.5)\n", f / s
    if (cpu["BM_SceneCpu2000"] > 0) printf "Scene CPU frame   %6.3f ms (target <= 0.3 ms on one core)\n", cpu["BM_SceneCpu2000"]
  }' "$out/results.csv"
