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
# second row, so that its bar is drawn. The last sound (the question's) starts with the last
# click.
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

# CPU time of every thread of the processes named so far, in nanoseconds.
cpu_ns() {
  local total=0 p t
  for p in "$@"; do
    for t in /proc/"$p"/task/*/schedstat; do
      read -r run _ <"$t" && total=$((total + run))
    done
  done
  echo "$total"
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' /proc/"$1"/status; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The CPU the processes $1 (one id, or several separated by blanks) used over the next $2
# seconds, in percent of one core.
cpu_pct_over() {
  local before after
  before=$(cpu_ns $1)
  sleep "$2"
  after=$(cpu_ns $1)
  awk -v a="$before" -v b="$after" -v s="$2" 'BEGIN { printf "%.2f", (b - a) / (s * 1e7) }'
}

# CPU over $idle_seconds of the process $pid (after $settle_seconds, two by default, to
# settle), in percent of one core, into cpu_pct; its resident memory at the end into rss, its
# peak so far into peak. With a sound server running (start_sound_server), the server's CPU
# over the same seconds goes into server_pct, and the two together into both_pct.
idle() {
  sleep "${settle_seconds:-2}"
  if [[ -n "${server_pids:-}" ]]; then
    local before_program before_server after_program after_server
    before_program=$(cpu_ns "$pid") before_server=$(cpu_ns $server_pids)
    sleep "$idle_seconds"
    after_program=$(cpu_ns "$pid") after_server=$(cpu_ns $server_pids)
    cpu_pct=$(awk -v a="$before_program" -v b="$after_program" -v s="$idle_seconds" \
      'BEGIN { printf "%.2f", (b - a) / (s * 1e7) }')
    server_pct=$(awk -v a="$before_server" -v b="$after_server" -v s="$idle_seconds" \
      'BEGIN { printf "%.3f", (b - a) / (s * 1e7) }')
    both_pct=$(awk -v a="$cpu_pct" -v b="$server_pct" 'BEGIN { printf "%.2f", a + b }')
  else
    cpu_pct=$(cpu_pct_over "$pid" "$idle_seconds")
  fi
  rss=$(rss_kb "$pid")
  peak=$(peak_kb "$pid")
}

# A private sound server of the kind $1 (pulseaudio or pipewire) with one null sink, so that
# what a sound device costs a player's machine is measured and nothing is heard: its runtime
# folder, configuration and logs in $work/$1, nothing of the machine's own read or touched.
# Sets server_pids (what a player's machine runs for it: the server, and PipeWire's session
# manager) and exports what SDL needs to find it. Fails if it does not answer.
start_sound_server() {
  local kind=$1 dir=$work/$1
  mkdir -p "$dir/config" "$dir/state"
  chmod 700 "$dir"
  local private=(env -i "PATH=$PATH" "HOME=$dir" "XDG_RUNTIME_DIR=$dir"
    "XDG_CONFIG_HOME=$dir/config" "XDG_STATE_HOME=$dir/state" LANG=C.UTF-8)
  case $kind in
  pulseaudio)
    cat >"$dir/server.pa" <<EOF_PA
load-module module-null-sink sink_name=bench
set-default-sink bench
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
EOF_PA
    # A client that finds no server must not start one of its own.
    echo "autospawn = no" >"$dir/client.conf"
    "${private[@]}" PULSE_RUNTIME_PATH="$dir" PULSE_STATE_PATH="$dir/state" \
      pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 \
      --use-pid-file=no --log-target=stderr >"$dir/server.log" 2>&1 &
    server_pids=$!
    export SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:$dir/native \
      PULSE_CLIENTCONFIG=$dir/client.conf
    for _ in $(seq 100); do
      PULSE_SERVER=unix:$dir/native timeout -s KILL 2 pactl info >/dev/null 2>&1 && return
      sleep 0.05
    done
    ;;
  pipewire)
    # Debian's configuration with its objects (the devices) replaced by a driver and a null
    # sink, and nothing started beside it; WirePlumber links a stream to the sink, and
    # talks to it over a session bus of its own.
    mkdir -p "$dir/config/pipewire"
    python3 - "/usr/share/pipewire/pipewire.conf" "$dir/config/pipewire/pipewire.conf" <<'EOF_PW'
import re, sys
conf = open(sys.argv[1]).read()
objects = """context.objects = [
    { factory = spa-node-factory
        args = { factory.name = support.node.driver node.name = bench-driver
                 node.group = bench priority.driver = 20000 } }
    { factory = adapter
        args = { factory.name = support.null-audio-sink node.name = bench
                 media.class = Audio/Sink audio.position = "FL,FR" node.group = bench } }
]
"""
conf = re.sub(r"context\.objects = \[.*?\n\]\n", objects, conf, flags=re.S)
conf = re.sub(r"context\.exec = \[.*?\n\]\n", "context.exec = [ ]\n", conf, flags=re.S)
open(sys.argv[2], "w").write(conf)
EOF_PW
    "${private[@]}" dbus-daemon --session --address="unix:path=$dir/bus" --nofork --nopidfile \
      >"$dir/bus.log" 2>&1 &
    bus_pid=$!
    "${private[@]}" pipewire >"$dir/server.log" 2>&1 &
    server_pids=$!
    local bus=DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
    for _ in $(seq 100); do
      [[ -S "$dir/pipewire-0" && -S "$dir/bus" ]] && break
      sleep 0.05
    done
    "${private[@]}" "$bus" wireplumber >"$dir/manager.log" 2>&1 &
    server_pids="$server_pids $!"
    export SDL_AUDIODRIVER=pipewire PIPEWIRE_RUNTIME_DIR=$dir
    for _ in $(seq 100); do
      "${private[@]}" "$bus" timeout -s KILL 2 wpctl status 2>/dev/null | grep -q '\bbench\b' &&
        return
      sleep 0.05
    done
    ;;
  esac
  fail "the private $kind server did not answer (see $dir)"
}

# Ends the server that start_sound_server started and forgets it.
stop_sound_server() {
  [[ -n "${server_pids:-}" ]] && kill $server_pids 2>/dev/null || true
  [[ -n "${bus_pid:-}" ]] && kill "$bus_pid" 2>/dev/null || true
  wait $server_pids ${bus_pid:-} 2>/dev/null || true
  server_pids='' bus_pid=''
  unset PULSE_SERVER PULSE_CLIENTCONFIG PIPEWIRE_RUNTIME_DIR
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
