#!/usr/bin/env bash
# Installs dependencies, builds the Release plug-in, installs it with its factory presets, and
# renders the built-in demo riff through the installed VST3 with four factory presets, HQ off
# and on: WAVs and PNG plots in out/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
started=$SECONDS

bash scripts/install-deps.sh
bash scripts/build.sh --release -- -DBRIMLOW_TESTS=OFF -DBRIMLOW_BENCH=OFF
bash scripts/install.sh --build-dir build/release

factory="$(brimlow_presets_folder)/Factory"
plugin="$HOME/.vst3/The Brimlow.vst3"
render=build/release/tools/render/brimlow-render
out=out/demo
mkdir -p "$out"

echo
echo "Rendering the demo riff through $plugin:"
"$render" --save-demo "$out/00-demo-riff-dry.wav"
files=("$out/00-demo-riff-dry.wav")
for preset in "03 - Classic Crunch" "06 - Singing Lead" "09 - Fat Low Gain" "12 - Parallel Blend"; do
  # "03 - Classic Crunch" -> "03-classic-crunch"
  slug="$(echo "$preset" | tr '[:upper:]' '[:lower:]' | sed 's/ - /-/; s/ /-/g')"
  for hq in off on; do
    name="$out/$slug-hq-$hq"
    "$render" --plugin "$plugin" --preset "$factory/$preset.aup" --set HQ=$hq -o "$name.wav" --plot "$name.png"
    files+=("$name.wav" "$name.png")
  done
done

echo
echo "Demo renders:"
for f in "${files[@]}"; do
  echo "  $PWD/$f"
done
echo
echo "Installed. Rescan plug-ins in your VST3 or LV2 host and insert \"The Brimlow\" (Velmora, Fx|Distortion)."
echo "run.sh took $((SECONDS - started)) s."
