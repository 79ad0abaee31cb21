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
idle_seconds=${IDLE_SECONDS:-20}

me=watch
source "$here/measure.sh"

need Xvfb xdotool
work=$(mktemp -d /tmp/qb-watch-bench-XXXXXX)
cleanup() {
  end_jobs
  rm -rf "$work"
}
trap cleanup EXIT

copy_game
mkdir -p "$work/tmp"
cd "$work/game"

start_xvfb
export SDL_AUDIODRIVER=dummy TMPDIR=$work/tmp
window_of() {
  local w
  for _ in $(seq 400); do
    w=$(timeout -s KILL 2 xdotool search --pid "$1" 2>/dev/null | head -n 1 || true)
    [[ -n "$w" ]] && { echo "$w"; return; }
    sleep 0.05
  done
  fail "no window for process $1"
}
# idle_now PID: CPU over the idle period from now, in percent of one core, and resident memory
# at its end.
idle_now() {
  cpu_pct=$(cpu_pct_over "$1" "$idle_seconds")
  rss=$(rss_kb "$1")
}
# Ends a program as the desktop's close does (a terminate is the same close to SDL).
end_program() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# The session: question 1, then idle there long enough for both measurements.
./qb >"$work/live.out" 2>"$work/live.err" &
pid=$!
window=$(window_of "$pid")
sleep 1
to_question_1 "$window"
sleep 2
idle_now "$pid"
live_cpu=$cpu_pct live_rss=$rss
sleep $((idle_seconds / 2))  # the watch measures later in the idle stretch than the session did
end_program "$pid"

# The same screens watched at 1x: the clicks come within the first 4 s of the recording.
./qb --watch >"$work/watch.out" 2>"$work/watch.err" &
pid=$!
window_of "$pid" >/dev/null
sleep 8
idle_now "$pid"
watch_cpu=$cpu_pct watch_rss=$rss
end_program "$pid"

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
grep -q 'is cut short' "$work/fast.err" || fail "the 8x watch did not end"
end_program "$pid"
[[ -z "$(ls -A "$work/tmp")" ]] || fail "a scratch copy was left in $work/tmp"

awk -v lc="$live_cpu" -v wc="$watch_cpu" -v lr="$live_rss" -v wr="$watch_rss" -v f="$frames" \
    -v a="$started" -v b="$ended" -v s="$idle_seconds" 'BEGIN {
  fps = f / ((b - a) / 1e9)
  printf "\n%-36s %10s %10s %8s  %-8s %s\n", "figure", "watch 1x", "playing", "ratio", "target", "result"
  printf "%-36s %9.2f%% %9.2f%% %7.2fx  %-8s %s\n", "CPU idle on question 1, " s " s", wc, lc, (lc > 0 ? wc / lc : 0), "<= 1.2x", (wc <= 1.2 * lc ? "met" : "MISSED")
  printf "%-36s %7.1f MB %7.1f MB %7.2fx  %-8s %s\n", "resident memory", wr / 1024, lr / 1024, wr / lr, "<= 1.2x", (wr <= 1.2 * lr ? "met" : "MISSED")
  printf "%-36s %10.1f %10s %8s  %-8s %s\n", "frames a second at 8x (" f " frames)", fps, "", "", ">= 64", (fps >= 64 ? "met" : "MISSED")
}'
