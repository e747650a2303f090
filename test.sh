#!/usr/bin/env bash
# Builds everything if needed and runs every test. Tests that draw run under Xvfb
# when there is no display. Then it builds the web version (./web.sh --build-only) and runs
# its tests in headless chromium (label web); QUILLMERE_WEB=off leaves that step out, except
# in CI. With CI=true it then builds the sanitizer configuration (CMakePresets.json,
# build-asan/) and runs the headless suites in it as well.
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

# The browser tests take the cores alone: chromium draws in software.
web_tests() {
  if [ "${QUILLMERE_WEB:-}" = off ] && [ "${CI:-}" != "true" ]; then
    echo "Web build and its browser tests left out (QUILLMERE_WEB=off)" >&2
    return
  fi
  echo "Web build (build-web)" >&2
  ./web.sh --build-only >&2
  (cd "$BUILD_DIR" && QUILLMERE_WEB=on run_ctest -L web "$@")
}

(cd "$BUILD_DIR" && run_ctest -LE web "$@")
web_tests "$@"
[ "${CI:-}" = "true" ] || exit 0
# AddressSanitizer + UndefinedBehaviorSanitizer: every suite but drawing and the long soak.
echo "Sanitizer build (build-asan)" >&2
fresh_build_dir build-asan
[ -f build-asan/build.ninja ] || cmake --preset asan >&2
cmake --build --preset asan -j "$jobs" >&2
ctest --preset asan -j "$jobs" "$@"
