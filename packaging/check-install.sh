#!/usr/bin/env bash
# Installs the build folder $1 into a temporary prefix and starts the installed game from elsewhere, headless:
# it must find its resources under the prefix, run without an error line and write a screenshot; the menu
# entry and the icon must be where desktops look.
set -euo pipefail
build="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cmake --install "$build" --prefix "$dir/usr" >/dev/null
for f in bin/quarrion share/quarrion/res/data/data.db share/applications/quarrion.desktop \
  share/icons/hicolor/256x256/apps/quarrion.png share/doc/quarrion/copyright; do
  [ -e "$dir/usr/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
cd "$dir"
XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" SDL_AUDIODRIVER=dummy "$dir/usr/bin/quarrion" --headless --frames 30 \
  --screenshot "$dir/shot.png" >"$dir/log.txt" 2>&1 || { cat "$dir/log.txt"; echo "the installed game failed" >&2; exit 1; }
if grep -q '^\[error\]' "$dir/log.txt"; then
  cat "$dir/log.txt"
  echo "the installed game logged errors" >&2
  exit 1
fi
[ -s "$dir/shot.png" ] || { echo "no screenshot" >&2; exit 1; }
echo "installed game ran from $dir/usr"
