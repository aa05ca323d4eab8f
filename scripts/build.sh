#!/usr/bin/env bash
# scripts/build.sh [TARGET...]: configures and builds into build/ (Release with debug info): the targets
# named, or everything.
set -euo pipefail
cd "$(dirname "$0")/.."
# Rebuilds are much faster through ccache where it is installed.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The preset "default" in CMakePresets.json.
cmake --preset default "${launcher[@]}" >/dev/null
cmake --build --preset default ${1:+--target "$@"}
