#!/usr/bin/env bash
# scripts/screenshots.sh [OUT_DIR]: pictures of the three visible pages, the live screen and the History for
# the README, taken from the real program against its built-in demo receiver on a virtual X server (Xvfb).
#
# vktlink itself drives the pages (hidden option --screenshots): it waits for the status probe, runs a
# scan, the live screen and another scan, and loads the recording list through the same handlers as the
# buttons, and grabs the window when each operation has ended (the live screen while it runs). That needs no window manager, no clicking at coordinates and no guessed delays.
#
# BUILD_DIR (default build) is configured and brought up to date first.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
build=${BUILD_DIR:-build}

command -v xvfb-run >/dev/null || scripts/deps.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vktlink
vktlink=$(realpath "$build/vktlink")

# The Recorder page copies into the user's Music folder on a first start from a desktop entry: the run gets a
# home of its own with one (so nothing reaches the real home), in a place whose neighbours look alike on every
# machine. A fixed name keeps the pictures the same from run to run. The script removes only what it made.
base="${SCREENSHOT_TMPDIR:-/var/tmp}"
tmp=$(mktemp -d)  # not beside the demo folder: the folder tree would show it
work=""
trap 'rm -rf -- "$tmp" ${work:+"$work"}' EXIT
mkdir -p "$out"

# shoot LANG DIR: the three pages in one language.
shoot() {
  work="$base/vktlink-demo"
  if ! mkdir "$work" 2>/dev/null; then work=$(mktemp -d "$base/vktlink-demo.XXXXXX"); fi
  mkdir -p "$work/Music" "$work/Documents" "$work/.config"
  printf 'XDG_MUSIC_DIR="$HOME/Music"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n' >"$work/.config/user-dirs.dirs"
  # A fixed screen and scale factor, so the pictures do not depend on the machine's settings; no terminal on
  # its input, as from a desktop entry; xvfb-run takes a free display (-a) and ends its own server.
  (cd "$work" && env -u VKT_HOST -u VKT_PORT -u QT_SCALE_FACTOR -u XDG_MUSIC_DIR -u XDG_DOCUMENTS_DIR \
    HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" XDG_CACHE_HOME="$work/.cache" \
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$vktlink" --lang "$1" --demo --screenshots "$2" \
    </dev/null)
  rm -rf -- "$work"
  work=""
}

# English for the README's pages, and the Recorder page once more in German.
shoot en "$out"
shoot de "$tmp"
cp "$tmp/recorder.png" "$out/recorder-de.png"
ls -l "$out"/*.png
