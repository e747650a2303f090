#!/usr/bin/env bash
# Builds the game for a phone's browser into build-web/ and serves the page.
#   ./web.sh                         build, then serve on 127.0.0.1:8080
#   ./web.sh --listen 0.0.0.0:8080   serve to the network (open http://THIS-MACHINE:8080/ on a phone)
#   ./web.sh --build-only            build, do not serve
# It installs what it needs as play.sh does; the libraries are compiled once from Debian's
# source packages into ~/.cache/quillmere-web (or $QUILLMERE_WEB_CACHE).
set -euo pipefail
cd "$(dirname "$0")"
listen=127.0.0.1:8080
serve=1
while [ $# -gt 0 ]; do
  case $1 in
    --listen)
      [ $# -ge 2 ] || { echo "web.sh: --listen needs ADDRESS:PORT" >&2; exit 2; }
      listen=$2
      shift 2
      ;;
    --listen=*) listen=${1#--listen=}; shift ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $(printf '%q' "${1:0:60}"); see --help" >&2; exit 2 ;;
  esac
done
if ! [[ $listen =~ ^([0-9]{1,3}(\.[0-9]{1,3}){3}|localhost|\[[0-9a-fA-F:]+\]):([0-9]{1,5})$ ]] ||
  [ "${BASH_REMATCH[3]}" -lt 1 ] || [ "${BASH_REMATCH[3]}" -gt 65535 ]; then
  echo "web.sh: --listen $(printf '%q' "${listen:0:60}") is not ADDRESS:PORT (such as 127.0.0.1:8080)" >&2
  exit 2
fi

# Debian's Emscripten (its optimiser needs node-acorn), the font sources and their cutter,
# the tools that unpack the libraries' source packages; Chromium for the browser tests.
PACKAGES=(cmake ninja-build g++ make pkg-config dpkg-dev ccache emscripten node-acorn fonttools fonts-dejavu-core
  fonts-noto-cjk nlohmann-json3-dev libglm-dev libcli11-dev python3 chromium python3-websocket)
BUILD_DIR=build-web
SETUP_PACKAGES_ONLY=1
source scripts/setup.sh
export NODE_PATH=/usr/share/nodejs
source scripts/web_libs.sh

# The game's own objects are kept in the same cache (ccache, under Emscripten's clang), so
# a fresh checkout or a fresh build-web/ compiles only what changed. Paths inside this
# checkout count relative to it, so another checkout of the same sources hits as well.
export EM_COMPILER_WRAPPER=ccache CCACHE_DIR="$WEB_CACHE/ccache" CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-2G}

fresh_build_dir build-web
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$(IFS=';'; echo "${WEB_PREFIXES[*]}")" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH >&2
fi
cmake --build build-web --target quillmere_web >&2
echo "The page is in build-web/ (index.html)" >&2
[ "$serve" = 1 ] || exit 0
exec python3 web/serve.py --listen "$listen" --root build-web
