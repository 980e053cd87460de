#!/usr/bin/env bash
# Runs a command with a window manager on the current X display (the tests run under xvfb-run),
# so that components can become real desktop windows and take the keyboard focus.
set -euo pipefail
matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
sleep 0.5
BRIMLOW_WINDOW_MANAGER=1 "$@"
