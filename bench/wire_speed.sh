#!/usr/bin/env bash
# vktctl against the least a client must do, on loopback, against a minimal fast receiver: the C programs
# fastrx.c (receiver) and rawcli.c (client) of the team's perf folder. Whole processes, timed in pairs that
# alternate (vktctl, then the raw client), each figure the median of the pairs' ratios.
#
# Usage: bench/wire_speed.sh [PERF_DIR] [PAIRS]
#   PERF_DIR  the folder with fastrx.c and rawcli.c (default: ../shared/perf beside the checkout, or $VKT_PERF_DIR)
#   PAIRS     pairs per figure (default 15)
# Needs the build (build/vktctl) and gcc. Everything goes into a temporary folder of its own; the receiver
# listens on 127.0.0.1 on a port it picks and is ended at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
perf=${1:-${VKT_PERF_DIR:-$here/../shared/perf}}
pairs=${2:-15}
vktctl=${VKTCTL:-$here/build/vktctl}
[ -f "$perf/fastrx.c" ] && [ -f "$perf/rawcli.c" ] || { echo "no fastrx.c / rawcli.c in $perf" >&2; exit 2; }
[ -x "$vktctl" ] || { echo "build vktctl first ($vktctl)" >&2; exit 2; }

work=$(mktemp -d)
rx=""
cleanup() {
  [ -n "$rx" ] && kill "$rx" 2>/dev/null && wait "$rx" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

gcc -O2 -o "$work/fastrx" "$perf/fastrx.c"
gcc -O2 -o "$work/rawcli" "$perf/rawcli.c"
head -c $((64 * 1024 * 1024)) /dev/urandom >"$work/rec64.HEX"
head -c 1048576 /dev/urandom >"$work/LANDRV.BIN"
mkdir -p "$work/dl"

"$work/fastrx" -p 0 -P "$work/port" -f "$work/rec64.HEX" -n $((64 * 4096)) -l 3 -e 5 -t 3600 >/dev/null 2>&1 &
rx=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port=$(cat "$work/port")
raw="$work/rawcli -p $port"
ctl="$vktctl --host 127.0.0.1 --port $port"

# Microseconds one run of a command takes (its output dropped). A run that fails spoils the figure: it stops
# the bench with its output. $2: the exit code that counts as success (rawcli alone exits 2).
run_us() {
  local want=${2:-0} rc=0 t0 t1
  t0=${EPOCHREALTIME/./}
  $1 >"$work/last.out" 2>&1 || rc=$?
  t1=${EPOCHREALTIME/./}
  if [ "$rc" != "$want" ]; then
    echo "failed (exit $rc): $1" >&2
    cat "$work/last.out" >&2
    exit 1
  fi
  echo $((t1 - t0))
}

# pair NAME A B: PAIRS alternating runs of A and B after one warm-up each; prints the medians and the
# median of the ratios A/B.
pair() {
  local name=$1 a=$2 b=$3 bwant=${4:-0} ta tb
  run_us "$a" >/dev/null
  run_us "$b" "$bwant" >/dev/null
  : >"$work/$name"
  for _ in $(seq "$pairs"); do
    ta=$(run_us "$a")
    tb=$(run_us "$b" "$bwant")
    echo "$ta $tb" >>"$work/$name"
  done
  awk -v name="$name" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2 }
    END { printf "%-28s vktctl %8.1f ms   raw %8.1f ms   ratio %.2f\n", name, median(a, NR) / 1000, median(b, NR) / 1000, median(r, NR) }
  ' "$work/$name"
}

pair "download 64 MiB raw" "$ctl download 0 --raw --overwrite --dir $work/dl" "$raw download-raw $work/raw.out"
pair "download 64 MiB decoded" "$ctl download 0 --overwrite --dir $work/dl" "$raw download-raw $work/raw.out"
pair "update LAN 1 MiB" "$ctl update --target lan $work/LANDRV.BIN" "$raw update-lan $work/LANDRV.BIN"
pair "start-up" "$vktctl --version" "$work/rawcli" 2
pair "scan 800 x 480" "$ctl scan --preset full-wvga -o $work/scan.bmp" "$raw scan 800 480"

# The scan net of both start-ups: the medians less the start-ups' medians.
awk '
  function median(v, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  FNR == 1 { f++ }
  f == 1 { sa[FNR] = $1; sb[FNR] = $2; ns = FNR }
  f == 2 { ua[FNR] = $1; ub[FNR] = $2; nu = FNR }
  END {
    a = median(sa, ns) - median(ua, nu); b = median(sb, ns) - median(ub, nu)
    printf "%-28s vktctl %8.1f ms   raw %8.1f ms   ratio %.2f\n", "scan net of start-ups", a / 1000, b / 1000, a / b
  }
' "$work/scan 800 x 480" "$work/start-up"
