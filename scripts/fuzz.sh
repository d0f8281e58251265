#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) in build-fuzz/ and
# runs each for MINUTES minutes, at most FUZZ_PARALLEL (default 5) at a time, seeded from res/ and
# tests/data (and the generated resources of build/res when that folder exists). Prints executions and
# crashes per target; crash inputs are kept in build-fuzz/fuzz-out/TARGET/.
#   scripts/fuzz.sh MINUTES [TARGET...]
# Not part of scripts/test.sh: a run takes MINUTES x targets / FUZZ_PARALLEL.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
minutes="${1:-}"
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh MINUTES [TARGET...]" >&2
  exit 2
fi
shift
parallel="${FUZZ_PARALLEL:-5}"
build="$root/build-fuzz"
out="$build/fuzz-out"
export CCACHE_BASEDIR="$root"
export SDL_AUDIODRIVER=dummy

bash scripts/setup-deps.sh test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUARRION_BUILD_TESTS=ON -DQUARRION_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "${FUZZ_JOBS:-8}"

# Target -> seed folders (below the checkout) and extra libFuzzer options.
declare -A corpus_files=(
  [fuzz_armature_reader]="tests/data/armature"
  [fuzz_layout_reader]="tests/data/ui"
  [fuzz_bitmap_font]="tests/data/media"
  [fuzz_particle_description]="tests/data/media"
  [fuzz_game_database]="tests/data/fuzz/game_database"
  [fuzz_action_file_store]="tests/data/fuzz/action_file_store"
  [fuzz_sprite_sheet]="tests/data/media build/res"
  [fuzz_key_value_store]="tests/data/media"
  [fuzz_automation_script]="docs/showcase.script tests/data/fuzz/automation_script"
  [fuzz_launch_options]="tests/data/fuzz/launch_options"
  [fuzz_design_table]="tests/data/fuzz/design_table"
  [fuzz_sound_script]="res/sound-design"
  [fuzz_ui_source]="res/ui"
  [fuzz_art_source]="res/art/actors res/art/movements"
)
# Only these files of the input folders (default: every file under 1 MB).
declare -A patterns=(
  [fuzz_sprite_sheet]="*.plist"
)
declare -A options=(
  [fuzz_game_database]="-max_len=4096"
  [fuzz_action_file_store]="-max_len=4096"
  [fuzz_art_source]="-max_len=65536 -rss_limit_mb=4096"
  [fuzz_design_table]="-max_len=65536"
)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_armature_reader fuzz_layout_reader fuzz_bitmap_font fuzz_particle_description
           fuzz_game_database fuzz_action_file_store fuzz_sprite_sheet fuzz_key_value_store
           fuzz_automation_script fuzz_launch_options fuzz_design_table fuzz_sound_script fuzz_ui_source
           fuzz_art_source)
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The targets that write files (the database, the settings) do it in memory: fsync on a disk would make
# each run a few hundred times slower.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR="/dev/shm/quarrion-fuzz-run-$$"
  mkdir -p "$TMPDIR"
  trap 'rm -rf "$TMPDIR"' EXIT
fi

run_one() {
  local target="$1" dir="$out/$1"
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/crashes"
  # The starting inputs are copied, so that the run's new inputs never land in the checkout.
  local s
  for s in ${corpus_files[$target]:-}; do
    if [ -d "$root/$s" ]; then
      find "$root/$s" -type f -size -1M -name "${patterns[$target]:-*}" -exec cp --backup=numbered -t "$dir/corpus" {} + \
        2>/dev/null || true
    elif [ -f "$root/$s" ]; then
      cp "$root/$s" "$dir/corpus/"
    fi
  done
  # shellcheck disable=SC2086
  # The targets' own output is closed (-close_fd_mask); libFuzzer's lines and sanitizer reports stay.
  (cd "$dir" && "$build/tests/fuzz/$target" -max_total_time=$((minutes * 60)) -timeout=30 \
     -artifact_prefix="$dir/crashes/" -print_final_stats=1 -close_fd_mask=3 ${options[$target]:-} corpus \
     >"$dir/log.txt" 2>&1) || true
}

running=0
for target in "${targets[@]}"; do
  echo "fuzzing $target for $minutes min"
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
printf '%-28s %14s %8s\n' target executions crashes
for target in "${targets[@]}"; do
  dir="$out/$target"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log.txt" 2>/dev/null | grep -o '[0-9]*$' || true)
  crashes=$(find "$dir/crashes" -type f 2>/dev/null | wc -l)
  printf '%-28s %14s %8s\n' "$target" "${execs:-?}" "$crashes"
  if [ "$crashes" -gt 0 ] || [ -z "$execs" ]; then
    status=1
  fi
done
exit $status
