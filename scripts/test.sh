#!/usr/bin/env bash
# Installs dependencies, builds (Debug, or with --sanitize) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_args=(--debug)
build_dir=build/debug
if [ "${1:-}" = "--sanitize" ]; then build_args=(--sanitize); build_dir=build/sanitize; fi
bash scripts/build.sh "${build_args[@]}" --build-dir "$build_dir"

# Tests never touch the user's real folders.
export HOME="$(mktemp -d)"
export XDG_DATA_HOME="$HOME/.local/share"
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

xvfb-run -a ctest --test-dir "$build_dir" --output-on-failure -j2
