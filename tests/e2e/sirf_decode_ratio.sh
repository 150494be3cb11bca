#!/usr/bin/env bash
# sirf_decode_ratio.sh OMBREL_DECODE CAPTURE: decodes the same SiRF capture (its bytes
# repeated to a few megabytes) with `ombrel-decode --sirf` and with gpsd's gpsdecode, and
# prints both throughputs and their ratio. The target (ombrel-decode at least 3 times
# gpsdecode) is read from the figures, not asserted; the script fails only when a tool
# cannot run.
set -euo pipefail
decode=$1 capture=$2
command -v gpsdecode >/dev/null || { echo "gpsdecode is missing (gpsd-clients, see scripts/deps)" >&2; exit 1; }
[ -r "$capture" ] || { echo "cannot read $capture" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The capture without its comment lines, repeated.
sed -n '/^[^#]/,$p' "$capture" > "$work/body"
for _ in $(seq 1 16); do cat "$work/body"; done > "$work/stream"
bytes=$(stat -c %s "$work/stream")

# Best of three wall-clock runs, in nanoseconds.
best() {
  local best_ns=0 start end ns
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" < "$work/stream" > "$work/out" 2>/dev/null
    end=$(date +%s%N)
    ns=$((end - start))
    if [ "$best_ns" -eq 0 ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; fi
  done
  echo "$best_ns"
}

ours=$(best "$decode" --sirf -)
ours_lines=$(wc -l < "$work/out")
theirs=$(best gpsdecode)
theirs_lines=$(wc -l < "$work/out")
[ "$ours_lines" -gt 0 ] || { echo "ombrel-decode --sirf printed nothing" >&2; exit 1; }
[ "$theirs_lines" -gt 0 ] || { echo "gpsdecode printed nothing" >&2; exit 1; }

awk -v name="$(basename "$capture")" -v b="$bytes" -v o="$ours" -v t="$theirs" -v ol="$ours_lines" -v tl="$theirs_lines" 'BEGIN {
  printf "input: %.1f MB (%s repeated 16 times)\n", b / 1e6, name
  printf "ombrel-decode --sirf: %8.1f MB/s  (%d JSON lines)\n", b / (o / 1e9) / 1e6, ol
  printf "gpsdecode:            %8.1f MB/s  (%d JSON lines)\n", b / (t / 1e9) / 1e6, tl
  printf "ratio: %.1f (target >= 3)\n", t / o
}'
