#!/usr/bin/env bash
# Installs the Debian 12 packages a purpose needs, when any is missing:
#   setup-deps.sh play   building and running the game (the default)
#   setup-deps.sh test   all of that plus the tests, the sanitizer pass, the fuzzers and the benchmarks
#   setup-deps.sh --list play|test   only print the list, one package a line
# Runs apt-get update at most once; uses sudo when not root. Without apt-get it prints what is missing and
# exits 1.
set -euo pipefail

# The compiler and build tools, SDL2 and GL to run, cairo, LAME and the CJK font to generate the assets
# at build time, fontconfig to find that font, JSON and CLI11 headers.
play_packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgl-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  nlohmann-json3-dev libcli11-dev
  libcairo2-dev libmp3lame-dev fonts-wqy-microhei fontconfig
)
# GoogleTest, Google Benchmark, clang for the fuzzers, Xvfb for the windowed runs, SFML for one
# comparison benchmark, glxinfo, time for the soak's peak memory.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth libsfml-dev mesa-utils time
)

list_only=0
if [ "${1:-}" = "--list" ]; then
  list_only=1
  shift
fi
purpose="${1:-play}"
case "$purpose" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--list] play|test" >&2
    exit 2
    ;;
esac

if [ "$list_only" -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
if command -v dpkg-query >/dev/null 2>&1; then
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
else
  missing=("${packages[@]}")
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  {
    echo "setup-deps.sh: apt-get not found, so the packages cannot be installed here."
    echo "Install these Debian 12 packages (or your system's equivalents) and run again:"
    printf '  %s\n' "${missing[@]}"
  } >&2
  exit 1
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup-deps.sh: not root and sudo not found; as root run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "Installing missing packages ($purpose): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
