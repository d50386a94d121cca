#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed program through its launcher
# from another folder: it must find its data beside its real executable, come up and end cleanly.
set -euo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null

launcher="$prefix/bin/tabikagami"
[ -L "$launcher" ] || fail "bin/tabikagami is not a symlink"
[ "$(readlink "$launcher")" = "../lib/tabikagami/tabikagami" ] || fail "launcher is not relative"
id=io.github.tabikagami.Tabikagami
for f in share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png share/metainfo/$id.metainfo.xml \
         share/doc/tabikagami/copyright \
         share/man/man1/tabikagami.1.gz share/man/man1/tabikagami-gtfs.1.gz \
         share/man/man1/tabikagami-print.1.gz bin/tabikagami-print; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
ls "$prefix"/share/metainfo/*.metainfo.xml > /dev/null || fail "no metainfo installed"
# Every data file, also those read only when a timetable opens, lies beside the program.
"$build/tools/checker/datacheck" "$prefix/lib/tabikagami" > "$prefix/datacheck.txt" ||
  { tail -5 "$prefix/datacheck.txt" >&2; fail "installed data folder incomplete"; }

cd /
# The answers need no display: without one the toolkit would abort the program.
for opt in --version -V; do
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$launcher" $opt extra)" ||
    fail "$opt ended with status $?"
  [ "$out" = "tabikagami $version" ] || fail "$opt printed '$out'"
done
for opt in --help -h; do
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$launcher" $opt)" ||
    fail "$opt ended with status $?"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$opt is not one line"
done

# Up and running: still there after start-up, and a termination request ends it with status 0.
# A missing file would stop it at a message box and end it with status 1 instead.
QT_QPA_PLATFORM=offscreen "$launcher" unknown-argument 2> "$prefix/stderr" &
pid=$!
sleep "${TABI_STARTUP_WAIT:-4}"
kill -0 "$pid" 2> /dev/null || { cat "$prefix/stderr" >&2; fail "the program ended by itself"; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$prefix/stderr" >&2; fail "exit status $status"; }
echo "installed program came up and ended cleanly"
