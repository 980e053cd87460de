#!/usr/bin/env bash
# Installs The Brimlow for the current user:
#   - the VST3 bundle into ~/.vst3 and the LV2 bundle into ~/.lv2;
#   - the folder tree the plug-in reads, under ${XDG_DATA_HOME:-~/.local/share}/Velmora:
#     Settings/, Presets/The Brimlow/{User,Factory}/, Samples/The Brimlow/, IRs/The Brimlow/;
#   - the factory bank (generated from presets/factory.csv by the build) into Factory/.
# Nothing in Settings/ or in User/ is ever written: the plug-in writes its settings file itself.
#   scripts/install.sh [--build-dir DIR]     (default build/release)
#   scripts/install.sh --uninstall           removes the bundles and Factory/, keeps your files
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

build_dir=build/release
uninstall=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir="${2:?--build-dir needs a folder}"; shift ;;
    --uninstall) uninstall=1 ;;
    *) echo "install.sh: unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

base="$(brimlow_maker_folder)"
presets="$(brimlow_presets_folder)"
vst3="$HOME/.vst3/The Brimlow.vst3"
lv2="$HOME/.lv2/The Brimlow.lv2"

if [ "$uninstall" = 1 ]; then
  rm -rf "$vst3" "$lv2" "$presets/Factory"
  echo "Removed $vst3, $lv2 and $presets/Factory."
  echo "Kept your settings ($base/Settings) and user presets ($presets/User)."
  exit 0
fi

# Everything to install must exist before anything is changed.
artefacts=""
for config in Release RelWithDebInfo MinSizeRel Debug ""; do
  candidate="$build_dir/src/TheBrimlow_artefacts${config:+/$config}"
  if [ -d "$candidate/VST3/The Brimlow.vst3" ] && [ -d "$candidate/LV2/The Brimlow.lv2" ]; then
    artefacts="$candidate"
    break
  fi
done
if [ -z "$artefacts" ]; then
  echo "install.sh: no built VST3 and LV2 bundles in $build_dir (build first: scripts/build.sh --release)" >&2
  exit 1
fi
factory="$build_dir/presets/Factory"
if ! compgen -G "$factory/*.aup" >/dev/null; then
  echo "install.sh: no factory presets in $factory (build first: scripts/build.sh --release)" >&2
  exit 1
fi

# A bundle is copied next to its place and then swapped in, so that a failed copy never
# leaves half a bundle where a host looks for plug-ins.
install_bundle() {
  local source="$1" target="$2"
  local staging
  mkdir -p "$(dirname "$target")"
  staging="$(dirname "$target")/.$(basename "$target").installing"
  rm -rf "$staging"
  cp -r "$source" "$staging"
  rm -rf "$target"
  mv "$staging" "$target"
}
install_bundle "$artefacts/VST3/The Brimlow.vst3" "$vst3"
install_bundle "$artefacts/LV2/The Brimlow.lv2" "$lv2"

# mkdir -p leaves existing folders and everything in them alone.
mkdir -p "$base/Settings" "$presets/User" "$presets/Factory" \
         "$base/Samples/The Brimlow" "$base/IRs/The Brimlow"

# Factory presets are ours: each is replaced (through a temporary file); other files in
# Factory/ are left where they are.
count=0
for preset in "$factory"/*.aup; do
  target="$presets/Factory/$(basename "$preset")"
  cp "$preset" "$target.installing"
  mv "$target.installing" "$target"
  count=$((count + 1))
done

echo "VST3:     $vst3"
echo "LV2:      $lv2"
echo "Presets:  $presets/Factory ($count factory presets; your own go into $presets/User)"
echo "Settings: $base/Settings (written by the plug-in on its first start)"
if [ -d "$artefacts/Standalone" ]; then
  echo "Standalone player: $artefacts/Standalone/The Brimlow"
fi
