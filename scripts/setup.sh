# Shared set-up of play.sh and test.sh: installs the missing Debian packages, then
# configures and builds (Release): BUILD_TARGET when set (play.sh: the game alone),
# else everything. Sourced, not run.
PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev
  libopenal-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
  libglm-dev libgtest-dev libbenchmark-dev xvfb xauth fonts-dejavu-core fonts-wqy-microhei
  libfontconfig-dev libgl1-mesa-dri libcli11-dev libboost-dev)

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
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
# Build output goes to standard error, so that what the game prints stays on standard
# output. The lines of a build that had nothing to do are dropped, so that with a built
# game what it prints is all there is.
cmake --build "$BUILD_DIR" ${BUILD_TARGET:+--target "$BUILD_TARGET"} 2>&1 |
  { grep -v -E '^(ninja: no work to do\.|\[0/[0-9]+\] Re-checking globbed directories\.\.\.)$' || true; } >&2
