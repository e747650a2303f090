#!/usr/bin/env bash
# Plays the game's loop in a real window under Xvfb with a real mouse, as a player would,
# and keeps a screenshot of every screen: splash, start menu, tap to drive, driving, crash,
# result, coin award, the start menu at the next level with the new-car popup, the back
# key, and progress that survives a relaunch. Not part of the test suite.
#
#   scripts/play_loop_under_xvfb.sh [OUT_DIR]      (default /tmp/quillmere-loop)
#
# Needs xvfb-run, xdotool, ImageMagick's import and sqlite3 (Debian: xvfb xdotool
# imagemagick sqlite3). Build first: cmake --build build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/quillmere-loop}

if [ -z "${QUILLMERE_IN_XVFB:-}" ]; then
    for tool in xvfb-run xdotool import sqlite3; do
        command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
    done
    [ -x "$root/build/app/quillmere" ] || { echo "build the game first (build/app/quillmere)" >&2; exit 1; }
    mkdir -p -- "$out"
    QUILLMERE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out"
fi

game="$root/build/app/quillmere"
data="$out/data"
pid=""
win=""

log() { printf '%s\n' "$*"; }

launch() {  # launch DATA_DIR: starts the game and waits for its window
    "$game" --data-dir "$1" --mute --seed 7 >>"$out/game.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        win=$(xdotool search --name '^quillmere' 2>/dev/null | head -n 1 || true)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no game window" >&2; exit 1; }
    sleep 2  # the first frames: start-up and the championship preview
}

click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "${3:-0.8}"; }
key() { xdotool key --window "$win" "$1"; sleep "${2:-0.6}"; }
shot() { import -window "$win" "$out/$1.png"; log "  $1.png"; }

gone() {  # gone: waits up to 5 s for the game to quit by itself
    for _ in $(seq 1 20); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; return 0; }
        sleep 0.1
    done
    return 1
}

quit_by_back_key() {  # the back key closes what is open and folds the main menu; then it quits
    for _ in 1 2 3; do
        key Escape 0.3
        gone && return 0
    done
    echo "the back key did not quit" >&2
    kill "$pid"
    exit 1
}

# The saved record: highest unlocked level and best distance, read back from the game's file.
saved() { sqlite3 "$1/preferences.db" "SELECT text_value FROM preferences WHERE key = 'Mellsko'"; }

# Window coordinates of the 540x960 window (the layout's 1080x1920 halved).
splash=(270 500)
go=(270 860)
no_thanks=(270 695)
collect=(270 695)
left=(135 500)
right=(405 500)

log "1. a fresh player: splash, start menu at level 0, go, tap to drive, a run to its end"
rm -rf -- "$data"
launch "$data"
shot splash
click "${splash[@]}" 1.5
shot start_menu_first
click "${go[@]}" 1.2
shot tap_to_drive
click "${splash[@]}" 1.5
click "${left[@]}" 0.6
shot driving
click "${right[@]}" 0.6
# Steer at random until the run ends; the result screen follows a few seconds after a crash.
for _ in $(seq 1 40); do
    click "${left[@]}" 0.5
    click "${right[@]}" 0.5
done
sleep 6
shot result
log "   saved after the run: $(saved "$data")"
click "${no_thanks[@]}" 1.2
shot start_menu_after_run
quit_by_back_key
log "   quit by the back key; saved: $(saved "$data")"

log "2. progress at level 12: locked and unlocked cars"
sqlite3 "$data/preferences.db" \
    "UPDATE preferences SET text_value = '{\"AD_ViewRemove\":0,\"fishLevel\":12,\"ChampionCar_Distance\":1830}' WHERE key = 'Mellsko'"
launch "$data"
click "${splash[@]}" 1.5
shot start_menu_level12
quit_by_back_key

log "3. relaunch: the start menu opens at the saved level"
launch "$data"
click "${splash[@]}" 1.5
shot start_menu_relaunched
quit_by_back_key
log "   saved: $(saved "$data")"
log "screenshots in $out"
