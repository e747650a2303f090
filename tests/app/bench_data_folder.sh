#!/bin/sh
# The window bench plays in data folders of its own: the player's save folder stays as it
# was, and the scratch folder goes when the bench ends. Usage: bench_data_folder.sh BENCH GAME WORKDIR
set -u
bench=$1; game=$2; dir=$3
rm -rf "$dir"; mkdir -p "$dir/home" "$dir/tmp"
env -u XDG_DATA_HOME HOME="$dir/home" TMPDIR="$dir/tmp" RUNS=1 FRAMES=5 "$bench" "$game" >"$dir/out" 2>&1 ||
    { echo "the bench failed:"; cat "$dir/out"; exit 1; }
cat "$dir/out"
saves="$dir/home/.local/share/quillmere"
[ ! -e "$saves" ] || { echo "the bench wrote into the player's folder:"; ls -R "$saves"; exit 1; }
[ -z "$(ls -A "$dir/tmp")" ] || { echo "scratch left behind:"; ls -A "$dir/tmp"; exit 1; }
