#!/usr/bin/env bash
# Whole-process run of the headless game: a championship with the autoplay bot for a
# fixed number of frames, reported as frames per second of wall-clock time.
set -euo pipefail
bin=${1:-build/app/quillmere}
frames=${FRAMES:-200000}
start=$(date +%s.%N)
"$bin" --headless --level 89 --autoplay --frames "$frames" --seed 3 >/dev/null
end=$(date +%s.%N)
awk -v f="$frames" -v s="$start" -v e="$end" 'BEGIN { printf "headless: %d frames in %.2f s = %.0f frames per second\n", f, e - s, f / (e - s) }'
