#!/usr/bin/env bash
# Installs dependencies, builds (Debug, or with --sanitize) and runs every test headless.
#   scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

build_args=(--debug)
build_dir=build/debug
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) build_args=(--sanitize); build_dir=build/sanitize ;;
    *) echo "test.sh: unknown option: $1 (usage: scripts/test.sh [--sanitize])" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh
bash scripts/build.sh "${build_args[@]}" --build-dir "$build_dir"

# Tests never touch the user's real folders: HOME is a temporary folder of this run, removed
# at the end whatever the outcome.
brimlow_fresh_home
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

xvfb-run -a ctest --test-dir "$build_dir" --output-on-failure -j2
