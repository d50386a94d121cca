#!/bin/bash
# Time from exec to the first painted frame: the viewer beside the least Qt program that shows
# the same map full-screen (build/bench/first_frame_floor), on a display of its own, alternating.
# Usage: bench/first_frame.sh [DISPLAY_NUMBER] [RUNS] [APP]   (defaults: 99, 11, build/app/tabikagami)
# Prints the medians of both, their ratio, and the viewer's time to the map with its trains
# (its next frame after the start-up picture).
set -euo pipefail
display=":${1:-99}"
runs="${2:-11}"
app="$(realpath "${3:-build/app/tabikagami}")"
bin="$(realpath "$(dirname "${BASH_SOURCE[0]}")/../build/bench")"
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$display" XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

ours=() floor=() map=()
for ((i = 0; i < runs; i++)); do
    read -r _ first _ next _ < <("$bin/first_frame_watch" 4000 "$app")
    ours+=("$first") map+=("$next")
    read -r _ first _ _ < <("$bin/first_frame_watch" 4000 "$bin/first_frame_floor")
    floor+=("$first")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# A run whose watcher saw the map as the first frame (it came within the watcher's settling
# time, or the watcher was not scheduled in between) has no time to the map.
maps=()
for t in "${map[@]}"; do [ "$t" = -1.0 ] || maps+=("$t"); done
o=$(median "${ours[@]}") f=$(median "${floor[@]}")
m=$( ((${#maps[@]})) && median "${maps[@]}" || echo -)
echo "first frame, viewer:      $o ms   (runs: ${ours[*]})"
echo "first frame, floor:       $f ms   (runs: ${floor[*]})"
echo "ratio viewer / floor:     $(awk -v o="$o" -v f="$f" 'BEGIN {printf "%.2f", o / f}')"
echo "map with its trains:      $m ms   (runs: ${map[*]}; -1.0: none after the first frame)"
