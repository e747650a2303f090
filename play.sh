#!/usr/bin/env bash
# Builds the game if needed and starts it with the options given (see --help).
set -euo pipefail
cd "$(dirname "$0")"
BUILD_TARGET=quillmere
source scripts/setup.sh
exec "$BUILD_DIR/app/quillmere" "$@"
