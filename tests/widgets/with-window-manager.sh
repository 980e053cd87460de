#!/usr/bin/env bash
# Runs a command with a window manager on the current X display (the tests run under xvfb-run),
# so that components can become real desktop windows and take the keyboard focus.
set -euo pipefail
matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# JUCE looks the window manager's atoms up once, when it opens the display: wait until the
# manager has announced itself on the root window, or a desktop window may end the test with an
# X error.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
BRIMLOW_WINDOW_MANAGER=1 "$@"
