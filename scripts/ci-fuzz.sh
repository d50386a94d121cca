#!/usr/bin/env bash
# Builds the libFuzzer targets of the data-file readers and of what reads them with clang and runs
# each for a while on a seed corpus cut from the generated files. FUZZ_SECONDS (default 20) sets
# the time per target.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TABI_FUZZ_BUILD_DIR:-$root/build-fuzz}"
app="${TABI_BUILD_DIR:-$root/build}/app"
seconds="${FUZZ_SECONDS:-20}"

packages=(clang libclang-rt-14-dev cmake qt6-base-dev zlib1g-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The seeds come from the generated application folder.
[ -f "$app/timetabl.dat" ] || "$root/scripts/setup.sh"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j"$(nproc)"

seeds="$build/seeds"
rm -rf "$seeds"
targets=(fixedtext records tables bitmap calendar feedsources diagram search)
for t in "${targets[@]}"; do mkdir -p "$seeds/$t"; done
# Text fields: station names, train names, a guide text, numbers as the frames hold them.
for r in 0 1 5 40; do
  dd if="$app/ekiwaku.dat" of="$seeds/fixedtext/frame$r" bs=1 skip=$((r * 32)) count=30 status=none
  dd if="$app/carindx.dat" of="$seeds/fixedtext/index$r" bs=1 skip=$((r * 20)) count=14 status=none
done
head -c 160 "$app/cartopic.dat" >"$seeds/fixedtext/guide"
printf '  12' >"$seeds/fixedtext/number1"
printf '1 2 ' >"$seeds/fixedtext/number2"
printf -- '-3.5x' >"$seeds/fixedtext/number3"
# Records: the start of every data file.
for f in pointdat.dat ekiwaku.dat portwaku.dat timetabl.dat EKIJIKK.DAT carindx.dat NEWCAR.DAX \
         cartopic.dat calpatrn.dat portjikk.dat; do
  head -c 1000 "$app/$f" >"$seeds/records/$f"
done
# Tables: a selector byte, then the file (index as in fuzz_tables.cpp).
i=0
for f in pointdat.dat ekiwaku.dat portwaku.dat timetabl.dat carindx.dat f1_picture2.bmp; do
  { printf "\\x$(printf %02x $i)"; head -c 30000 "$app/$f"; } >"$seeds/tables/$f"
  i=$((i + 1))
done

# Bitmaps: a selector byte (the rule's place in mapdata::bitmapRules()), then the bitmap.
for entry in 2:stop.bmp 4:seuclk.bmp 7:f4_image1.bmp 8:f1_picture2.bmp; do
  { printf "\\x$(printf %02x "${entry%%:*}")"; cat "$app/${entry#*:}"; } >"$seeds/bitmap/${entry#*:}"
done
# Calendar patterns: the whole file, and its first patterns.
cp "$app/calpatrn.dat" "$seeds/calendar/whole"
head -c 1000 "$app/calpatrn.dat" >"$seeds/calendar/head"
# The exporter's inputs (order as in fuzz_feedsources.cpp): realplaces.tsv whole, and a piece of
# each file written over itself at offset 0.
{ printf '\x00\x00\x00\x00\x00'; cat "$app/realplaces.tsv"; } >"$seeds/feedsources/places"
i=6
for f in realplaces.tsv carindx.dat NEWCAR.DAX EKIJIKK.DAT calpatrn.dat portjikk.dat; do
  { printf "\\x$(printf %02x $i)\\x00\\x00\\x00\\x00"; head -c 2000 "$app/$f"; } >"$seeds/feedsources/$f"
  i=$((i + 1))
done
# The diagram: a line, a train number, then stop-time records of that line's trains.
for line in 0 1 2 3 4; do
  { printf "\\x$(printf %02x $line)\\x01\\x00"; dd if="$app/NEWCAR.DAX" bs=215 skip=$((line * 120)) count=8 status=none; } \
    >"$seeds/diagram/line$line"
done
# Search: index entries in the first half, the query in the second.
for q in のぞみ1号 こまち45 '  ７１０１ ' 東京 ｶﾅ; do
  { head -c 200 "$app/carindx.dat"; printf '%-200s' "$q"; } >"$seeds/search/$(printf %s "$q" | od -An -tx1 | tr -d ' \n')"
done
export TABI_FUZZ_APP="$app"

status=0
# Longest input per target: a text field, a few records of every type, a whole table file, a
# button bitmap, the pattern file, realplaces.tsv, forty trains, a few index entries and a query.
declare -A max_len=([fixedtext]=512 [records]=4096 [tables]=40000 [bitmap]=40000 [calendar]=40001
                    [feedsources]=120000 [diagram]=8600 [search]=4096)
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/fuzz_$target.log"
  if "$build/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -print_final_stats=1 \
       -timeout=10 -rss_limit_mb=2048 "$corpus" "$seeds/$target" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, no fault"
  else
    echo "fuzz_$target FAILED:"
    tail -40 "$log"
    status=1
  fi
done
exit $status
