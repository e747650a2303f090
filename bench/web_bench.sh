#!/usr/bin/env bash
# The web build in headless chromium: bytes downloaded (wasm, js, data; gzip too), time from
# navigation to the first drawn frame, frames per second of a championship run at 412x915
# with device pixel ratio 1 and 2.625, the wasm heap's peak; medians of 5 runs.
#
#   bench/web_bench.sh [RUNS]        (builds the web version and the coupon service first)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TARGET=quillmere-coupons
source scripts/setup.sh
./web.sh --build-only >&2
exec /usr/bin/python3 -B bench/web_bench.py build-web "$BUILD_DIR/tools/coupon_service/quillmere-coupons" "${1:-5}"
