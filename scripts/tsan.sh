#!/usr/bin/env bash
# Builds the link tests with ThreadSanitizer (clang) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
# Rebuilds are much faster through ccache where it is installed.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The flags, the build folder (build-tsan) and TSAN_OPTIONS are the preset "tsan" in CMakePresets.json.
cmake --preset tsan "${launcher[@]}" >/dev/null
cmake --build --preset tsan
ctest --preset tsan
