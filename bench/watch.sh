#!/usr/bin/env bash
# What watching a recording costs against playing: the game idles on question 1 (reached with
# four clicks, the pointer resting on the second row) while its CPU and resident memory are
# taken, then the recording of that session is watched at 1x and the same taken over the same
# screens; then it is watched at 8x, cut before its close so that the watch says on standard
# error when it reaches the end, and the frames of the recording over the time they took give
# the frames a second reached. Under an Xvfb of its own, with SDL's dummy sound driver, from a
# copy in a temporary folder, so that nothing in the build changes.
#
#   bench/watch.sh [GAME_BINARY]        default: build/qb
#
# Tools: Xvfb, xdotool, /proc.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
game=$(realpath "${1:-$root/build/qb}")
display=${QB_BENCH_DISPLAY:-:94}
idle_seconds=${IDLE_SECONDS:-20}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "watch: $tool is missing" >&2; exit 1; }
done
[[ -x "$game" ]] || { echo "watch: no game binary at $game (make build)" >&2; exit 1; }

work=$(mktemp -d /tmp/qb-watch-bench-XXXXXX)
xvfb_pid=
cleanup() {
  local pids
  pids=$(jobs -p)
  [[ -n "$pids" ]] && kill $pids 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/game" "$work/tmp"
cp "$game" "$work/game/qb"
cp -r "$(dirname "$game")/cg" "$(dirname "$game")/dat" "$work/game/"
cd "$work/game"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy TMPDIR=$work/tmp
for _ in $(seq 100); do
  timeout -s KILL 2 xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done
timeout -s KILL 2 xdotool getdisplaygeometry >/dev/null || { echo "watch: Xvfb did not start" >&2; exit 1; }

source "$here/measure.sh"
window_of() {
  local w
  for _ in $(seq 400); do
    w=$(timeout -s KILL 2 xdotool search --pid "$1" 2>/dev/null | head -n 1 || true)
    [[ -n "$w" ]] && { echo "$w"; return; }
    sleep 0.05
  done
  echo "watch: no window for process $1" >&2
  exit 1
}
# idle PID: CPU over the idle period in percent of one core, and resident memory at its end.
idle() {
  local before after
  before=$(cpu_ns "$1")
  sleep "$idle_seconds"
  after=$(cpu_ns "$1")
  cpu_pct=$(awk -v a="$before" -v b="$after" -v s="$idle_seconds" 'BEGIN { printf "%.2f", (b - a) / (s * 1e7) }')
  rss=$(rss_kb "$1")
}
# Ends a program as the desktop's close does (a terminate is the same close to SDL).
stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# The session: question 1, then idle there long enough for both measurements.
./qb >"$work/live.out" 2>"$work/live.err" &
pid=$!
window=$(window_of "$pid")
sleep 1
for _ in 1 2 3 4; do
  timeout -s KILL 5 xdotool mousemove --window "$window" 256 20 click 1
  sleep 0.6
done
timeout -s KILL 5 xdotool mousemove --window "$window" 160 95
sleep 2
idle "$pid"
live_cpu=$cpu_pct live_rss=$rss
sleep $((idle_seconds / 2))  # the watch measures later in the idle stretch than the session did
stop "$pid"

# The same screens watched at 1x: the clicks come within the first 4 s of the recording.
./qb --watch >"$work/watch.out" 2>"$work/watch.err" &
pid=$!
window_of "$pid" >/dev/null
sleep 8
idle "$pid"
watch_cpu=$cpu_pct watch_rss=$rss
stop "$pid"

# At 8x: the recording without its close, so that its end is said on standard error.
script=$(ls replays/*.script | head -n 1)
grep -v '^close$' "$script" >replays/cut.script
cp "${script%.script}.draws" replays/cut.draws
frames=$(awk '$1 == "frame" { n += ($2 == "" ? 1 : $2) } END { print n }' replays/cut.script)
started=$(date +%s%N)
./qb --watch cut >"$work/fast.out" 2>"$work/fast.err" &
pid=$!
window=$(window_of "$pid")
timeout -s KILL 5 xdotool key --window "$window" plus plus plus
for _ in $(seq 3000); do
  grep -q 'is cut short' "$work/fast.err" && break
  sleep 0.01
done
ended=$(date +%s%N)
grep -q 'is cut short' "$work/fast.err" || { echo "watch: the 8x watch did not end" >&2; exit 1; }
stop "$pid"
[[ -z "$(ls -A "$work/tmp")" ]] || { echo "watch: a scratch copy was left in $work/tmp" >&2; exit 1; }

awk -v lc="$live_cpu" -v wc="$watch_cpu" -v lr="$live_rss" -v wr="$watch_rss" -v f="$frames" \
    -v a="$started" -v b="$ended" -v s="$idle_seconds" 'BEGIN {
  fps = f / ((b - a) / 1e9)
  printf "\n%-36s %10s %10s %8s  %-8s %s\n", "figure", "watch 1x", "playing", "ratio", "target", "result"
  printf "%-36s %9.2f%% %9.2f%% %7.2fx  %-8s %s\n", "CPU idle on question 1, " s " s", wc, lc, (lc > 0 ? wc / lc : 0), "<= 1.2x", (wc <= 1.2 * lc ? "met" : "MISSED")
  printf "%-36s %7.1f MB %7.1f MB %7.2fx  %-8s %s\n", "resident memory", wr / 1024, lr / 1024, wr / lr, "<= 1.2x", (wr <= 1.2 * lr ? "met" : "MISSED")
  printf "%-36s %10.1f %10s %8s  %-8s %s\n", "frames a second at 8x (" f " frames)", fps, "", "", ">= 64", (fps >= 64 ? "met" : "MISSED")
}'
