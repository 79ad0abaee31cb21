#!/usr/bin/env bash
# The resource figures of the real game, set against a minimal SDL2 program that shows a static
# picture in a window of the same size nine times a second (bench/minimal_sdl.c): the time from
# start to the first frame shown, the CPU used over 30 s idle, and the resident memory. The game
# idles on question 1, reached with four clicks, again there with a game controller plugged in
# and left alone, and with the reset prompt's first box open on the start screen (F1). Both run
# under an Xvfb of their own, with SDL's dummy sound driver, from copies in a temporary folder,
# so that nothing in the build changes.
#
# The dummy driver costs nothing a player's machine pays for sound, so the idle is taken again
# with a real sound server, private to the script (a null sink, a runtime folder of its own):
# PulseAudio, and PipeWire when it is installed. There the server's CPU counts too, for the game
# and for the minimal program (which opens no sound) alike, and the game is measured
# $sound_settle seconds after its last sound, once it has let the device go.
#
#   bench/resources.sh [GAME_BINARY]        default: build/qb
#
# Tools: Xvfb, xdotool, cc and c++ with SDL2 and Xlib, pulseaudio and pactl, /proc;
# /usr/bin/time -v, and pipewire, wireplumber and dbus-daemon, when they are there.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
game=$(realpath "${1:-$root/build/qb}")
idle_seconds=${IDLE_SECONDS:-30}
starts=${STARTS:-5}
sound_settle=${SOUND_SETTLE_SECONDS:-8}
me=resources
source "$here/measure.sh"

need Xvfb xdotool cc pkg-config pulseaudio pactl
work=$(mktemp -d /tmp/qb-resources-XXXXXX)
cleanup() {
  end_jobs
  rm -rf "$work"
}
trap cleanup EXIT

copy_game
timeout -s KILL 60 cc -O2 -o "$work/minimal_sdl" "$here/minimal_sdl.c" $(pkg-config --cflags --libs sdl2)
timeout -s KILL 60 cc -O2 -o "$work/first_frame" "$here/first_frame.c" -lX11
timeout -s KILL 120 c++ -std=c++20 -O2 -shared -fPIC -o "$work/pad_preload.so" \
  -I "$root" "$root/tests/e2e/preload/PadPreload.cpp" $(pkg-config --cflags --libs sdl2) -ldl

start_xvfb
export SDL_AUDIODRIVER=dummy


# The program's process: the child of /usr/bin/time, or the started process itself.
program_pid() {
  local pid
  [[ -x /usr/bin/time ]] || { echo "$1"; return; }
  for _ in $(seq 200); do
    pid=$(pgrep -P "$1" | head -n 1 || true)
    [[ -n "$pid" ]] && { echo "$pid"; return; }
    sleep 0.01
  done
  fail "the program did not start"
}

# start NAME TITLE COMMAND...: starts a program under first_frame (and /usr/bin/time); sets
# first_ms, pid, window and runner. (The window is found by first_frame: SDL writes its title
# as UTF-8, which xdotool's search by name does not read.)
start() {
  local name=$1 title=$2
  shift 2
  rm -f "$work/$name.first" "$work/$name.time"
  local timer=()
  [[ -x /usr/bin/time ]] && timer=(/usr/bin/time -v -o "$work/$name.time")
  timeout -s KILL 300 "$work/first_frame" "$title" 20000 \
    "${timer[@]}" "$@" >"$work/$name.first" 2>"$work/$name.err" &
  runner=$!
  await_first_frame "$name"
  read -r first_ms time_pid window <"$work/$name.first"
  pid=$(program_pid "$time_pid")
}



# Start to first frame, the median of several starts.
for ((i = 0; i < starts; ++i)); do
  start game 'Q.B.' "$work/game/qb"
  echo "$first_ms" >>"$work/game.starts"
  stop
  start minimal minimal-sdl "$work/minimal_sdl" "$work/game/cg/00.bmp"
  echo "$first_ms" >>"$work/minimal.starts"
  stop
done
game_first=$(median <"$work/game.starts")
minimal_first=$(median <"$work/minimal.starts")


# The largest resident memory of the program's whole life, from /usr/bin/time -v; empty
# without it.
lifetime_max() {
  [[ -s "$work/$1.time" ]] && awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$1.time"
  return 0
}

start game 'Q.B.' "$work/game/qb"
to_question_1 "$window"
idle game
game_cpu=$cpu_pct game_rss=$rss
stop
game_peak=$peak game_max=$(lifetime_max game)

# The same question with a game controller plugged in and left alone: one of SDL's virtual
# pads, plugged in by the end-to-end tests' preload library as the game starts SDL.
start game 'Q.B.' env LD_PRELOAD="$work/pad_preload.so" "$work/game/qb"
to_question_1 "$window"
idle game
pad_cpu=$cpu_pct
stop

# The reset prompt's first box open over the start screen: the game's frames go on behind it.
start game 'Q.B.' "$work/game/qb"
timeout -s KILL 5 xdotool key --window "$window" F1
idle game
box_cpu=$cpu_pct
stop

start minimal minimal-sdl "$work/minimal_sdl" "$work/game/cg/00.bmp"
idle minimal
minimal_cpu=$cpu_pct minimal_rss=$rss
stop
minimal_peak=$peak minimal_max=$(lifetime_max minimal)

# With a real sound server: the game on question 1 against the minimal program, each with the
# server's own CPU over the same seconds.
servers=(pulseaudio)
if command -v pipewire >/dev/null && command -v wireplumber >/dev/null &&
  command -v dbus-daemon >/dev/null; then
  servers+=(pipewire)
fi
unset SDL_AUDIODRIVER
: >"$work/servers"
for server in "${servers[@]}"; do
  start_sound_server "$server"
  start game 'Q.B.' "$work/game/qb"
  to_question_1 "$window"
  settle_seconds=$sound_settle idle game
  server_game=$cpu_pct server_game_server=$server_pct server_game_both=$both_pct
  stop
  start minimal minimal-sdl "$work/minimal_sdl" "$work/game/cg/00.bmp"
  idle minimal
  echo "$server $server_game $server_game_server $server_game_both $cpu_pct $server_pct" \
    "$both_pct" >>"$work/servers"
  stop
  stop_sound_server
done
export SDL_AUDIODRIVER=dummy

awk -v gf="$game_first" -v mf="$minimal_first" -v gc="$game_cpu" -v mc="$minimal_cpu" -v bc="$box_cpu" -v pc="$pad_cpu" \
    -v gr="$game_rss" -v mr="$minimal_rss" -v gp="$game_peak" -v mp="$minimal_peak" \
    -v gm="${game_max:-0}" -v mm="${minimal_max:-0}" -v n="$starts" -v s="$idle_seconds" 'BEGIN {
  printf "\n%-34s %10s %10s %12s  %-16s %s\n", "figure", "game", "minimal", "game/minimal", "target", "result"
  ok1 = gf <= 1.1 * mf; ok2 = gc <= 1.1 * mc; ok3 = gr - mr <= 8 * 1024; ok4 = bc <= 1.5 * mc
  printf "%-34s %8.0f ms %7.0f ms %11.2fx  %-16s %s\n", "start to first frame (median of " n ")", gf, mf, gf / mf, "<= 1.1x", ok1 ? "met" : "MISSED"
  printf "%-34s %9.2f%% %9.2f%% %11.2fx  %-16s %s\n", "CPU idle over " s " s (one core)", gc, mc, (mc > 0 ? gc / mc : 0), "<= 1.1x", ok2 ? "met" : "MISSED"
  ok5 = pc <= 1.5 * mc
  printf "%-34s %9.2f%% %9.2f%% %11.2fx  %-16s %s\n", "CPU idle, a controller plugged in", pc, mc, (mc > 0 ? pc / mc : 0), "<= 1.5x", ok5 ? "met" : "MISSED"
  printf "%-34s %9.2f%% %9.2f%% %11.2fx  %-16s %s\n", "CPU idle, a dialog box open", bc, mc, (mc > 0 ? bc / mc : 0), "<= 1.5x", ok4 ? "met" : "MISSED"
  printf "%-34s %7.1f MB %7.1f MB %+9.1f MB  %-16s %s\n", "resident memory, idle", gr / 1024, mr / 1024, (gr - mr) / 1024, "<= +8 MB", ok3 ? "met" : "MISSED"
  printf "%-34s %7.1f MB %7.1f MB %+9.1f MB\n", "peak resident (/proc VmHWM)", gp / 1024, mp / 1024, (gp - mp) / 1024
  if (gm > 0 && mm > 0)
    printf "%-34s %7.1f MB %7.1f MB %+9.1f MB\n", "max resident (time -v, whole life)", gm / 1024, mm / 1024, (gm - mm) / 1024
}'
awk -v s="$idle_seconds" -v settle="$sound_settle" '{
  printf "%-34s %9.2f%% %9.2f%% %11.2fx  %-16s %s\n", "CPU idle, " $1 " counted", $4, $7, ($7 > 0 ? $4 / $7 : 0), "<= 1.1x", ($4 <= 1.1 * $7 ? "met" : "MISSED")
  printf "%-34s %9.3f%% %9.3f%%   (the programs: %.2f %% and %.2f %%; the game %d s after its last sound)\n", "  of which the server", $3, $6, $2, $5, settle
}' "$work/servers"
