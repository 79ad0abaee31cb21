#!/usr/bin/env bash
# The resource figures of the real game on Wayland, set against a minimal SDL2 program that
# shows a static picture in a window of the same size nine times a second through SDL's
# renderer, as the game does where there is no window surface (bench/minimal_sdl_texture.c):
# the time from start to the first frame shown, the CPU used over 30 s idle, and the resident
# memory. As bench/resources.sh does under Xvfb, the game idles on question 1, reached with four
# clicks, and again with the reset prompt's first box open on the start screen (F1). Both run
# on a private headless sway of their own (tests/e2e/wayland.sh, software rendering), with
# SDL's dummy sound driver, from copies in a temporary folder, so that nothing in the build
# changes. The first frame is seen through the compositor's screenshots, about one output frame
# (17 ms) apart: for the game and the minimal program alike.
#
#   bench/resources_wayland.sh [GAME_BINARY]        default: build/qb
#
# Tools: sway, wayvnc and grim (through tests/e2e/wayland.sh), python3, cc with SDL2, /proc.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
game=$(realpath "${1:-$root/build/qb}")
idle_seconds=${IDLE_SECONDS:-30}
starts=${STARTS:-5}
compositor=bench-$$
probe="$here/wayland_probe.py"
picture_width=512 # the game's picture, enlarged by whole factors in its window
me=resources_wayland
source "$here/measure.sh"

need sway wayvnc grim python3 cc pkg-config
work=$(mktemp -d /tmp/qb-resources-wayland-XXXXXX)
cleanup() {
  end_jobs
  sh "$root/tests/e2e/wayland.sh" stop "$compositor"
  rm -rf "$work"
}
trap cleanup EXIT

copy_game
timeout -s KILL 60 cc -O2 -o "$work/minimal_sdl_texture" "$here/minimal_sdl_texture.c" \
  $(pkg-config --cflags --libs sdl2)

sh "$root/tests/e2e/wayland.sh" start "$compositor" || fail "the compositor did not start"
while IFS= read -r line; do export "${line?}"; done < <(sh "$root/tests/e2e/wayland.sh" env "$compositor")
unset DISPLAY
export SDL_AUDIODRIVER=dummy
# The minimal program's window floats at its own size, as the game's does.
sh "$root/tests/e2e/wayland.sh" run "$compositor" swaymsg \
  'for_window [app_id="minimal-sdl"] floating enable' >/dev/null

# start NAME COMMAND...: starts a program under the probe; sets first_ms, pid, left, top,
# width and runner.
start() {
  local name=$1
  shift
  rm -f "$work/$name.first"
  timeout -s KILL 300 python3 "$probe" first-frame 20000 "$@" >"$work/$name.first" 2>"$work/$name.err" &
  runner=$!
  await_first_frame "$name"
  read -r first_ms pid left top width _ <"$work/$name.first"
}


input() { timeout -s KILL 10 python3 "$probe" input "$left" "$top" "$@"; }


# The game opens its window at the largest whole scale of its picture that fits the desktop,
# and a renderer drawn in software pays for every pixel of it: the minimal program is also
# measured at the game's scale, the floor of the same window.
scale=1
for ((i = 0; i < starts; ++i)); do
  start game "$work/game/qb"
  echo "$first_ms" >>"$work/game.starts"
  scale=$((width / picture_width > 1 ? width / picture_width : 1))
  stop
  start minimal "$work/minimal_sdl_texture" "$work/game/cg/00.bmp"
  echo "$first_ms" >>"$work/minimal.starts"
  stop
  start minimal "$work/minimal_sdl_texture" "$work/game/cg/00.bmp" "$scale"
  echo "$first_ms" >>"$work/scaled.starts"
  stop
done
game_first=$(median <"$work/game.starts")
minimal_first=$(median <"$work/minimal.starts")
scaled_first=$(median <"$work/scaled.starts")


start game "$work/game/qb"
# Start screen, title, greeting, question 1, as under Xvfb; the pointer rests on the second row.
for _ in 1 2 3 4; do
  input click:256,20
  sleep 0.6
done
input move:160,95
idle game
game_cpu=$cpu_pct game_rss=$rss game_peak=$peak
stop

start game "$work/game/qb"
input key:F1
idle game
box_cpu=$cpu_pct
stop

start minimal "$work/minimal_sdl_texture" "$work/game/cg/00.bmp"
idle minimal
minimal_cpu=$cpu_pct minimal_rss=$rss minimal_peak=$peak
stop

start minimal "$work/minimal_sdl_texture" "$work/game/cg/00.bmp" "$scale"
idle minimal
scaled_cpu=$cpu_pct
stop

awk -v gf="$game_first" -v mf="$minimal_first" -v gc="$game_cpu" -v mc="$minimal_cpu" -v bc="$box_cpu" \
    -v gr="$game_rss" -v mr="$minimal_rss" -v gp="$game_peak" -v mp="$minimal_peak" \
    -v sf="$scaled_first" -v sc="$scaled_cpu" -v k="$scale" \
    -v n="$starts" -v s="$idle_seconds" 'BEGIN {
  printf "\nOn Wayland (headless sway, software rendering), through SDL'"'"'s renderer:\n"
  printf "%-34s %10s %10s %12s  %-16s %s\n", "figure", "game", "minimal", "game/minimal", "target", "result"
  ok1 = gf <= 1.5 * mf; ok2 = gc <= 1.3 * mc; ok4 = bc <= 1.3 * mc
  printf "%-34s %8.0f ms %7.0f ms %11.2fx  %-16s %s\n", "start to first frame (median of " n ")", gf, mf, gf / mf, "<= 1.5x", ok1 ? "met" : "MISSED"
  printf "%-34s %9.2f%% %9.2f%% %11.2fx  %-16s %s\n", "CPU idle over " s " s (one core)", gc, mc, (mc > 0 ? gc / mc : 0), "<= 1.3x", ok2 ? "met" : "MISSED"
  printf "%-34s %9.2f%% %9.2f%% %11.2fx  %-16s %s\n", "CPU idle, a dialog box open", bc, mc, (mc > 0 ? bc / mc : 0), "<= 1.3x", ok4 ? "met" : "MISSED"
  printf "%-34s %7.1f MB %7.1f MB %+9.1f MB\n", "resident memory, idle", gr / 1024, mr / 1024, (gr - mr) / 1024
  printf "%-34s %7.1f MB %7.1f MB %+9.1f MB\n", "peak resident (/proc VmHWM)", gp / 1024, mp / 1024, (gp - mp) / 1024
  printf "\nAgainst the minimal program in a window of the game'"'"'s own size (%dx its picture):\n", k
  printf "%-34s %8.0f ms %7.0f ms %11.2fx  %-16s %s\n", "start to first frame (median of " n ")", gf, sf, gf / sf, "<= 1.5x", gf <= 1.5 * sf ? "met" : "MISSED"
  printf "%-34s %9.2f%% %9.2f%% %11.2fx  %-16s %s\n", "CPU idle over " s " s (one core)", gc, sc, (sc > 0 ? gc / sc : 0), "<= 1.3x", gc <= 1.3 * sc ? "met" : "MISSED"
}'
