#!/usr/bin/env bash
# The 2000-sprite comparison, all figures from one run:
#   BM_Scene2000Sprites     the engine's full frame offscreen (update, visit, batch, draw, glFinish)
#   BM_RawQuads2000         the same quads (as the scene has them after 60 frames) drawn by hand-written GL
#   BM_SceneCpu2000         the engine's frame without GL (update, transforms, batching), with allocations
#   BM_Sfml2000Sprites      SFML drawing the same sprites as 2000 sf::Sprite
#   BM_SfmlVertexArray2000  SFML drawing them as one sf::VertexArray (its fast path)
# SFML runs under xvfb-run when there is no display; the engine needs none (EGL offscreen).
#
# On the software rasteriser the pixel fill costs every program the same, so the engines are compared by
# main-thread CPU per frame with the fill on the driver's worker threads (unpinned). The full frame's real
# time of the scene against the raw quads is compared pinned to one core (taskset -c PIN_CORE), where
# the fill runs on that core too; BM_SceneCpu2000 is pinned as well.
#
# Every benchmark runs in a process of its own, ROUNDS times (default 3) in alternating order, and each
# figure is the fastest of its rounds, which keeps the comparison fair when other work shares the machine.
# Usage: bench/run-sprite-benchmarks.sh [BUILD_DIR] (default: build). BENCH_FLAGS (default
# --benchmark_min_time=1) go to every benchmark; PIN_CORE (default: the last core) picks the core.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
flags=${BENCH_FLAGS:---benchmark_min_time=1}
rounds=${ROUNDS:-3}
core=${PIN_CORE:-$(($(nproc) - 1))}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ ! -x "$build/bench/bench" ] || [ ! -x "$build/bench/sfml/bench-sfml" ]; then
  echo "build first: cmake --build $build --target bench bench-sfml" >&2
  exit 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# run LABEL PINNED(yes|no) PROGRAM BENCHMARK: one process, one benchmark, its CSV row tagged with LABEL.
run() {
  local label=$1 pinned=$2 program=$3 name=$4
  local cmd=("$program" "--benchmark_filter=^$name\$" $flags --benchmark_format=csv)
  if [ "$pinned" = yes ]; then
    cmd=(taskset -c "$core" "${cmd[@]}")
  fi
  if [ "$program" = "$build/bench/sfml/bench-sfml" ] && [ -z "${DISPLAY:-}" ]; then
    cmd=(xvfb-run -a -s "-screen 0 1280x720x24" "${cmd[@]}")
  fi
  "${cmd[@]}" >"$out/run.csv" 2>"$out/run.log" || { cat "$out/run.log" >&2; exit 1; }
  awk -F, -v label="$label" '
    /^name,/ { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); col[h] = i } next }
    /^"?BM_/ {
      if ($(col["error_occurred"]) ~ /true/) { print "error in " label ": " $(col["error_message"]) > "/dev/stderr"; exit 1 }
      unit = $(col["time_unit"]); gsub(/"/, "", unit)
      scale = (unit == "ns") ? 1e-6 : (unit == "us") ? 1e-3 : (unit == "s") ? 1e3 : 1
      allocs = ("allocs_per_frame" in col) ? $(col["allocs_per_frame"]) : ""
      print label ";" $(col["real_time"]) * scale ";" $(col["cpu_time"]) * scale ";" allocs
    }' "$out/run.csv" >>"$out/results.csv"
}

engine="$build/bench/bench"
sfml="$build/bench/sfml/bench-sfml"
echo "cores: $(nproc), pinned runs on core $core, load: $(cut -d' ' -f1-3 /proc/loadavg), rounds: $rounds"
for round in $(seq "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    run "scene, pinned" yes "$engine" BM_Scene2000Sprites
    run "raw, pinned" yes "$engine" BM_RawQuads2000
  else
    run "raw, pinned" yes "$engine" BM_RawQuads2000
    run "scene, pinned" yes "$engine" BM_Scene2000Sprites
  fi
  run "scene cpu, pinned" yes "$engine" BM_SceneCpu2000
  run "scene" no "$engine" BM_Scene2000Sprites
  run "raw" no "$engine" BM_RawQuads2000
  run "sfml sprite" no "$sfml" BM_Sfml2000Sprites
  run "sfml vertex array" no "$sfml" BM_SfmlVertexArray2000
done

awk -F';' '
  {
    if (!($1 in real)) { order[++n] = $1 }
    if (!($1 in real) || $2 < real[$1]) real[$1] = $2
    if (!($1 in cpu) || $3 < cpu[$1]) cpu[$1] = $3
    if ($4 != "" && (!($1 in allocs) || $4 > allocs[$1])) allocs[$1] = $4
  }
  END {
    printf "%-20s %12s %22s\n", "benchmark (fastest)", "real ms", "main-thread cpu ms"
    for (i = 1; i <= n; ++i) {
      k = order[i]
      printf "%-20s %12.3f %22.3f%s\n", k, real[k], cpu[k], (k in allocs) ? sprintf("   allocations/frame %s", allocs[k]) : ""
    }
    s = cpu["scene"]
    if (s > 0 && cpu["sfml sprite"] > 0)
      printf "main-thread cpu  scene / sfml sprite        %5.2f  (target <= 0.5)\n", s / cpu["sfml sprite"]
    if (s > 0 && cpu["sfml vertex array"] > 0)
      printf "main-thread cpu  scene / sfml vertex array  %5.2f  (target <= 1.0)\n", s / cpu["sfml vertex array"]
    if (real["raw, pinned"] > 0)
      printf "real, one core   scene / raw                %5.2f  (target <= 1.05)\n", real["scene, pinned"] / real["raw, pinned"]
    printf "scene cpu frame, one core                   %5.3f ms (target <= 0.10 ms; allocations/frame %s, target 0)\n", cpu["scene cpu, pinned"], allocs["scene cpu, pinned"]
  }' "$out/results.csv"
