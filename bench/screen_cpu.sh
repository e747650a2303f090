#!/usr/bin/env bash
# What one screen costs the phone's battery, as the CPU time of the whole process: the
# splash, the start menu (the splash tapped in frame 60) and driving (the championship under
# the bot), each in a real window under a private Xvfb with llvmpipe on 2 raster threads, at
# the game's own pacing, silent. After SETTLE seconds, utime + stime from /proc over
# MEASURE seconds, as a share of one core. Every run gets a scratch --data-dir of its own,
# so no player's files are read or written. With a second game (BASE=path/to/other/quillmere) both are
# measured, their runs interleaved, and the medians of RUNS runs are reported.
#
#   bench/screen_cpu.sh [path/to/quillmere]     MEASURE=20 SETTLE=4 RUNS=3 SCREENS="splash menu drive"
set -euo pipefail
bin=${1:-build/app/quillmere}
seconds=${MEASURE:-20}
settle=${SETTLE:-4}
runs=${RUNS:-3}
base=${BASE:-}
screens=${SCREENS:-splash menu drive}
command -v Xvfb >/dev/null || { echo "screen_cpu: Xvfb is missing" >&2; exit 1; }
[ -x "$bin" ] || { echo "screen_cpu: no game at $bin (build it first)" >&2; exit 1; }
[ -z "$base" ] || [ -x "$base" ] || { echo "screen_cpu: no game at $base" >&2; exit 1; }

scratch=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  [ -z "$game" ] || kill "$game" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf -- "$scratch"
}
trap cleanup EXIT

ticks=$(getconf CLK_TCK)
# utime + stime of process $1, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# One run of game $1 on screen $2; prints the share of a core it used, in percent.
run() {
  local bin=$1 screen=$2 dir args display t0 t1
  dir=$(mktemp -d "$scratch/run.XXXXXX")
  case $screen in
    splash) args=() ;;
    menu) args=(--tap 60:270,500) ;;
    drive) args=(--level 89 --autoplay) ;;
    *) echo "screen_cpu: no screen $screen" >&2; exit 1 ;;
  esac
  # A display of its own: Xvfb picks a free number and writes it to the pipe.
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 10 display <&"$fd" || { echo "screen_cpu: Xvfb did not start" >&2; exit 1; }
  exec {fd}<&-
  DISPLAY=":$display" LP_NUM_THREADS=2 "$bin" --data-dir "$dir/data" --mute --size 540x960 --seed 3 "${args[@]}" \
    >"$dir/log" 2>&1 &
  game=$!
  sleep "$settle"
  kill -0 "$game" 2>/dev/null || { echo "screen_cpu: the game ended early:" >&2; cat "$dir/log" >&2; exit 1; }
  t0=$(cpu_ticks "$game")
  sleep "$seconds"
  t1=$(cpu_ticks "$game")
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  awk -v d=$((t1 - t0)) -v hz="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f\n", 100 * d / hz / s }'
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A share
games=("$bin")
[ -z "$base" ] || games=("$base" "$bin")
for ((r = 0; r < runs; ++r)); do
  for s in $screens; do
    for g in "${games[@]}"; do
      share[$g,$s]+="$(run "$g" "$s") "
    done
  done
done

echo "CPU of the process, % of one core: utime+stime over ${seconds} s after ${settle} s, LP_NUM_THREADS=2, median of $runs interleaved runs"
for g in "${games[@]}"; do
  line="$g:"
  for s in $screens; do line+=" $s $(median <<<"${share[$g,$s]}") [${share[$g,$s]% }]"; done
  echo "$line"
done
