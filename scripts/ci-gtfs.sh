#!/usr/bin/env bash
# The GTFS export checked from outside: the npm package gtfs imports the day's feed into SQLite
# with no error, and the stop times of a sample of trains and flights read back as the program's
# own windows show them. Runs after ./test.sh, on its build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TABI_BUILD_DIR:-$root/build}"
# The last release of the package that runs on node 20.
gtfs_package="gtfs@4.17.5"

if ! command -v npm >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq nodejs npm
fi

cmake --build "$build" -j"$(nproc)" --target appdata tabikagami-gtfs gtfs_window_sample

# The package and its SQLite binding live in the build tree, never in the repository.
work="$build/ci-gtfs"
mkdir -p "$work"
if [ ! -f "$work/node_modules/gtfs/package.json" ]; then
  (cd "$work" && npm install --no-audit --no-fund --no-save --loglevel=error "$gtfs_package")
fi

"$build/tools/gtfs/tabikagami-gtfs" "$build/app" "$work/day.zip"
"$build/tests/gtfs/gtfs_window_sample" "$build/app" >"$work/windows.json"
cp "$root/tests/gtfs/roundtrip.mjs" "$work/roundtrip.mjs"
rm -f "$work/day.sqlite"
node "$work/roundtrip.mjs" "$work/day.zip" "$work/windows.json" "$work/day.sqlite"
