#!/usr/bin/env bash
# Pictures of the editor: headless snapshots at the three menu sizes and at 1000 x 600, the About overlay and the
# Settings window at 700 x 600, and the standalone app in a
# real window under Xvfb with a window manager.
#   scripts/screenshots.sh [output folder, default build/screenshots] [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

out="$(realpath -m "${1:-build/screenshots}")"
build_dir="${2:-build/debug}"
[ -d "$build_dir" ] || bash scripts/build.sh --debug --build-dir "$build_dir"
cmake --build "$build_dir" --target editor_snapshot TheBrimlow_Standalone -j2

snapshot="$(realpath "$build_dir/tests/editor/editor_snapshot")"
app="$(find "$build_dir" -path '*Standalone/The Brimlow' -type f | head -n 1)"
[ -x "$app" ] || { echo "standalone app not found in $build_dir" >&2; exit 1; }
app="$(realpath "$app")"
mkdir -p "$out"

# Never the user's own settings or presets: a fresh home with the factory bank installed.
brimlow_fresh_home
presets="$XDG_DATA_HOME/Velmora/Presets/The Brimlow"
mkdir -p "$presets/User" "$presets/Factory"
cp "$build_dir"/presets/Factory/*.aup "$presets/Factory/" 2>/dev/null || true

xvfb-run -a "$snapshot" render "$out"

# The standalone app in a window managed by matchbox, as a user would see it.
xvfb-run -a -s "-screen 0 716x688x24" bash -c '
  matchbox-window-manager -use_titlebar yes & wm=$!
  "$1" & app=$!
  sleep 8
  "$2" grab-screen "$3/standalone.png"
  kill "$app" "$wm" 2>/dev/null || true
  wait 2>/dev/null || true
' _ "$app" "$snapshot" "$out"

echo "screenshots in $out"
