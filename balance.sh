#!/usr/bin/env bash
# Builds the game if needed and writes the balance report: the bot at several skills over
# every level and the championship (see --help; the README's "Balance" section).
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
BUILD_TARGET=quillmere
EXTRA_PACKAGES=(python3-matplotlib python3-tqdm)
source scripts/setup.sh
top=$PWD
game="$(cd "$BUILD_DIR/app" && pwd)/quillmere"
# Paths on the command line are the caller's.
cd "$caller"
# Debian's own python: the one with the packages above.
exec /usr/bin/python3 "$top/tools/balance/balance.py" --game "$game" "$@"
