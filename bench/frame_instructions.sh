#!/usr/bin/env bash
# Instructions per frame of the championship run, counted by callgrind, so that two builds
# can be compared on a busy machine where wall times wander: Engine::Step and, inside it,
# Bullet's stepSimulation. Per frame = (run of LONG frames - run of SHORT frames) / the
# difference, which leaves start-up out. With BASE=path/to/other/quillmere both are counted.
#
#   bench/frame_instructions.sh [path/to/quillmere]     SHORT=1000 LONG=3000 SEED=2
set -euo pipefail
bin=${1:-build/app/quillmere}
base=${BASE:-}
short=${SHORT:-1000}
long=${LONG:-3000}
seed=${SEED:-2}
command -v valgrind >/dev/null || { echo "frame_instructions: valgrind is missing" >&2; exit 1; }
[ -x "$bin" ] || { echo "frame_instructions: no game at $bin (build it first)" >&2; exit 1; }
[ -z "$base" ] || [ -x "$base" ] || { echo "frame_instructions: no game at $base" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Inclusive instructions of function $2 in callgrind file $1.
inclusive() {
  callgrind_annotate --inclusive=yes "$1" 2>/dev/null |
    awk -v f="$2" 'index($0, f) { gsub(",", "", $1); print $1; exit }'
}

# Prints "step bullet" instructions for game $1 over $2 frames.
count() {
  local out=$dir/cg.$RANDOM
  XDG_DATA_HOME=$dir/data.$RANDOM valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='engine::Engine::Step()' \
    "$1" --headless --level 89 --autoplay --seed "$seed" --frames "$2" --mute \
    >/dev/null 2>&1
  echo "$(inclusive "$out" 'engine::Engine::Step()') $(inclusive "$out" 'btDiscreteDynamicsWorld::stepSimulation')"
}

report() {
  local game=$1 s1 b1 s2 b2
  read -r s1 b1 <<<"$(count "$game" "$short")"
  read -r s2 b2 <<<"$(count "$game" "$long")"
  awk -v g="$game" -v s1="$s1" -v b1="$b1" -v s2="$s2" -v b2="$b2" -v n=$((long - short)) 'BEGIN {
    step = (s2 - s1) / n; bullet = (b2 - b1) / n
    printf "%s: Engine::Step %.2fk, Bullet stepSimulation %.2fk, rest %.2fk instructions per frame, frame/Bullet %.3f\n",
      g, step / 1000, bullet / 1000, (step - bullet) / 1000, step / bullet }'
}

report "$bin"
[ -z "$base" ] || report "$base"
