#!/usr/bin/env bash
# The web build: installs the toolchain and a browser with apt, builds SDL2 and Bullet for
# WebAssembly from Debian's own source packages (once, into a cache outside the tree), then
# builds the game into build/web/ as lightstroke.html + .js + .wasm + .data.
#
#   scripts/web.sh            set up and build the page
#   scripts/web.sh serve      ... then serve it on http://127.0.0.1:8080/lightstroke.html
#   scripts/web.sh test       ... then run the browser smoke test (headless Chromium)
#
# LS_WEB_CACHE (default ~/.cache/lightstroke-web) holds the wasm builds of SDL2 and Bullet, the
# private apt state that fetched their sources, and the test's npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
action="${1:-build}"
cache="${LS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lightstroke-web}"
jobs="${LS_WEB_JOBS:-$(nproc)}"
sdl_version="2.26.5+dfsg-1"
bullet_version="3.24+dfsg-2"

fail() {
  echo "web: $*" >&2
  exit 1
}

step() { echo "web: $*"; }

scripts/install-deps.sh --web || fail "installing the web packages with apt failed"
command -v emcmake >/dev/null || fail "emcmake is missing after installing Debian's emscripten"

# Emscripten's JavaScript tools load Debian's node modules (node-acorn …), which a node from
# elsewhere does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

sysroot="$cache/sysroot"
mkdir -p "$cache"

# --- sources through a private apt configuration (the system's sources are left as they are)
apt_private() {
  local dir="$cache/apt"
  mkdir -p "$dir/lists/partial" "$dir/archives/partial" "$dir/parts"
  # The Debian entries of the system's sources, as source entries.
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      awk -v RS= -v ORS='\n\n' '/debian-archive-keyring|debian\.org/' "$f" | sed 's/^Types:.*/Types: deb-src/'
    done
  } >"$dir/parts/debian-src.sources"
  {
    [ -e /etc/apt/sources.list ] && grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' || true
  } >"$dir/sources.list"
  apt-get -q -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts" \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache::Archives="$dir/archives" \
    -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" -o Debug::NoLocking=1 "$@"
}

fetch_source() {  # package version dir
  local pkg="$1" version="$2" dest="$3"
  [ -d "$dest" ] && return 0
  step "fetching the $pkg $version source package"
  if [ ! -e "$cache/apt/updated" ]; then
    apt_private update >"$cache/apt-update.log" 2>&1 ||
      fail "apt-get update of the private source list failed (see $cache/apt-update.log)"
    touch "$cache/apt/updated"
  fi
  local work="$cache/src/$pkg.tmp"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt_private source "$pkg=$version") >"$cache/apt-source-$pkg.log" 2>&1 ||
    fail "apt-get source $pkg=$version failed (see $cache/apt-source-$pkg.log)"
  local tree
  tree="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)"
  [ -n "$tree" ] || fail "apt-get source $pkg gave no source tree"
  mv "$tree" "$dest"
  rm -rf "$work"
}

# Builds a fetched source package for wasm into the sysroot, once per version (a stamp marks it).
#   build_for_wasm NAME PACKAGE VERSION INSTALL [TARGET...] -- [CMAKE OPTION...]
# Without targets everything is built; INSTALL is called with the build folder.
build_for_wasm() {
  local name="$1" pkg="$2" version="$3" install="$4"
  shift 4
  local targets=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    targets+=(--target "$1")
    shift
  done
  [ "$#" -gt 0 ] && shift
  local stamp="$sysroot/.$name-$version" build="$cache/build/$name" log="$cache/$name"
  [ -e "$stamp" ] && return 0
  fetch_source "$pkg" "$version" "$cache/src/$name"
  step "building $name for wasm"
  rm -rf "$build"
  emcmake cmake -S "$cache/src/$name" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2" -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DCMAKE_INSTALL_PREFIX="$sysroot" "$@" \
    >"$log-configure.log" 2>&1 || fail "configuring $name for wasm failed (see $log-configure.log)"
  cmake --build "$build" -j "$jobs" "${targets[@]}" >"$log-build.log" 2>&1 &&
    "$install" "$build" >>"$log-build.log" 2>&1 ||
    fail "building $name for wasm failed (see $log-build.log)"
  rm -rf "$build"
  touch "$stamp"
}

install_sdl() { cmake --install "$1"; }

# Only the three libraries the game links are built, so they are copied in by hand.
install_bullet() {
  mkdir -p "$sysroot/lib" "$sysroot/include/bullet" &&
    find "$1" -name 'lib*.a' -exec cp {} "$sysroot/lib/" \; &&
    (cd "$cache/src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$sysroot/include/bullet/" \;)
}

# Header-only libraries come from the Debian packages the desktop build uses.
copy_headers() {
  mkdir -p "$sysroot/include"
  for d in nlohmann fmt stb; do
    [ -d "/usr/include/$d" ] || fail "/usr/include/$d is missing (scripts/install-deps.sh installs it)"
    rm -rf "$sysroot/include/$d" && cp -r "/usr/include/$d" "$sysroot/include/$d"
  done
}

# No threads: the page must run without cross-origin isolation.
build_for_wasm sdl2 libsdl2 "$sdl_version" install_sdl -- \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
# Single precision, as the desktop build links it.
build_for_wasm bullet bullet "$bullet_version" install_bullet BulletDynamics BulletCollision LinearMath -- \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON
copy_headers

step "building the page"
LS_WEB_SYSROOT="$sysroot" cmake --preset web >"$cache/game-configure.log" 2>&1 ||
  { cat "$cache/game-configure.log" >&2; fail "configuring the web preset failed"; }
cmake --build --preset web -j "$jobs" --target lightstroke || fail "building the page failed"
for f in lightstroke.html lightstroke.js lightstroke.wasm lightstroke.data; do
  [ -s "build/web/$f" ] || fail "build/web/$f was not made"
done
step "$(du -cb build/web/lightstroke.{js,wasm,data} | tail -1 | cut -f1) bytes of .js + .wasm + .data in build/web/"

case "$action" in
  build) ;;
  serve)
    step "serving http://127.0.0.1:8080/lightstroke.html (Ctrl-C stops)"
    exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web
    ;;
  test)
    npm_dir="$cache/npm"
    if [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
      step "installing puppeteer-core from npm"
      mkdir -p "$npm_dir"
      (cd "$npm_dir" && npm install --no-audit --no-fund --silent puppeteer-core@22) >"$cache/npm.log" 2>&1 ||
        fail "npm install puppeteer-core failed (see $cache/npm.log)"
    fi
    NODE_PATH="$npm_dir/node_modules:$NODE_PATH" node "$root/tests/web/smoke.cjs" "$root/build/web" ||
      fail "the browser smoke test failed"
    ;;
  *) fail "unknown action '$action' (build, serve or test)" ;;
esac
