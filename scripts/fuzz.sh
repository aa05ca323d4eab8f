#!/usr/bin/env bash
# scripts/fuzz.sh BUILD_DIR SECONDS: runs every fuzz target for SECONDS from its checked-in seeds
# (fuzz/corpus/<target>/). Fails when any target finds a crash; the finding is kept in fuzz-findings/.
# A long run after the sanitizer build:  scripts/fuzz.sh build-asan 600
set -uo pipefail
cd "$(dirname "$0")/.."
build="$1"; secs="$2"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fail=0; found=0
for bin in "$build"/fuzz/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue  # not the build's *_autogen folders
  name=$(basename "$bin"); name=${name#fuzz_}
  # Inputs a little longer than the largest the target reads: a whole ".Mem" file for the slots.
  maxlen=9000
  [ "$name" = slots ] && maxlen=16500
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  mkdir -p fuzz-findings
  "$bin" -max_total_time="$secs" -max_len="$maxlen" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="fuzz-findings/$name-" "$work" >"$work.log" 2>&1
  rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work.log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$work.log" | tail -1 | grep -o '[0-9]*$')
  echo "fuzz $name: ${secs}s, ${execs:-0} executions, coverage ${cov:-?} edges, exit $rc"
  if [ $rc -ne 0 ]; then tail -40 "$work.log"; fail=1; found=$((found + 1)); fi
  rm -rf "$work" "$work.log"
done
[ $found -eq 0 ] || echo "fuzz: $found target(s) found a crash; inputs in fuzz-findings/"
exit $fail
