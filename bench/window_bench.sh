#!/usr/bin/env bash
# The game in a real window under Xvfb (Mesa llvmpipe with two raster threads): the
# championship driven by the bot at 540x960, silent. Frames are not paced to the game's
# 50 per second (QUILLMERE_UNCAPPED=1), so the rate is the machine's ceiling.
# Reports frames per second, the time from launch to the first drawn frame and the peak
# resident memory of the game process. PACED=1 adds a run at the game's own pacing.
#
#   bench/window_bench.sh [path/to/quillmere]     FRAMES=1500 by default
set -euo pipefail
bin=${1:-build/app/quillmere}
frames=${FRAMES:-1500}
for tool in xvfb-run /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is missing" >&2; exit 1; }
done
[ -x "$bin" ] || { echo "window_bench: no game at $bin (build it first)" >&2; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# One run; prints "fps first_frame_ms peak_kb" from the game's --stats line and time's %M.
run() {
  : >"$log"
  if ! env "$@" LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24" \
      /usr/bin/time -f "peak_rss_kb %M" -o "$log" -a \
      "$bin" --level 89 --autoplay --frames "$frames" --mute --size 540x960 --seed 3 --stats \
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

report() {
  read -r fps ms kb <<<"$2"
  awk -v what="$1" -v f="$frames" -v fps="$fps" -v ms="$ms" -v kb="$kb" 'BEGIN {
    printf "%s: %d frames at 540x960, %s frames per second, first frame %s ms after launch, peak RSS %.1f MB\n",
           what, f, fps, ms, kb / 1024 }'
}

echo "cores: $(nproc) (llvmpipe limited to 2 raster threads)"
report "window, uncapped" "$(run QUILLMERE_UNCAPPED=1)"
if [ "${PACED:-0}" = 1 ]; then
  report "window, paced" "$(run QUILLMERE_UNCAPPED=0)"
fi
