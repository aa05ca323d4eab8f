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
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link -g -O1" -DCMAKE_EXE_LINKER_FLAGS="$san" \
  -DVKT_BUILD_BENCH=OFF -DVKT_BUILD_FUZZ=ON >/dev/null
cmake --build build-asan
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ "$what" = all ]; then
  ctest --test-dir build-asan --output-on-failure -j2
fi
scripts/fuzz.sh build-asan "${FUZZ_SECONDS:-15}"
