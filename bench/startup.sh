#!/usr/bin/env bash
# Start-up of the first screen, headless: RUNS launches (default 10) of `quarrion --headless --frames 1`
# on a data folder that an untimed first launch has set up (a returning player), with the time from launch to the first
# frame shown, the resident memory then, and where the time went inside the run (window and GL context,
# audio, the game's launch, the first frame). Prints every run and the medians.
# Targets: first frame <= 100 ms after launch, <= 90 MB resident at the first frame.
# Usage: bench/startup.sh [BUILD_DIR] (default: build); PIN_CORE=N runs every launch under taskset -c N.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-10}
program="$build/quarrion"
if [ ! -x "$program" ]; then
  echo "build first: cmake --build $build --target quarrion resources" >&2
  exit 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
if [ -n "${PIN_CORE:-}" ]; then
  pin=(taskset -c "$PIN_CORE")
fi

echo "cores: $(nproc), pinned: ${PIN_CORE:-no}, load: $(cut -d' ' -f1-3 /proc/loadavg), runs: $runs"
printf '%4s %10s %9s %9s %9s %9s %9s %11s\n' run "first ms" "pre-run" window audio launch frame "resident MB"
"$program" --headless --frames 1 --seed 1 --data-dir "$work/data" >"$work/log" 2>&1 ||
  { tail -5 "$work/log" >&2; exit 1; }
for i in $(seq "$runs"); do
  start=$(date +%s.%N)
  "${pin[@]}" "$program" --headless --frames 1 --seed 1 --data-dir "$work/data" >"$work/log" 2>&1 ||
    { tail -5 "$work/log" >&2; exit 1; }
  line=$(grep 'first frame shown' "$work/log") || { echo "no first-frame line in the log" >&2; exit 1; }
  # "... shown T ms into the run (window and GL W ms, audio A ms, launch L ms, first frame F ms), R MB
  # resident, wall clock C"
  echo "$line" | awk -v start="$start" -v run="$i" '{
      for (k = 1; k <= NF; ++k) {
        if ($k == "shown") total = $(k + 1)
        if ($k == "GL") window = $(k + 1)
        if ($k == "audio") audio = $(k + 1)
        if ($k == "launch") launch = $(k + 1)
        if ($k == "frame" && $(k - 1) == "first" && $(k + 1) != "shown") frame = $(k + 1)
        if ($k == "resident,") resident = $(k - 2)
        if ($k == "clock") clock = $(k + 1)
      }
      first = (clock - start) * 1000
      printf "%4d %10.1f %9.1f %9.1f %9.1f %9.1f %9.1f %11.1f\n", run, first, first - total, window, audio, launch, frame, resident
    }'
done | tee "$work/table"
for col in 2 3 4 5 6 7 8; do
  sort -n -k$col "$work/table" | awk -v c=$col '{ v[NR] = $c } END { printf "%s ", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
done >"$work/medians"
echo >>"$work/medians"
awk '{ printf "median %10.1f %9.1f %9.1f %9.1f %9.1f %9.1f %11.1f\n", $1, $2, $3, $4, $5, $6, $7
              printf "first frame %.1f ms (target <= 100), resident %.1f MB (target <= 90)\n", $1, $7 }' "$work/medians"
