#!/usr/bin/env bash
# Builds the link tests with ThreadSanitizer (clang) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
# Rebuilds are much faster through ccache where it is installed.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-tsan -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -g -O1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DVKT_BUILD_BENCH=OFF -DVKT_ONLY_LINK_TESTS=ON >/dev/null
cmake --build build-tsan --target test_link
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" \
  build-tsan/tests/test_link
