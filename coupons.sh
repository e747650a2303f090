#!/usr/bin/env bash
# Builds the studio's coupon service if needed and runs it with the arguments given
# (add NUMBER LEVELS, generate, list, stats, migrate, serve [--listen ADDR:PORT]; see --help).
set -euo pipefail
cd "$(dirname "$0")"
# The service needs none of the game's libraries: its own build folder, configured for it
# alone, and only the packages it builds with.
PACKAGES=(cmake ninja-build g++ pkg-config libsqlite3-dev libpq-dev libcli11-dev libboost-dev)
BUILD_DIR=${COUPONS_BUILD_DIR:-build-coupons}
CMAKE_ARGS=-DQUILLMERE_COUPONS_ONLY=ON
BUILD_TARGET=quillmere-coupons
source scripts/setup.sh
exec "$BUILD_DIR/tools/coupon_service/quillmere-coupons" "$@"
