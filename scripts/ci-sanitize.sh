#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder and
# runs the whole test suite there. Any finding of either sanitizer fails the step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TABI_SAN_BUILD_DIR:-$root/build-san}"

# The packages of the normal build; the sanitizer runtimes come with g++.
TABI_BUILD_DIR="${TABI_BUILD_DIR:-$root/build}" "$root/scripts/setup.sh" >/dev/null

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTABI_BENCH=OFF "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
start=$(date +%s)
cmake --build "$build" -j"$(nproc)"
echo "sanitized build: $(($(date +%s) - start)) s"

# Qt keeps some allocations until the process ends; leaks are not what this step looks for.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
start=$(date +%s)
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900
echo "sanitized tests: $(($(date +%s) - start)) s"
