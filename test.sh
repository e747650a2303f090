#!/usr/bin/env bash
# Builds everything if needed and runs every test. Tests that draw run under Xvfb
# when there is no display. With CI=true it then builds the sanitizer configuration
# (CMakePresets.json, build-asan/) and runs the headless suites in it as well.
set -euo pipefail
cd "$(dirname "$0")"
# The balance report's tests run its Python program.
EXTRA_PACKAGES=(python3-matplotlib python3-tqdm)
source scripts/setup.sh
jobs=$(nproc)

run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" "$@"
  else
    ctest --output-on-failure -j "$jobs" "$@"
  fi
}

if [ "${CI:-}" != "true" ]; then
  cd "$BUILD_DIR"
  run_ctest "$@"
  exit
fi

(cd "$BUILD_DIR" && run_ctest "$@")
# AddressSanitizer + UndefinedBehaviorSanitizer: every suite but drawing and the long soak.
echo "Sanitizer build (build-asan)" >&2
fresh_build_dir build-asan
[ -f build-asan/build.ninja ] || cmake --preset asan >&2
cmake --build --preset asan -j "$jobs" >&2
ctest --preset asan -j "$jobs" "$@"
