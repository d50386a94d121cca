#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder, runs
# the whole test suite there, then a short session of the viewer on a real X server (Xvfb).
# Any finding of either sanitizer fails the step.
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
# strict_string_checks stays on for our code; scripts/asan-system.supp exempts only the system
# libraries named there, whose string calls it flags under a real X server.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:suppressions=$root/scripts/asan-system.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
start=$(date +%s)
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900
echo "sanitized tests: $(($(date +%s) - start)) s"

# The viewer as users run it: on an X server, driven by keys and a click, ended by SIGTERM.
start=$(date +%s)
missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xdotool >/dev/null || missing+=(xdotool)
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
session="$build/x-session"
rm -rf "$session" && mkdir -p "$session"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$session/xvfb.log" 2>&1 &
xvfb=$!
viewer=""
finish() {
  [ -z "$viewer" ] || kill -KILL "$viewer" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap finish EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
env -u QT_QPA_PLATFORM "$build/app/tabikagami" >"$session/viewer.log" 2>&1 &
viewer=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '旅鏡' | head -1)
xdotool windowfocus --sync "$window"
sleep 3 # start-up's own timers
for key in space plus plus F1 Escape space n Return Escape ctrl+k Escape; do
  xdotool key --clearmodifiers "$key"
  sleep 0.5
done
xdotool mousemove --window "$window" 718 683 click 1
sleep 1
xdotool key Escape
sleep 0.5
kill -TERM "$viewer"
status=0
wait "$viewer" || status=$?
viewer=""
if [ "$status" -ne 0 ] || grep -q 'Sanitizer\|runtime error' "$session/viewer.log"; then
  cat "$session/viewer.log"
  echo "sanitized session: exit status $status"
  exit 1
fi
echo "sanitized session under Xvfb: $(($(date +%s) - start)) s, exit status 0, no report"
