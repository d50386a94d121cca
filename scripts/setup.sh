#!/usr/bin/env bash
# Installs what the build needs when it is missing, then configures and builds.
#   setup.sh          everything: the viewer, its data, the tests and the benchmarks
#   setup.sh viewer   only the viewer and its data (no test or benchmark libraries needed)
# Under CI (CI=true) every warning is an error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TABI_BUILD_DIR:-$root/build}"
what="${1:-all}"

packages=(build-essential cmake qt6-base-dev qt6-svg-dev qt6-translations-l10n zlib1g-dev
          fonts-ipafont-mincho fonts-ipafont-gothic fonts-liberation)
[ "$what" = viewer ] || packages+=(libgtest-dev libbenchmark-dev poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

options=()
[ "${CI:-}" = true ] && options+=(-DTABI_WERROR=ON)
if [ "$what" = viewer ]; then
  # A build folder configured before keeps its choices; a new one leaves tests and benchmarks out.
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABI_TESTS=OFF \
      -DTABI_BENCH=OFF "${options[@]}"
  cmake --build "$build" -j"$(nproc)" --target tabikagami
else
  if [ ! -f "$build/CMakeCache.txt" ] || grep -q '^TABI_\(TESTS\|BENCH\):BOOL=OFF' "$build/CMakeCache.txt" ||
    ((${#options[@]})); then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABI_TESTS=ON -DTABI_BENCH=ON \
      "${options[@]}"
  fi
  cmake --build "$build" -j"$(nproc)"
fi
