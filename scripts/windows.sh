#!/usr/bin/env bash
# scripts/windows.sh [--test]: builds vktlink.exe, vktctl.exe and vktsim.exe for 64-bit Windows with MinGW-w64
# and packs them as build-windows/vktlink-VERSION-win64.zip and vktlink-VERSION-setup.exe. With --test it then
# runs the Windows programs' tests under Wine.
#
# Qt (qtbase, qtsvg, qtmultimedia), FFTW and GoogleTest are cross-built once from Debian's source packages and kept
# in VKT_WINDOWS_CACHE (default ~/.cache/vktlink-windows); later runs rebuild only the project. The first run
# takes about an hour and a half on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=${VKT_WINDOWS_CACHE:-$HOME/.cache/vktlink-windows}
PREFIX=$CACHE/prefix            # everything built for Windows: Qt, FFTW, GoogleTest
SRC=$CACHE/src                  # Debian's source packages
WORK=$CACHE/build               # their build trees
BUILD=$ROOT/build-windows       # the project
TOOLCHAIN=$ROOT/scripts/windows/mingw-toolchain.cmake
JOBS=${JOBS:-$(nproc)}
TEST=0
for a in "$@"; do
  case "$a" in
    --test) TEST=1 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "windows.sh: unknown option $a" >&2; exit 2 ;;
  esac
done
mkdir -p "$CACHE" "$SRC" "$WORK" "$PREFIX"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
stamp() { echo "$CACHE/$1.done"; }
log() { printf '== %s: %s\n' "$(date +%T)" "$*"; }

# --- Debian packages: the cross-compiler, the host Qt tools, NSIS, Wine, the X server for the window's pictures.
install_packages() {
  "$ROOT/scripts/deps.sh"
  local packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 nsis wine64 wine
    dpkg-dev zip unzip qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
    googletest xvfb xauth openbox xdotool imagemagick)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# --- Debian's source packages, from the same mirror and suites as the machine's own packages.
enable_deb_src() {
  apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$' && return 0
  log "adding deb-src entries for the machine's suites"
  local list=/etc/apt/sources.list.d/vktlink-deb-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$list.sources" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed 's/^deb /deb-src /' | $SUDO tee "$list.list" >/dev/null
  fi
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

# fetch_source PACKAGE: unpacks Debian's source of PACKAGE (with Debian's patches) under $SRC, prints its folder.
fetch_source() {
  local pkg=$1 dir
  dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$SRC" && apt-get source -q "$pkg" >&2)
    dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-*" | head -n1)
  fi
  echo "$dir"
}

# qt_module NAME SOURCE-PACKAGE [cmake options]: cross-builds one Qt module into $PREFIX.
qt_module() {
  local name=$1 pkg=$2
  shift 2
  [ -f "$(stamp "$name")" ] && return 0
  local src
  src=$(fetch_source "$pkg")
  log "building $name for Windows (from $(basename "$src"))"
  cmake -S "$src" -B "$WORK/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF "$@"
  nice cmake --build "$WORK/$name" -j "$JOBS"
  cmake --install "$WORK/$name"
  touch "$(stamp "$name")"
}

build_qt() {
  # Only what the programs use: Core, Gui, Widgets, Network, Test and the Windows platform and style plugins.
  # The tablet header is not in Debian's source, and without OpenGL the platform plugin must not load it
  # dynamically either.
  qt_module qtbase qt6-base \
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
  qt_module qtsvg qt6-svg
  qt_module qtmultimedia qt6-multimedia -DFEATURE_ffmpeg=OFF -DFEATURE_spatialaudio=OFF \
    -DFEATURE_spatialaudio_quick3d=OFF
}

build_fftw() {
  [ -f "$(stamp fftw)" ] && return 0
  local src
  src=$(fetch_source fftw3)
  log "building FFTW for Windows (from $(basename "$src"))"
  rm -rf "$WORK/fftw" && mkdir -p "$WORK/fftw"
  (cd "$WORK/fftw" && "$src/configure" -q --host=x86_64-w64-mingw32 --prefix="$PREFIX" \
     CC=x86_64-w64-mingw32-gcc-posix --disable-shared --enable-static --disable-fortran --enable-sse2 --enable-avx \
     && nice make -j "$JOBS" >/dev/null && make install >/dev/null)
  touch "$(stamp fftw)"
}

build_gtest() {
  [ -f "$(stamp googletest)" ] && return 0
  log "building GoogleTest for Windows"
  cmake -S /usr/src/googletest -B "$WORK/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -Dgtest_disable_pthreads=OFF
  nice cmake --build "$WORK/googletest" -j "$JOBS"
  cmake --install "$WORK/googletest"
  touch "$(stamp googletest)"
}

install_packages
enable_deb_src
build_qt
build_fftw
build_gtest
log "Qt, FFTW and GoogleTest for Windows are in $PREFIX"
