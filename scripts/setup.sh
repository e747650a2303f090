# Shared set-up of play.sh, test.sh and coupons.sh: installs the missing Debian packages,
# then configures and builds (Release): BUILD_TARGET when set (play.sh: the game alone),
# else everything. Sourced, not run; what it says goes to standard error, so that
# standard output carries only what the game prints.
# A script that builds less (coupons.sh: the coupon service alone) sets PACKAGES and
# CMAKE_ARGS itself before sourcing this; one that needs more sets EXTRA_PACKAGES; one that
# builds by itself sets SETUP_PACKAGES_ONLY=1.
[ -n "${PACKAGES+set}" ] || PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev
  libopenal-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
  libglm-dev libgtest-dev libbenchmark-dev xvfb xauth fonts-dejavu-core fonts-wqy-microhei
  libfontconfig-dev libgl1-mesa-dri libcli11-dev libboost-dev libpq-dev postgresql chromium python3-websocket)
# What a script needs beyond its build (the balance report's Python packages).
[ -z "${EXTRA_PACKAGES+set}" ] || PACKAGES+=("${EXTRA_PACKAGES[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    # A fresh system (a container image) may have no package lists yet: update first.
    {
      echo "Some packages are missing. Install them with:"
      echo "  sudo sh -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'"
      echo "or, as root without sudo:"
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
      echo "then run $(basename "$0") again as yourself."
    } >&2
    exit 1
  fi
fi

# Started with sudo: the packages were root's part. The build and the game belong to the
# user who asked, so that build/ and the saved progress stay theirs; a build folder an
# earlier sudo run left to root is given back first.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ] && id -u "$SUDO_USER" >/dev/null 2>&1; then
  for dir in "${BUILD_DIR:-build}" build-asan; do
    [ -d "$dir" ] && chown -R "$SUDO_USER:$(id -gn "$SUDO_USER")" "$dir"
  done
  echo "Building and running as $SUDO_USER (packages are installed; the rest needs no root)" >&2
  exec runuser -u "$SUDO_USER" -- "$PWD/$(basename "$0")" "$@"
fi

# A build folder configured for this checkout in another place (moved or renamed since)
# cannot build: CMake refuses a cache made for another source folder. Configure afresh.
fresh_build_dir() {
  local dir=$1 cached
  [ -f "$dir/CMakeCache.txt" ] || return 0
  cached=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt")
  if [ "$cached" != "$PWD" ] && [ "$cached" != "$(pwd -P)" ]; then
    echo "$dir/ was configured for $cached; configuring it afresh for $PWD" >&2
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles" "$dir/build.ninja"
  fi
}

# A script that builds by itself (web.sh) takes the packages and the helpers above alone.
[ "${SETUP_PACKAGES_ONLY:-}" = 1 ] && return 0

BUILD_DIR=${BUILD_DIR:-build}
fresh_build_dir "$BUILD_DIR"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >&2
fi
# Build output goes to standard error, so that what the game prints stays on standard
# output. The lines of a build that had nothing to do are dropped, so that with a built
# game what it prints is all there is.
cmake --build "$BUILD_DIR" ${BUILD_TARGET:+--target "$BUILD_TARGET"} 2>&1 |
  { grep -v -E '^(ninja: no work to do\.|\[0/[0-9]+\] Re-checking globbed directories\.\.\.)$' || true; } >&2
