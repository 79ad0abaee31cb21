# What the resource scripts share: their set-up (the tools, the game's copy, an Xvfb of their
# own) and what they measure a running program by, from /proc. Sourced, not run, after the
# script has set `me` (its name in messages) and `work` (its temporary folder).

# Ends the script with a message naming it.
fail() {
  echo "$me: $*" >&2
  exit 1
}

# Every tool named, and the game binary $game.
need() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || fail "$tool is missing"; done
  [[ -x "$game" ]] || fail "no game binary at $game (make build)"
}

# The game as it plays from its own folder, $work/game: binary, pictures, sounds, save file.
copy_game() {
  mkdir -p "$work/game"
  cp "$game" "$work/game/qb"
  cp -r "$(dirname "$game")/cg" "$(dirname "$game")/dat" "$work/game/"
}

# An Xvfb of the script's own, its process in xvfb_pid, DISPLAY set once it answers. It takes
# a display the system finds free (-displayfd writes the number once it takes connections), so
# that it never meets another run's server, nor a second copy of the same script.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/xvfb.display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s "$work/xvfb.display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ -s "$work/xvfb.display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n 1 "$work/xvfb.display")
  timeout -s KILL 2 xdotool getdisplaygeometry >/dev/null || fail "Xvfb on $DISPLAY does not answer"
}

# await_first_frame NAME: waits until the program started in the background as $runner has
# written its first frame's line to $work/NAME.first (twenty seconds at most), and fails with
# what it said on $work/NAME.err when it ends or the time runs out first.
await_first_frame() {
  local name=$1
  for _ in $(seq 2000); do
    [[ -s "$work/$name.first" ]] && break
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.01
  done
  [[ -s "$work/$name.first" ]] || fail "$name showed no picture: $(cat "$work/$name.err")"
}

# to_question_1 WINDOW: from the start screen through the title and the greeting to question 1,
# with clicks above the answer rows, so that none is picked; then the pointer rests on the
# second row, so that its bar is drawn.
to_question_1() {
  for _ in 1 2 3 4; do
    timeout -s KILL 5 xdotool mousemove --window "$1" 256 20 click 1
    sleep 0.6
  done
  timeout -s KILL 5 xdotool mousemove --window "$1" 160 95
}

# What every script's clean-up does first: the programs it started in the background end.
end_jobs() {
  local pids
  pids=$(jobs -p)
  [[ -n "$pids" ]] && kill $pids 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}

# CPU time of every thread of a process so far, in nanoseconds.
cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$t" && total=$((total + run))
  done
  echo "$total"
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' /proc/"$1"/status; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The CPU process $1 used over the next $2 seconds, in percent of one core.
cpu_pct_over() {
  local before after
  before=$(cpu_ns "$1")
  sleep "$2"
  after=$(cpu_ns "$1")
  awk -v a="$before" -v b="$after" -v s="$2" 'BEGIN { printf "%.2f", (b - a) / (s * 1e7) }'
}

# CPU over $idle_seconds of the process $pid (after two seconds to settle), in percent of one
# core, into cpu_pct; its resident memory at the end into rss, its peak so far into peak.
idle() {
  sleep 2
  cpu_pct=$(cpu_pct_over "$pid" "$idle_seconds")
  rss=$(rss_kb "$pid")
  peak=$(peak_kb "$pid")
}

# Ends the program $pid that `start` began under $runner as the desktop's close does, and
# kills it if it has not ended in five seconds.
stop() {
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 500); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.01
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
}
