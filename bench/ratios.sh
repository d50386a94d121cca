#!/usr/bin/env bash
# ratios.sh [BUILD_DIR] [ROUNDS]: every benchmark beside its floor, interleaved: each round runs
# each pair in one process, the floor and ours one after the other, and the table gives the
# median of the rounds' ratios (ours / floor), with the load average before and after.
set -eu
build="${1:-build}"
rounds="${2:-7}"
bench="$build/bench"
# binary  floor  ours  what
pairs=(
  "interaction_bench BM_ClickDispatchFloor BM_ClickDispatch click_on_empty_map"
  "interaction_bench BM_StationTimetableFloor BM_StationTimetable station_window"
  "interaction_bench BM_TrainTimetableFloor BM_TrainTimetable train_window"
  "interaction_bench BM_MinuteRedrawFloor BM_MinuteRedraw minute_tick"
  "interaction_bench BM_SlotLoadFloor BM_SlotLoad slot_load"
  "interaction_bench BM_HeldArrowFloor BM_HeldArrow held_arrow"
  "diagram_bench BM_DiagramOpenFloor BM_DiagramOpen diagram_open"
  "diagram_bench BM_DiagramRedrawFloor BM_DiagramMinuteRedraw diagram_redraw"
  "startup_bench BM_StartupFloor BM_Startup startup"
  "print_bench BM_DiagramDayPdfFloor BM_DiagramDayPdf diagram_day_pdf"
  "gtfs_bench BM_ExportFeedFloor BM_ExportFeed gtfs_export"
)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((r = 1; r <= rounds; r++)); do
  for p in "${pairs[@]}"; do
    read -r bin floor ours what <<<"$p"
    # Processor time per iteration: under a shared machine's load it measures the work, where
    # the wall clock also counts the waits for a core.
    QT_QPA_PLATFORM=offscreen "$bench/$bin" --benchmark_filter="^($floor|$ours)\$" \
      --benchmark_out="$out/run.json" --benchmark_out_format=json \
      --benchmark_min_time=0.2 >/dev/null 2>&1
    python3 -c '
import json, sys
floor, ours, what = sys.argv[1:4]
t = {b["name"]: b["cpu_time"] for b in json.load(open(sys.argv[4]))["benchmarks"]}
if t.get(floor) and ours in t:
    print(what, t[floor], t[ours], t[ours] / t[floor])
' "$floor" "$ours" "$what" "$out/run.json" >>"$out/rounds"
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
echo "load average before: $load_before, after: $load_after; $rounds rounds; $(nproc) cores"
printf '%-20s %12s %12s %8s %16s\n' operation floor ours ratio "ratio range"
for p in "${pairs[@]}"; do
  read -r _ _ _ what <<<"$p"
  grep "^$what " "$out/rounds" | sort -k4 -g | awk -v w="$what" '
    { f[NR] = $2; o[NR] = $3; q[NR] = $4 }
    END {
      if (NR == 0) { printf "%-20s (no runs)\n", w; exit }
      m = int((NR + 1) / 2)
      # The pair of the median ratio gives its times.
      printf "%-20s %12.1f %12.1f %8.2f %7.2f-%-8.2f\n", w, f[m], o[m], q[m], q[1], q[NR]
    }'
done
