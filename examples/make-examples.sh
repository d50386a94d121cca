#!/usr/bin/env bash
# Writes the example printouts in this folder with tabikagami-print from a built data folder:
#   examples/make-examples.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
print="$build/tools/print/tabikagami-print"
app="$build/app"
cmake --build "$build" --target tabikagami-print appdata
"$print" "$app" "$here/tokyo-station.pdf" --station 東京
"$print" "$app" "$here/nozomi1.pdf" --train のぞみ1号
"$print" "$app" "$here/haneda-chitose.pdf" --flights 羽田,千歳
"$print" "$app" "$here/tokaido-sanyo-0600-1200.pdf" --diagram 東海道 --range 06:00-12:00 --numbers
