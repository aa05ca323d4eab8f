#!/usr/bin/env bash
# Side by side: `vktctl decode` of about 64 MiB of compressed audio against `flac -d` decoding the
# same audio (the decoder's own output, encoded with flac first). Offline, no network.
# Usage: bench/decode_vs_flac.sh [BUILD_DIR] [FLAGS (default 0x04: 16 sub-blocks of 256 bytes)] [MIB]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
flags=${2:-0x04}
mib=${3:-64}
runs=${RUNS:-5}
command -v flac >/dev/null || { echo "flac is not installed (Debian package flac)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_recording" "$work/rec.HEX" "$flags" "$mib"
"$build/vktctl" --quiet decode --flags "$flags" "$work/rec.HEX" -o "$work/ref.wav" >/dev/null
flac --silent -f -o "$work/ref.flac" "$work/ref.wav" 2>/dev/null  # warns of 24 bits in a plain PCM header

# Best of $runs: wall seconds and CPU seconds (user + sys) of one command, to the millisecond.
best() {
  local bw=999999 bc=999999 w c t
  for _ in $(seq "$runs"); do
    t=$( { TIMEFORMAT='%3R %3U %3S'; time "$@" >/dev/null 2>&1; } 2>&1 )
    read -r w c < <(awk '{print $1, $2 + $3}' <<<"$t")
    bw=$(awk -v a="$bw" -v b="$w" 'BEGIN{print (b < a) ? b : a}')
    bc=$(awk -v a="$bc" -v b="$c" 'BEGIN{print (b < a) ? b : a}')
  done
  echo "$bw $bc"
}

read -r vw vc < <(best "$build/vktctl" --quiet decode --flags "$flags" "$work/rec.HEX" -o "$work/ours.wav")
read -r fw fc < <(best flac --silent -d -f -o "$work/flac.wav" "$work/ref.flac")
cmp -s "$work/ours.wav" "$work/ref.wav" || { echo "vktctl decode output differs between runs" >&2; exit 1; }
# flac restores the same samples (its header may differ in size fields' layout).
[ "$(tail -c 1048576 "$work/flac.wav" | md5sum)" = "$(tail -c 1048576 "$work/ours.wav" | md5sum)" ] ||
  { echo "flac did not restore the same samples" >&2; exit 1; }

in=$(stat -c %s "$work/rec.HEX"); wav=$(stat -c %s "$work/ours.wav"); fl=$(stat -c %s "$work/ref.flac")
printf 'input %.1f MiB compressed (flags %s), WAV %.1f MiB, FLAC %.1f MiB\n' \
  "$(echo "$in / 1048576" | bc -l)" "$flags" "$(echo "$wav / 1048576" | bc -l)" "$(echo "$fl / 1048576" | bc -l)"
printf '%-14s %8s %8s %10s\n' "" "wall s" "cpu s" "MB/s in"
printf '%-14s %8.3f %8.3f %10.0f\n' "vktctl decode" "$vw" "$vc" "$(echo "$in / 1000000 / $vw" | bc -l)"
printf '%-14s %8.3f %8.3f\n' "flac -d" "$fw" "$fc"
printf 'ratio vktctl/flac: wall %.3f, cpu %.3f (target <= 0.25)\n' \
  "$(echo "$vw / $fw" | bc -l)" "$(echo "$vc / $fc" | bc -l)"
