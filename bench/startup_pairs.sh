#!/usr/bin/env bash
# Whole-process start-up of two builds of the viewer side by side, in pairs that alternate which
# build starts first, on a display of its own: exec to the first painted frame, and to the map
# with its trains (the next frame), in wall-clock and processor time (all threads).
# Usage: bench/startup_pairs.sh BEFORE_APP AFTER_APP [PAIRS] [DISPLAY_NUMBER]  (21 pairs, :99)
# Prints every pair, the medians and the medians of the pairs' ratios (after / before), and the
# load average before and after: under a shared machine's load the processor times and the
# pairs' ratios say more than the wall clock.
set -euo pipefail
before="$(realpath "$1")"
after="$(realpath "$2")"
pairs="${3:-21}"
display=":${4:-99}"
bin="$(realpath "$(dirname "${BASH_SOURCE[0]}")/../build/bench")"
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$display" XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

# "FIRST_MS MAP_MS FIRST_CPU_MS MAP_CPU_MS" of one start. A run whose first frame already showed
# the map (no next frame) has the map at the first frame.
start() {
  read -r _ first _ map _ cpu_first cpu_map < <("$bin/first_frame_watch" 8000 "$1")
  [ "$map" != -1.0 ] || map=$first cpu_map=$cpu_first
  echo "$first $map $cpu_first $cpu_map"
}
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
names=("first frame, wall" "map shown, wall" "first frame, cpu" "map shown, cpu")
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -a B A R
for ((i = 0; i < pairs; i++)); do
  if ((i % 2)); then
    read -r -a b < <(start "$before")
    read -r -a a < <(start "$after")
  else
    read -r -a a < <(start "$after")
    read -r -a b < <(start "$before")
  fi
  line="pair $((i + 1)):"
  for k in 0 1 2 3; do
    r=$(awk -v a="${a[k]}" -v b="${b[k]}" 'BEGIN {printf (a > 0 && b > 0) ? "%.3f" : "-", a / (b > 0 ? b : 1)}')
    B[k * 1000 + i]=${b[k]} A[k * 1000 + i]=${a[k]} R[k * 1000 + i]=$r
    line+=" ${b[k]}/${a[k]} ($r)"
  done
  echo "$line"
done
for k in 0 1 2 3; do
  bs=() as=() rs=()
  for ((i = 0; i < pairs; i++)); do
    bs+=("${B[k * 1000 + i]}") as+=("${A[k * 1000 + i]}")
    [ "${R[k * 1000 + i]}" = - ] || rs+=("${R[k * 1000 + i]}")
  done
  printf '%-19s before %8s ms, after %8s ms, median pair ratio %s (%d pairs)\n' "${names[k]}:" \
    "$(median "${bs[@]}")" "$(median "${as[@]}")" "$(median "${rs[@]}")" "${#rs[@]}"
done
echo "load average: $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after"
