#!/usr/bin/env bash
# The window against vktctl (bench/gui_bench.cpp), once offscreen and once on an X server (Xvfb, xcb).
# Usage: bench/gui_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-15}
bench=$build/bench/gui_bench
[ -x "$bench" ] || { echo "build the gui_bench target first ($bench)" >&2; exit 2; }

echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$bench" "$rounds"

echo "== Xvfb (xcb)"
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (Debian package xvfb)" >&2; exit 2; }
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$bench" "$rounds"
