# The game's libraries for the browser, compiled with Emscripten from Debian's source
# packages (Emscripten's own ports would download them, which we cannot and do not want).
# Each library is built once into the cache, in a folder keyed by the package's version and
# the compiler's, so a warm cache costs nothing and a new version builds beside the old.
# Sourced by web.sh after the packages are there; sets WEB_PREFIXES (the install folders).
WEB_CACHE=${QUILLMERE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmere-web}
mkdir -p "$WEB_CACHE"
WEB_JOBS=${WEB_JOBS:-$(nproc)}
EMCC_VERSION=$(emcc -dumpversion 2>/dev/null || echo unknown)

# The sources come from the same Debian mirror the machine already installs from.
web_enable_sources() {
  local list=/etc/apt/sources.list.d/quillmere-src.sources
  [ -f "$list" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "The libraries' sources need a deb-src entry; run once as root: $0" >&2
    exit 1
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$list"
  else
    # The one-line format: each deb line again as deb-src, in a file of that format.
    list=/etc/apt/sources.list.d/quillmere-src.list
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$list"
  fi
  apt-get update -qq >&2
}

web_source_version() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -n1; }

# Unpacks package $1 into $2 (once) and prints the source folder.
web_fetch_source() {
  local pkg=$1 dir=$2
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq --download-only "$pkg" >&2 && dpkg-source --no-check -x ./*.dsc src >&2)
    touch "$dir/.unpacked"
  fi
  echo "$dir/src"
}

# web_lib NAME PACKAGE BUILD_FUNCTION: builds into $WEB_CACHE/NAME-VERSION-emVERSION/prefix.
web_lib() {
  local name=$1 pkg=$2 build=$3 version key src
  version=$(web_source_version "$pkg")
  [ -n "$version" ] || { web_enable_sources; version=$(web_source_version "$pkg"); }
  [ -n "$version" ] || { echo "No Debian source package $pkg" >&2; exit 1; }
  key="$WEB_CACHE/$name-${version//[:~+]/_}-em$EMCC_VERSION"
  WEB_PREFIXES+=("$key/prefix")
  [ -f "$key/.built" ] && return 0
  echo "Building $name $version for the browser (once, into $key)" >&2
  src=$(web_fetch_source "$pkg" "$key/source")
  rm -rf "$key/build" "$key/prefix"
  mkdir -p "$key/build"
  # Each build function chains its steps with &&: set -e does not hold left of ||.
  "$build" "$src" "$key/build" "$key/prefix" >"$key/build.log" 2>&1 || {
    echo "Building $name failed; the log is $key/build.log:" >&2
    tail -n 30 "$key/build.log" >&2
    exit 1
  }
  rm -rf "$key/build"
  touch "$key/.built"
}

# Size over speed, as the page is downloaded; no threads (no cross-origin isolation).
WEB_CFLAGS="-Os"
web_cmake() {  # web_cmake SRC BUILD PREFIX options...
  local src=$1 build=$2 prefix=$3
  shift 3
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_CFLAGS" \
    -DCMAKE_PREFIX_PATH="$(IFS=';'; echo "${WEB_PREFIXES[*]}")" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH \
    -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$build" -j "$WEB_JOBS" &&
    cmake --install "$build"
}

# web_pc PREFIX NAME LIB REQUIRES: a pkg-config file where the library's own build writes none.
web_pc() {
  mkdir -p "$1/lib/pkgconfig" &&
    printf 'prefix=%s\nName: %s\nDescription: %s for the browser\nVersion: 0\nRequires.private: %s\nCflags: -I${prefix}/include -I${prefix}/include/SDL2\nLibs: -L${prefix}/lib -l%s\n' \
      "$1" "$2" "$2" "$4" "$3" >"$1/lib/pkgconfig/$2.pc"
}
web_build_sdl2() {
  web_cmake "$@" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
web_build_freetype() {
  # Only the outlines of our own TrueType/OpenType files: no compressed fonts, no shaping library.
  web_cmake "$@" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
web_prefix() { local p; for p in "${WEB_PREFIXES[@]}"; do [[ $p == */$1-* ]] && echo "$p"; done; }
web_build_sdl2_ttf() {
  local freetype
  freetype=$(web_prefix freetype)
  web_cmake "$@" -DFREETYPE_LIBRARY="$freetype/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$freetype/include/freetype2" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON \
    -DSDL2TTF_BUILD_SHARED_LIBS=OFF && web_pc "$3" SDL2_ttf SDL2_ttf "sdl2 freetype2"
}
web_build_sdl2_image() {
  # PNG alone, read by its built-in reader and written by its built-in writer: no libpng.
  web_cmake "$@" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_INSTALL=ON -DSDL2IMAGE_BUILD_SHARED_LIBS=OFF && web_pc "$3" SDL2_image SDL2_image sdl2
}
web_build_bullet() {
  web_cmake "$@" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
}
web_build_sqlite() {
  # The single-file form is made by the source tree's own native tools, then compiled for
  # the browser; one thread, no loadable extensions, and exclusive locking, under which the
  # write-ahead log keeps its index in memory (the browser's files have no shared memory).
  local src=$1 build=$2 prefix=$3
  (cd "$build" && "$src/configure" --disable-tcl --disable-readline >/dev/null && make -j "$WEB_JOBS" sqlite3.c) &&
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" &&
  emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c "$build/sqlite3.c" -o "$build/sqlite3.o" &&
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o" &&
  cp "$build/sqlite3.h" "$prefix/include/" &&
  printf 'prefix=%s\nName: sqlite3\nDescription: SQLite for the browser\nVersion: %s\nCflags: -I${prefix}/include\nLibs: -L${prefix}/lib -lsqlite3\n' \
    "$prefix" "$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$build/sqlite3.h")" > "$prefix/lib/pkgconfig/sqlite3.pc"
}

WEB_PREFIXES=()
web_lib sdl2 libsdl2 web_build_sdl2
web_lib freetype freetype web_build_freetype
web_lib sdl2_ttf libsdl2-ttf web_build_sdl2_ttf
web_lib sdl2_image libsdl2-image web_build_sdl2_image
web_lib bullet bullet web_build_bullet
web_lib sqlite sqlite3 web_build_sqlite
