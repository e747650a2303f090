#!/usr/bin/env bash
# Builds the studio's coupon service if needed and runs it with the arguments given
# (add NUMBER LEVELS, list, serve [--listen ADDR:PORT]; see --help).
set -euo pipefail
cd "$(dirname "$0")"
BUILD_TARGET=quillmere-coupons
source scripts/setup.sh
exec "$BUILD_DIR/tools/coupon_service/quillmere-coupons" "$@"
