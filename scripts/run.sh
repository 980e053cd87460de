#!/usr/bin/env bash
# Installs dependencies, builds the Release plug-in and installs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh --release -- -DBRIMLOW_TESTS=OFF -DBRIMLOW_BENCH=OFF
bash scripts/install.sh --build-dir build/release
echo
echo "Rescan plug-ins in your VST3 or LV2 host and insert \"The Brimlow\" (Velmora, Fx|Distortion) on a guitar track."
