#!/usr/bin/env bash
# Installs the Release bundles: VST3 into ~/.vst3 and LV2 into ~/.lv2.
#   scripts/install.sh [--build-dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/release
[ "${1:-}" = "--build-dir" ] && build_dir="$2"
artefacts="$build_dir/src/TheBrimlow_artefacts/Release"
[ -d "$artefacts" ] || artefacts="$build_dir/src/TheBrimlow_artefacts"

vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
mkdir -p "$vst3_dir" "$lv2_dir"

rm -rf "$vst3_dir/The Brimlow.vst3" "$lv2_dir/The Brimlow.lv2"
cp -r "$artefacts/VST3/The Brimlow.vst3" "$vst3_dir/"
cp -r "$artefacts/LV2/The Brimlow.lv2" "$lv2_dir/"

echo "VST3: $vst3_dir/The Brimlow.vst3"
echo "LV2:  $lv2_dir/The Brimlow.lv2"
echo "Standalone: $artefacts/Standalone/The Brimlow"
