#!/usr/bin/env bash
# scripts/windows.sh [--test]: builds vktlink.exe, vktctl.exe and vktsim.exe for 64-bit Windows with MinGW-w64
# and packs them as build-windows/vktlink-VERSION-win64.zip and vktlink-VERSION-setup.exe, with their SHA256SUMS
# beside them. With --test it then runs the Windows programs' tests under Wine.
#
# Qt (qtbase), FFTW and GoogleTest are cross-built once from Debian's source packages and kept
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
    googletest librsvg2-bin xvfb xauth openbox xdotool imagemagick)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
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
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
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
    -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
}

build_fftw() {
  [ -f "$(stamp fftw)" ] && return 0
  local src
  src=$(fetch_source fftw3)
  log "building FFTW for Windows (from $(basename "$src"))"
  rm -rf "$WORK/fftw" && mkdir -p "$WORK/fftw"
  (cd "$WORK/fftw" && "$src/configure" -q --host=x86_64-w64-mingw32 --prefix="$PREFIX" \
     CC=x86_64-w64-mingw32-gcc-posix --disable-shared --enable-static --disable-fortran --enable-sse2 --enable-avx --with-our-malloc \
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

VERSION=$(sed -n 's/^project(vktlink VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DIST=$BUILD/dist/vktlink-$VERSION-win64

# The icon as pictures (Qt's SVG module is not built for Windows) and as the program file's icon.
render_icon() {
  local dir=$BUILD/icon
  [ "$dir/vktlink.ico" -nt data/vktlink.svg ] && return 0
  mkdir -p "$dir"
  local pngs=()
  for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w $size -h $size data/vktlink.svg -o "$dir/vktlink-$size.png"
    pngs+=("$dir/vktlink-$size.png")
  done
  convert "${pngs[@]}" "$dir/vktlink.ico"
}

build_project() {
  log "building vktlink for Windows"
  PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR= \
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -Wno-dev \
      -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$PREFIX" \
      -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DVKT_BUILD_BENCH=OFF -DVKT_BUILD_TESTS=$([ $TEST = 1 ] && echo ON || echo OFF) -DVKT_ICON_DIR="$BUILD/icon" \
      -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
  nice cmake --build "$BUILD" -j "$JOBS"
}

# The programs with what they load: Qt's libraries and plugins, the MinGW runtime, Qt's translations.
deploy() {
  log "gathering $DIST"
  rm -rf "$DIST" && mkdir -p "$DIST"
  cp "$BUILD"/vktlink.exe "$BUILD"/vktctl.exe "$BUILD"/vktsim.exe "$BUILD/icon/vktlink.ico" "$DIST/"
  for lib in Core Gui Widgets Network; do cp "$PREFIX/bin/Qt6$lib.dll" "$DIST/"; done
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)" "$DIST/"
  done
  local plugins=$PREFIX/plugins
  mkdir -p "$DIST/plugins"
  for dir in platforms styles imageformats; do
    [ -d "$plugins/$dir" ] || continue
    mkdir -p "$DIST/plugins/$dir"
    find "$plugins/$dir" -name '*.dll' ! -name '*d.dll' -exec cp {} "$DIST/plugins/$dir/" \;
  done
  # Only the platform the window needs.
  find "$DIST/plugins/platforms" -name '*.dll' ! -name qwindows.dll -delete
  mkdir -p "$DIST/translations"
  cp /usr/share/qt6/translations/qtbase_de.qm /usr/share/qt6/translations/qtbase_en.qm "$DIST/translations/"
  printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' >"$DIST/qt.conf"
  x86_64-w64-mingw32-strip --strip-unneeded "$DIST"/*.exe "$DIST"/*.dll "$DIST"/plugins/*/*.dll
  # The README, the licences and where the sources of what is shipped come from.
  cp README.md "$DIST/README.md"
  mkdir -p "$DIST/LICENSES"
  local qtsrc fftwsrc
  qtsrc=$(fetch_source qt6-base) fftwsrc=$(fetch_source fftw3)
  cp "$qtsrc/LICENSES/LGPL-3.0-only.txt" "$qtsrc/LICENSES/GPL-2.0-only.txt" "$qtsrc/LICENSES/GPL-3.0-only.txt" \
     "$DIST/LICENSES/" 2>/dev/null || cp "$qtsrc"/LICENSE.* "$DIST/LICENSES/"
  cp "$qtsrc/debian/copyright" "$DIST/LICENSES/qtbase-copyright.txt"
  cp "$fftwsrc/COPYING" "$DIST/LICENSES/FFTW-COPYING.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$DIST/LICENSES/mingw-gcc-runtime-copyright.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$DIST/LICENSES/mingw-w64-copyright.txt"
  cat >"$DIST/LICENSES/README.txt" <<TEXT
vktlink $VERSION for 64-bit Windows

This folder holds vktlink (the window), vktctl (the same operations in a console) and vktsim (a receiver
emulator for trying the programs without a receiver), with the libraries they load.

Third-party parts and their licences:
- Qt $(basename "$qtsrc" | sed 's/qt6-base-//; s/+dfsg//') (Qt6Core, Qt6Gui, Qt6Widgets, Qt6Network and the plugins in plugins/), under the
  GNU LGPL version 3 (LGPL-3.0-only.txt), dynamically linked: you may replace these DLLs with your own build
  of the same Qt version. Built from Debian's source package $(basename "$qtsrc")
  (https://sources.debian.org/src/qt6-base/, also https://download.qt.io/archive/qt/) with Debian's MinGW-w64
  compiler, configured by scripts/windows.sh of vktlink's sources.
- FFTW $(basename "$fftwsrc" | sed 's/fftw3-//') (spectrograms), under the GNU GPL version 2 or later (FFTW-COPYING.txt), built
  into the programs from Debian's source package fftw3 (https://sources.debian.org/src/fftw3/, http://fftw.org/).
- The GCC and MinGW-w64 runtime libraries (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll), under
  the GPL with the GCC runtime library exception and the MinGW-w64 licences (mingw-*-copyright.txt).
TEXT
  sed -i 's/$/\r/' "$DIST/LICENSES/README.txt"
}

package_zip() {
  local zip=$BUILD/vktlink-$VERSION-win64.zip
  rm -f "$zip"
  (cd "$(dirname "$DIST")" && zip -qr9 "$zip" "$(basename "$DIST")")
  log "$(basename "$zip"): $(du -h "$zip" | cut -f1)"
}

package_installer() {
  local setup=$BUILD/vktlink-$VERSION-setup.exe
  # The files it installs, and the same list for the uninstaller (files first, then folders deepest first).
  local install=$BUILD/dist/install-files.nsh uninstall=$BUILD/dist/uninstall-files.nsh
  : >"$install"
  : >"$uninstall"
  (cd "$DIST" && find . -type d | sed 's|^\./\{0,1\}||' | sort) | while read -r d; do
    local win=${d//\//\\}
    echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >>"$install"
    (cd "$DIST/$d" && find . -maxdepth 1 -type f | sed 's|^\./||' | sort) | while read -r f; do
      echo "File \"${DIST}/${d:+$d/}$f\"" >>"$install"
      echo "Delete /REBOOTOK \"\$INSTDIR\\${win:+$win\\}$f\"" >>"$uninstall"
    done
  done
  (cd "$DIST" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r d; do
    echo "RMDir \"\$INSTDIR\\${d//\//\\}\"" >>"$uninstall"
  done
  makensis -V2 -DVERSION="$VERSION" -DDIST="$DIST" -DOUTFILE="$setup" scripts/windows/installer.nsi
  log "$(basename "$setup"): $(du -h "$setup" | cut -f1)"
}

# The packages' checksums beside them, for checking a download (README, "On Windows").
write_checksums() {
  (cd "$BUILD" && sha256sum "vktlink-$VERSION-win64.zip" "vktlink-$VERSION-setup.exe" >SHA256SUMS)
  log "SHA256SUMS: $(tr '\n' ' ' <"$BUILD/SHA256SUMS")"
}

# Read whole before it runs (a braced block): editing the script during a run changes nothing.
{
install_packages
enable_deb_src
build_qt
build_fftw
[ $TEST = 1 ] && build_gtest
render_icon
build_project
deploy
package_zip
package_installer
write_checksums
[ $TEST = 1 ] && "$ROOT/scripts/windows/test.sh" "$BUILD" "$DIST"
log "done"
exit 0
}
