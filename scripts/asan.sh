#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer (plus fuzzing
# coverage), runs the whole test suite, then each fuzz target for a short time.
#   scripts/asan.sh            suite + fuzz targets for FUZZ_SECONDS (default 15) each
#   FUZZ_SECONDS=3600 scripts/asan.sh fuzz   only the fuzz targets, longer
set -euo pipefail
cd "$(dirname "$0")/.."
# Rebuilds are much faster through ccache where it is installed.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
what="${1:-all}"
# The flags, the build folder (build-asan) and the sanitizers' options for the tests are the preset "asan"
# in CMakePresets.json; scripts/fuzz.sh sets the same options for the fuzz targets.
cmake --preset asan "${launcher[@]}" >/dev/null
cmake --build --preset asan
export QT_QPA_PLATFORM=offscreen
if [ "$what" = all ]; then
  ctest --preset asan
fi
scripts/fuzz.sh build-asan "${FUZZ_SECONDS:-15}"
