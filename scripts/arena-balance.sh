#!/usr/bin/env bash
# Plays the fifty levels and the five boss levels headless in the arena on the autopilot, with a fixed seed
# and the heroes at the level docs/balance.md expects when each level starts (boss level n: hero level 10 n,
# the boss script's own enemy level), and prints one table row per battle from its result line.
#
#   scripts/arena-balance.sh [--build DIR] [--heroes LIST] [--seed N] [--limit SECONDS]
#
# DIR defaults to build (it needs DIR/quarrion); heroes to 0; seed to 1; limit to 300 battle seconds.
# The exit status is 0 when every battle ran and printed its line, 1 otherwise (a battle that ends at the
# limit or in defeat still counts as run: the table is the finding).
set -uo pipefail
cd "$(dirname "$0")/.."

build=build
heroes=0
seed=1
limit=300
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --heroes) heroes="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --limit) limit="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "arena-balance: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done

game="$build/quarrion"
if [ ! -x "$game" ]; then
  echo "arena-balance: no game at $game; build it first" >&2
  exit 1
fi
export SDL_AUDIODRIVER=dummy

# Hero level by level id, from the "fifty levels" table of docs/balance.md (its ninth column).
declare -A heroLevel
while IFS='|' read -r _ level _ _ _ _ _ _ hero _; do
  level="${level// /}"; hero="${hero// /}"
  [[ "$level" =~ ^[0-9]+$ && "$hero" =~ ^[0-9]+$ ]] && heroLevel[$level]=$hero
done < <(sed -n '/The fifty levels played in order/,/<!-- balance:end -->/p' docs/balance.md | grep '^| [0-9]')

failed=0
printf '| Level | Boss | Hero level | Outcome | Seconds | Kills | Blows given | Blows taken | Damage dealt | Damage taken | Gold | Experience | Longest wave |\n'
printf '|---:|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
run() {
  local level="$1" boss="$2" hero="$3"
  local args=(--arena "$level" --heroes "$heroes" --hero-level "$hero" --autoplay --limit "$limit"
              --headless --no-render --seed "$seed")
  [ "$boss" = yes ] && args+=(--boss)
  local line
  line=$("$game" "${args[@]}" 2>/dev/null | tail -n 1)
  if [ -z "$line" ]; then
    printf '| %s | %s | %s | no result | | | | | | | | | |\n' "$level" "$boss" "$hero"
    failed=1
    return
  fi
  python3 - "$level" "$boss" "$hero" "$line" <<'PY'
import json, sys
level, boss, hero, text = sys.argv[1:5]
r = json.loads(text)
waves = r.get("waveSeconds") or [0]
print(f"| {level} | {boss} | {hero} | {r['outcome']} | {r.get('seconds', 0):.1f} | {r.get('kills', 0)} | "
      f"{r.get('blowsGiven', 0)} | {r.get('blowsTaken', 0)} | {r.get('damageDealt', 0)} | {r.get('damageTaken', 0)} | "
      f"{r.get('gold', 0)} | {r.get('experience', 0)} | {max(waves):.1f} |")
PY
}
for level in $(seq 1 50); do
  run "$level" no "${heroLevel[$level]:-1}"
done
for level in 1 2 3 4 5; do
  run "$level" yes $((level * 10))
done
exit $failed
