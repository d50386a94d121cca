#!/bin/bash
# The processor time the viewer takes while an arrow button is held, on a display of its own.
# Usage: bench/held_scroll_cpu.sh [DISPLAY_NUMBER] [APP]   (defaults: 99, build/app/tabikagami)
# Starts Xvfb at 1600 x 1000, starts the viewer, holds the left arrow for 5 s (the view runs
# to the map's left edge) and the right arrow for 5 s, and prints the share of one core the
# viewer used over those 10 s, beside its share while it only runs the clock.
set -euo pipefail
display=":${1:-99}"
app="$(realpath "${2:-build/app/tabikagami}")"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool)" >&2; exit 1; }
done
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$viewer" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY="$display" "$app" >/dev/null 2>&1 &
viewer=$!
sleep 4
export DISPLAY="$display"
tick=$(getconf CLK_TCK)
cputicks() { awk '{print $14 + $15}' "/proc/$viewer/stat"; }
share() { echo "scale=1; 100 * ($2 - $1) / $tick / $3" | bc; }

a=$(cputicks); sleep 5; b=$(cputicks)
echo "clock only:         $(share "$a" "$b" 5) % of a core"

# The arrows lie at the bottom right of a 1600 x 1000 screen.
xdotool mousemove 1513 918; sleep 0.3
a=$(cputicks); t0=$(date +%s.%N)
xdotool mousedown 1; sleep 5; xdotool mouseup 1; sleep 0.2
xdotool mousemove 1577 918; sleep 0.2
xdotool mousedown 1; sleep 5; xdotool mouseup 1
b=$(cputicks); t1=$(date +%s.%N)
echo "arrow held (10 s):  $(share "$a" "$b" "$(echo "$t1 - $t0" | bc)") % of a core"
