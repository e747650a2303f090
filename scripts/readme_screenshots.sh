#!/usr/bin/env bash
# Retakes the README's screenshots in a real window under Xvfb: every screen of its
# gallery at 1080x1920, and the first row again at 1080x2400 (tall_*.png) and at 1536x2048
# (tablet_*.png). Each screen is brought up through the game's own components
# (tests/render/ReadmeScreenshots.cpp), so the pictures follow the layout as it is.
#
#   scripts/readme_screenshots.sh [OUT_DIR]      (default docs/screenshots)
#
# Builds what it needs first (the build folder, as test.sh makes it). Takes about a minute.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p -- "${1:-$root/docs/screenshots}" && cd -- "${1:-$root/docs/screenshots}" && pwd)
cd "$root"
BUILD_TARGET=readme_screenshots source scripts/setup.sh

program="$BUILD_DIR/tests/render/readme_screenshots"
# A screen large enough for the largest window, so every pixel of it is drawn and read.
screen="-screen 0 1600x2560x24"
if [ -n "${DISPLAY:-}" ]; then
  QUILLMERE_SCREENSHOTS="$out" "$program" --gtest_brief=1
else
  QUILLMERE_SCREENSHOTS="$out" xvfb-run -a -s "$screen" "$program" --gtest_brief=1
fi
echo "screenshots in $out"
