#!/usr/bin/env bash
# Headless soak: runs the first screen, the actor viewer and, when the program offers it, an --arena
# battle (level 1, two heroes) for 600 and for 3600 frames each and prints the peak resident memory of
# every run, so growth between frame 600 and frame 3600 shows as a difference (target: <= 150 MB, flat).
# Usage: bench/soak-memory.sh [BUILD_DIR] (default: build). FRAMES_SHORT / FRAMES_LONG change the counts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
short=${FRAMES_SHORT:-600}
long=${FRAMES_LONG:-3600}
program="$build/quarrion"
if [ ! -x "$program" ]; then
  echo "build first: cmake --build $build --target quarrion resources" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "needs /usr/bin/time (Debian package 'time')" >&2
  exit 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

modes=("first-screen:" "viewer:--viewer")
if "$program" --help 2>&1 | grep -q -- '--arena'; then
  modes+=("arena:--arena 1 --heroes 0,2")
else
  echo "(this build has no --arena: the battle soak is skipped)"
fi

# Peak resident memory in MB of one headless run.
peak_mb() {
  local frames=$1
  shift
  /usr/bin/time -f '%M' -o "$data/rss" "$program" --headless --seed 1 --frames "$frames" \
    --data-dir "$data/save" "$@" >"$data/log" 2>&1 || { tail -5 "$data/log" >&2; return 1; }
  awk '{ printf "%.1f", $1 / 1024 }' "$data/rss"
}

echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %12s %12s %10s\n' "run" "peak@$short" "peak@$long" "growth"
status=0
for entry in "${modes[@]}"; do
  name=${entry%%:*}
  flag=${entry#*:}
  # shellcheck disable=SC2086  # an empty flag must vanish
  a=$(peak_mb "$short" $flag) || { status=1; continue; }
  # shellcheck disable=SC2086
  b=$(peak_mb "$long" $flag) || { status=1; continue; }
  printf '%-14s %9s MB %9s MB %7s MB\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%+.1f", b - a }')"
done
exit $status
