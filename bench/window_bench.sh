#!/usr/bin/env bash
# The game in a real window under Xvfb (Mesa llvmpipe with two raster threads): the
# championship driven by the bot at 540x960, silent. Frames are not paced to the game's
# 50 per second (QUILLMERE_UNCAPPED=1), so the rate is the machine's ceiling.
# Reports the medians of RUNS=5 runs: frames per second, the time from launch to the first
# drawn frame with Mesa's shader cache warm and with it disabled (MESA_SHADER_CACHE_DISABLE),
# and the peak resident memory. PACED=1 adds runs at the game's own pacing. With a second
# game (BASE=path/to/other/quillmere) both are measured, their runs interleaved. Every run
# starts on a fresh data folder of its own under a scratch folder, so no run reads what
# another saved and none touches the player's own progress.
#
#   bench/window_bench.sh [path/to/quillmere]     FRAMES=1500 RUNS=5 by default
set -euo pipefail
bin=${1:-build/app/quillmere}
frames=${FRAMES:-1500}
runs=${RUNS:-5}
base=${BASE:-}
for tool in xvfb-run /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is missing" >&2; exit 1; }
done
[ -x "$bin" ] || { echo "window_bench: no game at $bin (build it first)" >&2; exit 1; }
[ -z "$base" ] || [ -x "$base" ] || { echo "window_bench: no game at $base" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log=$scratch/log

# One run of game $1 with the environment in the rest; prints "fps first_frame_ms peak_kb"
# from the game's --stats line and time's %M.
run() {
  local game=$1
  shift
  : >"$log"
  # Made here, not numbered: each run is called in a subshell.
  local data
  data=$(mktemp -d "$scratch/data.XXXXXX")
  if ! env "$@" LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24" \
      /usr/bin/time -f "peak_rss_kb %M" -o "$log" -a \
      "$game" --data-dir "$data" --level 89 --autoplay --frames "${RUN_FRAMES:-$frames}" --mute --size 540x960 --seed 3 --stats \
      >/dev/null 2>>"$log"; then
    echo "window_bench: the game failed:" >&2
    cat "$log" >&2
    exit 1
  fi
  awk '
    /^stats:/ { for (i = 1; i <= NF; ++i) { if ($i == "frames," ) fps = $(i + 1); if ($i == "frame") ms = $(i + 1) } }
    /^peak_rss_kb/ { kb = $2 }
    END { if (fps == "" || kb == "") exit 1; print fps, ms, kb }' "$log" || {
    echo "window_bench: no stats in the output:" >&2
    cat "$log" >&2
    exit 1
  }
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Measures every game in turn, run by run, so slow phases of a shared machine hit both alike.
declare -A fps warm cold peak paced
games=("$bin")
[ -z "$base" ] || games+=("$base")
for ((r = 0; r < runs; ++r)); do
  for g in "${games[@]}"; do
    read -r f _ k <<<"$(run "$g" QUILLMERE_UNCAPPED=1)"
    fps[$g]+="$f "
    peak[$g]+="$k "
    read -r _ ms _ <<<"$(RUN_FRAMES=5 run "$g" QUILLMERE_UNCAPPED=1)"
    warm[$g]+="$ms "
    read -r _ ms _ <<<"$(RUN_FRAMES=5 run "$g" QUILLMERE_UNCAPPED=1 MESA_SHADER_CACHE_DISABLE=true)"
    cold[$g]+="$ms "
    if [ "${PACED:-0}" = 1 ]; then
      read -r f _ _ <<<"$(run "$g" QUILLMERE_UNCAPPED=0)"
      paced[$g]+="$f "
    fi
  done
done

med() { tr ' ' '\n' <<<"$1" | grep . | median; }
echo "cores: $(nproc) (llvmpipe limited to 2 raster threads); medians of $runs runs"
for g in "${games[@]}"; do
  printf '%s: %d frames at 540x960, uncapped %s frames per second, first frame %s ms (shader cache warm), %s ms (disabled), peak RSS %.1f MB\n' \
    "$g" "$frames" "$(med "${fps[$g]}")" "$(med "${warm[$g]}")" "$(med "${cold[$g]}")" "$(med "${peak[$g]}" | awk '{ print $1 / 1024 }')"
  if [ "${PACED:-0}" = 1 ]; then printf '%s: paced %s frames per second\n' "$g" "$(med "${paced[$g]}")"; fi
done
