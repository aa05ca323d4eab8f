#!/usr/bin/env bash
# scripts/fuzz.sh BUILD_DIR SECONDS: runs every fuzz target for SECONDS from its checked-in seeds.
# Fails when any target finds a crash; the finding is kept in fuzz-findings/.
set -uo pipefail
cd "$(dirname "$0")/.."
build="$1"; secs="$2"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
fail=0
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin"); name=${name#fuzz_}
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  mkdir -p fuzz-findings
  "$bin" -max_total_time="$secs" -max_len=9000 -print_final_stats=1 -artifact_prefix="fuzz-findings/$name-" \
    "$work" >"$work.log" 2>&1
  rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work.log" | grep -o '[0-9]*$')
  echo "fuzz $name: ${secs}s, ${execs:-0} executions, exit $rc"
  if [ $rc -ne 0 ]; then tail -40 "$work.log"; fail=1; fi
  rm -rf "$work" "$work.log"
done
exit $fail
