#!/usr/bin/env bash
# Redraws the embedded artwork into src/resources/images, and the app's icons into
# packaging/linux/icons, with tools/assetgen.
#   scripts/regenerate-assets.sh [--build-dir DIR] [--contact-sheet FILE.png] [--check]
# --check compares freshly drawn files with the committed ones instead of writing them.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/debug
sheet=""
check=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir="$2"; shift ;;
    --contact-sheet) sheet="$2"; shift ;;
    --check) check=1 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

export CCACHE_NOHASHDIR=1
export CCACHE_BASEDIR="$PWD"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CC="${CC:-$(command -v clang || echo cc)}" CXX="${CXX:-$(command -v clang++ || echo c++)}" \
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}"
fi
cmake --build "$build_dir" --target brimlow_assetgen -j2

args=()
if [ "$check" = 1 ]; then
  args+=(--check src/resources/images --check-icons packaging/linux/icons)
else
  args+=(--out src/resources/images --icons packaging/linux/icons)
fi
[ -n "$sheet" ] && args+=(--contact-sheet "$sheet")
"$build_dir/tools/assetgen/brimlow_assetgen" "${args[@]}"
