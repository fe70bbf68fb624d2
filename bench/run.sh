#!/usr/bin/env bash
# Runs every performance figure next to its floor and prints the table of figure | ours | floor |
# ratio | goal | met. Needs a build (./test.sh makes one). Starts its own X server (Xvfb) with a
# window manager (openbox) for the viewer's figures, so it runs the same with or without a desktop.
#
# Then it starts the two programs next to the desktop programs users would pick instead (the
# peers: gsimplecal, conky showing `cal` in its own window, feh for the maker's photo), each as a
# process of its own from exec, interleaved, and prints a second table with the ratios to the best
# peer. The peers are installed here when missing (apt-get; root or sudo), not by ./test.sh.
#
#   bench/run.sh                  everything (about twelve minutes, four of them idle watches)
#   KALMORA_BENCH_REPETITIONS=N   repetitions of each benchmark (default 8; the least is the figure)
#   KALMORA_BENCH_IDLE_SECONDS=N  length of the idle watch (default 60)
#   KALMORA_BENCH_PEER_RUNS=N     interleaved starts of each program next to the peers (default 15;
#                                 the maker and feh get a third of them; the median is the figure)
#   KALMORA_BENCH_PEERS=0         leave the peers out
#   KALMORA_BUILD_DIR=DIR         the build to measure (default build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KALMORA_BUILD_DIR:-$root/build}"
reps="${KALMORA_BENCH_REPETITIONS:-8}"
[ "$reps" -ge 2 ] || reps=2 # the least of the repetitions is only reported for two or more
idle="${KALMORA_BENCH_IDLE_SECONDS:-60}"
peer_runs="${KALMORA_BENCH_PEER_RUNS:-15}"
with_peers="${KALMORA_BENCH_PEERS:-1}"

for program in bench/maker/bench_maker bench/calendar/bench_calendar bench/viewer/bench_viewer \
  bench/viewer/bench_favourites bench/viewer/viewer_footprint bench/viewer/viewer_menu_rounds bench/viewer/bare_calendar_window bench/peers/first_paint app/KALMORAV \
  app/KALMORAM; do
  if [ ! -x "$build/$program" ]; then
    echo "Missing $build/$program: build first (./test.sh)." >&2
    exit 1
  fi
done
for tool in Xvfb openbox xdotool jq awk; do
  if ! command -v "$tool" >/dev/null; then
    echo "Missing $tool (./test.sh installs it)." >&2
    exit 1
  fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

log() { echo "-- $*" >&2; }

# A private X session: Xvfb picks a free display and tells it on a pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <"$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A desktop has a session bus; without one every toolkit program (ours and the peers) forks a
# helper to look for it on its first start, which a user never pays for.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
  DBUS_SESSION_BUS_ADDRESS="$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=3 3>"$work/dbus.pid")"
  export DBUS_SESSION_BUS_ADDRESS
  pids+=("$(cat "$work/dbus.pid")")
fi
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

benchmark_args=(--benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true
  --benchmark_report_aggregates_only=true --benchmark_format=json)

log "maker (offscreen, a 24-megapixel photo; a few minutes)"
QT_QPA_PLATFORM=offscreen "$build/bench/maker/bench_maker" "${benchmark_args[@]}" >"$work/maker.json" 2>/dev/null
log "calendar labels (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/calendar/bench_calendar" "${benchmark_args[@]}" \
  --benchmark_filter='ShowCalendarBothSets|FloorSetHundredLabels' >"$work/calendar.json" 2>/dev/null
log "favourites with 10,000 projects (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/viewer/bench_favourites" "${benchmark_args[@]}" >"$work/favourites.json" \
  2>/dev/null
log "viewer start-up (X server $DISPLAY)"
"$build/bench/viewer/bench_viewer" "${benchmark_args[@]}" --benchmark_filter='-ViewerMenuRounds' \
  >"$work/viewer.json" 2>/dev/null
log "viewer memory over 500 menu rounds, driven from outside (its own X session; about six minutes)"
"$build/bench/viewer/viewer_menu_rounds" 50 500 >"$work/rounds.txt" 2>/dev/null || true

# The least of the repetitions, in the unit given: "cpu" or "real" time.
figure() { # file run_name kind unit
  jq -r --arg run "$2" --arg kind "$3" --arg unit "$4" '
    def scale: {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[.];
    def want: {"us": 1e6, "ms": 1e3}[$unit];
    .benchmarks[] | select(.run_name == $run and .aggregate_name == "min")
    | (if $kind == "cpu" then .cpu_time else .real_time end) * (.time_unit | scale) * want' "$1"
}

log "viewer memory (one process per start)"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for mode in viewer bare bare-labels; do
  for _ in $(seq "$reps"); do "$build/bench/viewer/viewer_footprint" "$mode" 2>/dev/null; done | median >"$work/rss.$mode"
done

# The programs as users start them: each from exec in a process of its own, timed by first_paint
# from exec until its window shows content (see bench/peers/first_paint.cpp).
app="$work/app"
mkdir -p "$app"
cp -r "$build/app/KALMORAV" "$build/app/KALMORAM" "$build/app/cprj" "$build/app/pict" "$app/"
# Written out now: pages of a file not yet on the disk count as the process's own dirty memory.
sync "$app/KALMORAV" "$app/KALMORAM"
picture="$(ls "$app"/pict/*.bmp | head -n 1)"
# The same viewer with its project file grown to just under the 1 MiB read limit by short lines in
# Shift_JIS after the values: a file is parsed once per load, so it may cost at most twice a start.
app_large="$work/app-large"
mkdir -p "$app_large"
cp -r "$app"/KALMORAV "$app"/cprj "$app"/pict "$app_large/"
python3 - "$(ls "$app_large"/cprj/*.cpj | head -n 1)" <<'GROW'
import os, sys
line, header = b"\x83\x81\x83\x82=\x82\xa0\r\n", b"[\x83\x81\x83\x82]\r\n"
room = 1024 * 1024 - os.path.getsize(sys.argv[1]) - len(header)
with open(sys.argv[1], "ab") as f:
    f.write(header + line * (room // len(line)))
GROW
sync "$app_large/KALMORAV"
first_paint="$build/bench/peers/first_paint"
cat >"$work/conky.conf" <<'CONKY'
conky.config = {
  out_to_x = true, out_to_console = false, own_window = true, own_window_type = 'normal',
  background = false, double_buffer = true, use_xft = true, font = 'IPAGothic:size=7',
  alignment = 'bottom_right',
}
conky.text = [[${execi 3600 cal}]]
CONKY

start_program() { # name; prints "<ms> <pid>"
  case "$1" in
    KALMORAV) "$first_paint" -- "$app/KALMORAV" ;;
    KALMORAV-large) "$first_paint" -- "$app_large/KALMORAV" ;;
    floor) "$first_paint" -- "$build/bench/viewer/bare_calendar_window" "$picture" ;;
    gsimplecal) "$first_paint" -- gsimplecal ;;
    conky) "$first_paint" -- conky -c "$work/conky.conf" ;;
    KALMORAM) "$first_paint" --photo -- "$app/KALMORAM" "$work/photo.jpg" ;;
    feh) "$first_paint" --photo -- feh "$work/photo.jpg" ;;
  esac
}
# The state letter of a process, empty once it is gone (the name in parentheses may hold spaces).
state() { awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$1/stat" 2>/dev/null || true; }
stop_program() { # pid; first_paint left it to us, so it is not our child: wait on /proc
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do
    case "$(state "$1")" in "" | Z) return ;; esac
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null || true
}
# Memory after start-up, in KiB: the unique set size (USS, the pages no other process maps), the
# proportional set size (PSS) and the pages the process wrote itself (private dirty: heap, stacks,
# relocated data). USS counts a library's clean pages as the program's own whenever no other
# running process maps that library, so it depends on the neighbours: with no other Qt program
# running, all of Qt's code read so far is "unique" to the viewer, while conky's libraries are
# mostly shared with the window manager. Private dirty does not depend on what else runs; it is the
# figure the goal judges, and USS is printed beside it.
memory() {
  awk '/^Pss:/ { p = $2 } /^Private_Clean:/ { c = $2 } /^Private_Dirty:/ { d = $2 }
    END { print c + d, p, d }' "/proc/$1/smaps_rollup"
}
# Processor time: utime + stime of the process (all its threads), in clock ticks.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# Wake-ups: every time a thread of the process runs it has been woken, and it gives the processor
# back by blocking again (voluntary) or by being preempted (involuntary): the sum of both counts
# over all threads counts the wake-ups. A snapshot is one "thread count" line per thread.
switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" '/ctxt_switches/ { n += $2 } END { print tid, n }' "$task/status" 2>/dev/null || true
  done
}
# The wake-ups between two snapshots: the growth of every thread's count, a new thread's whole
# count, and one for each thread that ended (its counts leave with it; its end took one at least).
woken() { # before-file after-file
  awk 'NR == FNR { before[$1] = $2; next } { n += $2 - ($1 in before ? before[$1] : 0); seen[$1] = 1 }
    END { for (t in before) if (!(t in seen)) n++; print n + 0 }' "$1" "$2"
}

peers=(gsimplecal conky)
viewers=(KALMORAV floor "${peers[@]}")
if [ "$with_peers" != 0 ]; then
  wanted=()
  command -v gsimplecal >/dev/null || wanted+=(gsimplecal)
  command -v conky >/dev/null || wanted+=(conky-std)
  command -v cal >/dev/null || wanted+=(ncal)
  command -v feh >/dev/null || wanted+=(feh)
  if [ ${#wanted[@]} -gt 0 ]; then
    log "installing the peers: ${wanted[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2 &&
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${wanted[@]}" >&2 ||
      { log "the peers could not be installed: their figures are left out"; with_peers=0; }
  fi
fi
if [ "$with_peers" = 0 ]; then
  viewers=(KALMORAV)
fi

log "start-ups from exec, $peer_runs interleaved rounds: ${viewers[*]} KALMORAV-large"
for _ in $(seq "$peer_runs"); do
  for name in $(shuf -e "${viewers[@]}" KALMORAV-large); do
    if out="$(start_program "$name" 2>>"$work/programs.log")"; then
      echo "${out% *}" >>"$work/paint.$name"
      sleep 1 # start-up work that follows the first paint is done
      memory "${out#* }" >>"$work/memory.$name"
      stop_program "${out#* }"
    fi
  done
done

if [ "$with_peers" != 0 ]; then
  maker_runs=$(((peer_runs + 2) / 3))
  log "maker and feh: a 6000 × 4000 photo, $maker_runs interleaved rounds"
  # Photo-like content in greens that no window frame or widget style uses, so that first_paint
  # can tell the photo from the windows around it.
  convert -size 6000x4000 gradient:'#1a8a2a-#5ad06a' -attenuate 0.5 +noise Gaussian -quality 90 \
    "$work/photo.jpg"
  for _ in $(seq "$maker_runs"); do
    for name in $(shuf -e KALMORAM feh); do
      if out="$(start_program "$name" 2>>"$work/programs.log")"; then
        echo "${out% *}" >>"$work/paint.$name"
        stop_program "${out#* }"
      fi
    done
  done
fi

# The idle watch: each program started on its own and left alone for $idle s (another program's
# drawing reaches the X server and the window manager, and conky redraws every few seconds by
# design).
idle_watch() { # name
  local out pid t0
  log "idle for $idle s: $1"
  out="$(start_program "$1" 2>>"$work/programs.log")" || return 0
  pid="${out#* }"
  sleep 3 # start-up work that follows the first paint is done
  t0=$(ticks "$pid")
  switches "$pid" >"$work/switches.$1.before"
  sleep "$idle"
  if [ -n "$(state "$pid")" ]; then
    echo $(($(ticks "$pid") - t0)) >"$work/ticks.$1"
    switches "$pid" >"$work/switches.$1.after"
    woken "$work/switches.$1.before" "$work/switches.$1.after" >"$work/switches.$1"
  fi
  stop_program "$pid"
}
for name in "${viewers[@]}"; do idle_watch "$name"; done

ms() { figure "$work/maker.json" "$1" cpu ms; }
us() { figure "$work/maker.json" "$1" cpu us; }
row() { # name ours floor unit goal-ratio [absolute-limit]
  # The absolute limit is reported beside the ratio goal, not judged: it depends on the machine.
  awk -v name="$1" -v ours="$2" -v floor="$3" -v unit="$4" -v goal="$5" -v limit="${6:-}" 'BEGIN {
    if (ours == "" || floor == "" || floor + 0 <= 0) {
      printf "| %s | — | — | — | %s | no (not measured) |\n", name, goal == "" ? "information" : sprintf("≤ %.2f ×", goal)
      exit
    }
    ratio = ours / floor
    met = goal == "" ? "— (information)" : ratio <= goal ? "yes" : "no"
    g = goal == "" ? "—" : sprintf("≤ %.2f ×", goal)
    if (limit != "") g = g sprintf(" (beside it: %s < %s %s)", ours < limit + 0 ? "within" : "not within", limit, unit)
    printf "| %s | %.*f %s | %.*f %s | %.2f × | %s | %s |\n", name, digits(ours), ours, unit,
      digits(floor), floor, unit, ratio, g, met
  }
  function digits(v) {
    return v >= 1000 ? 0 : v >= 10 ? 1 : 2
  }'
}
# The median and the least of the figures in a file (first column).
median_of() { [ -s "$1" ] && cut -d' ' -f"${2:-1}" "$1" | median || true; }
least_of() { [ -s "$1" ] && cut -d' ' -f1 "$1" | sort -n | head -n 1 || true; }

echo
echo "| figure | ours | floor | ratio | goal | met |"
echo "|---|---|---|---|---|---|"
row "maker: open a 6000 × 4000 JPEG up to the composed preview (vs one QImageReader decode)" \
  "$(ms MakerOpen/process_time)" "$(ms FloorDecode/process_time)" ms 1.25
row "maker: ApplyImageScale 50 %, the smooth scale the worker makes after a step (vs one smooth QImage::scaled)" \
  "$(ms MakerScaleHalf/process_time)" "$(ms FloorScaleHalf/process_time)" ms 1.15
row "maker: one mouse move drawing the box, 6000 × 4000 (vs 640 × 480)" \
  "$(us MakerDrawMove/6000/process_time)" "$(us MakerDrawMove/640/process_time)" µs 1.2 100
row "maker: one mouse move moving the box, 6000 × 4000 (vs 640 × 480)" \
  "$(us MakerBoxMove/6000/process_time)" "$(us MakerBoxMove/640/process_time)" µs 1.2 100
row "maker: CopySelectionToPreview 3000 × 2000 → 256 × 256 (vs one smooth scale of the rectangle)" \
  "$(ms MakerPreview/process_time)" "$(ms FloorScaleRect/process_time)" ms 1.3
# The maker's interaction steps on the big photo: the time on the clock up to the repaint of the
# widgets that show the step, judged against one frame of a 60 Hz screen, the least and the median
# of the repetitions; the processor time of the window's thread beside it (what the step costs
# there, without the waits for a busy machine's other programs). Each step with a 400 x 300 box and
# with a box over nearly the whole photo (22 million pixels under it).
median_figure() { # file run_name kind unit
  jq -r --arg run "$2" --arg kind "$3" --arg unit "$4" '
    def scale: {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[.];
    def want: {"us": 1e6, "ms": 1e3}[$unit];
    .benchmarks[] | select(.run_name == $run and .aggregate_name == "median")
    | (if $kind == "cpu" then .cpu_time else .real_time end) * (.time_unit | scale) * want' "$1"
}
frame_row() { # name run_name
  awk -v name="$1" -v real="$(figure "$work/maker.json" "$2/real_time" real ms)" \
    -v med="$(median_figure "$work/maker.json" "$2/real_time" real ms)" \
    -v cpu="$(figure "$work/maker.json" "$2/real_time" cpu ms)" \
    -v floor="$(figure "$work/maker.json" FloorPaintViewport/real_time real ms)" 'BEGIN {
    if (real == "" || floor == "" || floor + 0 <= 0) {
      printf "| %s | — | — | — | < 16.7 ms (one frame) | no (not measured) |\n", name
      exit
    }
    printf "| %s | %.2f ms, median %.2f ms (thread %.2f ms) | %.3f ms | %.1f × | < 16.7 ms (one frame) | %s |\n", name,
      real, med, cpu, floor, real / floor, real < 16.7 ? "yes" : "no"
  }'
}
for box in 400 6000; do
  if [ "$box" = 400 ]; then in_box="400 × 300 box"; else in_box="box over the whole photo"; fi
  frame_row "maker: scale step 80 % ↔ 70 %, $in_box, to the repaint (vs painting the 800 × 600 viewport once)" \
    "MakerScaleStep/box:$box"
  frame_row "maker: shape step heart ↔ star, $in_box, to the repaint (same floor)" "MakerShapeStep/box:$box"
  frame_row "maker: background colour change, $in_box, to the repaint (same floor)" "MakerColourChange/box:$box"
  frame_row "maker: $in_box moved and let go, preview composed, to the repaint (same floor)" \
    "MakerSelectionDrop/box:$box"
  frame_row "maker: calendar moved with the preview's scroll bar, $in_box, to the repaint (same floor)" \
    "MakerCalendarMove/box:$box"
done
frame_row "maker: the scale step with the smooth scale before the repaint, as it was (same floor)" MakerScaleStepBlocking
row "viewer: ShowCalendar, both label sets (vs setting the 100 labels directly)" \
  "$(figure "$work/calendar.json" ShowCalendarBothSets cpu us)" \
  "$(figure "$work/calendar.json" FloorSetHundredLabels cpu us)" µs 1.5
row "viewer: favourites of 10,000 projects listed and opened down to a group (vs 10,000 plain items in one menu)" \
  "$(figure "$work/favourites.json" FavouritesTenThousand cpu ms)" \
  "$(figure "$work/favourites.json" FloorTenThousandItems cpu ms)" ms 2
row "viewer: start-up, load handler to window exposed (vs bare frameless window, same picture and mask)" \
  "$(figure "$work/viewer.json" ViewerStartup/real_time real ms)" \
  "$(figure "$work/viewer.json" FloorBareWindowStartup/real_time real ms)" ms 1.5
row "viewer: start-up (vs the bare window with the 100 labels set directly)" \
  "$(figure "$work/viewer.json" ViewerStartup/real_time real ms)" \
  "$(figure "$work/viewer.json" FloorBareWindowWithLabelsStartup/real_time real ms)" ms 1.5
row "viewer: start-up with a 1 MiB project file of Shift_JIS lines (vs a project file of normal size)" \
  "$(figure "$work/viewer.json" ViewerStartupLargeProjectFile/real_time real ms)" \
  "$(figure "$work/viewer.json" ViewerStartup/real_time real ms)" ms 2
row "viewer: resident set growth by start-up (vs the bare window with the 100 labels set directly)" \
  "$(cat "$work/rss.viewer")" "$(cat "$work/rss.bare-labels")" KiB 1.3
row "viewer: resident set growth by start-up (vs the bare window without text: the fonts any text costs)" \
  "$(cat "$work/rss.viewer")" "$(cat "$work/rss.bare")" KiB ""
# The viewer in use, from outside (bench/viewer/viewer_menu_rounds: the real program in an X session
# of its own with openbox, driven through its right-click menu by xdotool): private dirty after 50
# and after 500 rounds of a favourites switch and a month change.
rounds_dirty() { # rounds
  awk -v n="$1" '$1 == "rounds" && $2 == n { print $4 }' "$work/rounds.txt"
}
awk -v a="$(rounds_dirty 50)" -v b="$(rounds_dirty 500)" 'BEGIN {
  if (a == "" || b == "") {
    print "| viewer: private dirty after 500 menu rounds (vs after 50) | — | — | — | within 64 KiB | no (not measured) |"
    exit
  }
  printf "| viewer: private dirty after 500 menu rounds (vs after 50) | %d KiB | %d KiB | %+d KiB | within 64 KiB | %s |\n",
    b, a, b - a, (b - a <= 64) ? "yes" : "no"
}'
viewer_ticks="$(cat "$work/ticks.KALMORAV" 2>/dev/null || true)"
viewer_switches="$(cat "$work/switches.KALMORAV" 2>/dev/null || true)"
awk -v idle="$idle" -v t="$viewer_ticks" -v s="$viewer_switches" 'BEGIN {
  printf "| viewer: processor time while idle for %d s in Xvfb + openbox | %s ticks | — | — | 0 ticks | %s |\n", idle, t == "" ? "—" : t, t == "0" ? "yes" : "no"
  printf "| viewer: wake-ups while idle for %d s (context switches of all threads) | %s | — | — | 0 (no input: X delivers nothing) | %s |\n", idle, s == "" ? "—" : s, s == "0" ? "yes" : "no"
}'

# Next to the peers: medians of the interleaved starts, memory in MiB, and each figure's ratio
# to the best (least) of the peers.
best_peer() { # figure-kind: paint | uss | pss | dirty
  local name value
  for name in "${peers[@]}"; do
    case "$1" in
      paint) value="$(median_of "$work/paint.$name")" ;;
      uss) value="$(median_of "$work/memory.$name" 1)" ;;
      pss) value="$(median_of "$work/memory.$name" 2)" ;;
      dirty) value="$(median_of "$work/memory.$name" 3)" ;;
    esac
    [ -n "$value" ] && echo "$value"
  done | sort -n | head -n 1
}
echo
echo "| program | exec → painted, median (least) | × best peer | USS | × best peer | private dirty | × best peer | PSS | × best peer | wake-ups while idle for $idle s |"
echo "|---|---|---|---|---|---|---|---|---|---|"
program_title() {
  case "$1" in
    floor) echo "a bare Qt window with the same picture, outline and 100 labels" ;;
    conky) echo "conky drawing \`cal\` in its own window" ;;
    *) echo "$1" ;;
  esac
}
for name in "${viewers[@]}"; do
  awk -v name="$(program_title "$name")" -v paint="$(median_of "$work/paint.$name")" \
    -v least="$(least_of "$work/paint.$name")" -v uss="$(median_of "$work/memory.$name" 1)" \
    -v pss="$(median_of "$work/memory.$name" 2)" -v dirty="$(median_of "$work/memory.$name" 3)" -v wake="$(cat "$work/switches.$name" 2>/dev/null || true)" \
    -v bpaint="$(best_peer paint)" -v buss="$(best_peer uss)" -v bpss="$(best_peer pss)" -v bdirty="$(best_peer dirty)" 'BEGIN {
    printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", name,
      paint == "" ? "—" : sprintf("%.1f ms (%.1f)", paint, least), times(paint, bpaint),
      uss == "" ? "—" : sprintf("%.1f MiB", uss / 1024), times(uss, buss),
      dirty == "" ? "—" : sprintf("%.1f MiB", dirty / 1024), times(dirty, bdirty),
      pss == "" ? "—" : sprintf("%.1f MiB", pss / 1024), times(pss, bpss), wake == "" ? "—" : wake
  }
  function times(v, best) { return v == "" || best + 0 <= 0 ? "—" : sprintf("%.2f ×", v / best) }'
done
echo
echo "| figure (medians of the interleaved starts) | ours | floor | ratio | goal | met |"
echo "|---|---|---|---|---|---|"
row "viewer: exec → painted with a 1 MiB project file (vs the usual file)" "$(median_of "$work/paint.KALMORAV-large")" \
  "$(median_of "$work/paint.KALMORAV")" ms 2.0
if [ "$with_peers" != 0 ]; then
  awk -v m="$(median_of "$work/paint.KALMORAM")" -v ml="$(least_of "$work/paint.KALMORAM")" \
    -v f="$(median_of "$work/paint.feh")" -v fl="$(least_of "$work/paint.feh")" 'BEGIN {
    printf "| KALMORAM photo.jpg (6000 × 4000), exec → photo shown | %s | %s | | | | | | | |\n",
      m == "" ? "—" : sprintf("%.1f ms (%.1f)", m, ml), m == "" || f + 0 <= 0 ? "—" : sprintf("%.2f ×", m / f)
    printf "| feh photo.jpg, exec → photo shown | %s | 1.00 × | | | | | | | |\n", f == "" ? "—" : sprintf("%.1f ms (%.1f)", f, fl)
  }'
  echo
  echo "| figure (medians of the interleaved starts) | ours | peer or floor | ratio | goal | met |"
  echo "|---|---|---|---|---|---|"
  row "viewer: exec → painted (vs gsimplecal)" "$(median_of "$work/paint.KALMORAV")" \
    "$(median_of "$work/paint.gsimplecal")" ms 0.8
  row "viewer: exec → painted (vs the bare Qt window with the 100 labels)" "$(median_of "$work/paint.KALMORAV")" \
    "$(median_of "$work/paint.floor")" ms 1.15
  row "viewer: memory of its own after start-up, private dirty (vs conky)" \
    "$(median_of "$work/memory.KALMORAV" 3)" "$(median_of "$work/memory.conky" 3)" KiB 1.1
  row "viewer: USS after start-up (vs conky; counts Qt's code as ours when no other Qt program runs)" \
    "$(median_of "$work/memory.KALMORAV" 1)" "$(median_of "$work/memory.conky" 1)" KiB ""
  row "maker: exec → 6000 × 4000 photo shown (vs feh)" "$(median_of "$work/paint.KALMORAM")" \
    "$(median_of "$work/paint.feh")" ms 1.0
fi
if [ -s "$work/programs.log" ] && grep -q 'first_paint:' "$work/programs.log"; then
  log "some starts showed nothing in time:"
  grep 'first_paint:' "$work/programs.log" | sort | uniq -c >&2
fi
