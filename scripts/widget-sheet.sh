#!/usr/bin/env bash
# Writes a contact sheet of every widget in its states (after a Debug build):
#   scripts/widget-sheet.sh [output.png]     default: build/widgets-contact-sheet.png
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
out="$(realpath -m "${1:-build/widgets-contact-sheet.png}")"
brimlow_fresh_home
BRIMLOW_WIDGET_SHEET="$out" xvfb-run -a build/debug/tests/widgets/widgets_tests --gtest_filter='ContactSheet.*' >/dev/null
echo "$out"
