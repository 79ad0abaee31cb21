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

# An Xvfb of the script's own on $display, its process in xvfb_pid, DISPLAY set once it answers.
start_xvfb() {
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 100); do
    timeout -s KILL 2 xdotool getdisplaygeometry >/dev/null 2>&1 && return
    sleep 0.05
  done
  timeout -s KILL 2 xdotool getdisplaygeometry >/dev/null || fail "Xvfb did not start"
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
