#!/usr/bin/env bash
# Whole-process runs of the headless game: the championship with the autoplay bot. The time
# per frame is (wall time of LONG frames - wall time of SHORT frames) / (LONG - SHORT), which
# leaves start-up out; with --seed 2 the bot drives the first 12000 frames without a crash,
# so every build does the same work. Reports the median of RUNS runs; with a second game
# (BASE=path/to/other/quillmere) both are measured, their runs interleaved.
#
#   bench/headless_fps.sh [path/to/quillmere]     SHORT=1000 LONG=11000 RUNS=5 SEED=2
set -euo pipefail
bin=${1:-build/app/quillmere}
base=${BASE:-}
short=${SHORT:-1000}
long=${LONG:-11000}
runs=${RUNS:-5}
seed=${SEED:-2}
[ -x "$bin" ] || { echo "headless_fps: no game at $bin (build it first)" >&2; exit 1; }
[ -z "$base" ] || [ -x "$base" ] || { echo "headless_fps: no game at $base" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Wall seconds of one run of game $1 over $2 frames, in a fresh data folder.
seconds() {
  local start end
  start=$(date +%s.%N)
  XDG_DATA_HOME=$dir/data.$RANDOM "$1" --headless --level 89 --autoplay --seed "$seed" --frames "$2" --mute >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A us
games=("$bin")
[ -z "$base" ] || games+=("$base")
for ((r = 0; r < runs; ++r)); do
  for g in "${games[@]}"; do
    a=$(seconds "$g" "$short")
    b=$(seconds "$g" "$long")
    us[$g]+="$(awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { print (b - a) / n * 1e6 }') "
  done
done
for g in "${games[@]}"; do
  m=$(tr ' ' '\n' <<<"${us[$g]}" | grep . | median)
  awk -v g="$g" -v m="$m" -v all="${us[$g]}" 'BEGIN { printf "%s: %.2f us per frame (%.0f frames per second), median of runs: %s\n", g, m, 1e6 / m, all }'
done
