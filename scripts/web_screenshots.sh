#!/usr/bin/env bash
# Retakes the screenshots of the web version in the emulated phone (412x915 at ratio 2.625,
# headless chromium) into docs/screenshots/web/: the start menu, a run and the result, as the
# browser tests take them. Build first: ./web.sh --build-only and cmake --build build.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/screenshots/web
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
/usr/bin/python3 -B tests/web/game_test.py build-web "$shots" \
  GameInBrowserTest.test_a_new_player_drives_a_run_to_its_crash_the_coin_award_and_back_to_the_start_menu >&2
mkdir -p "$out"
for name in start_menu drive result; do
  cp "$shots/$name.png" "$out/$name.png"
  echo "$out/$name.png"
done
